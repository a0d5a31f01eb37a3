// The Tab cycle of the window with real key presses, and the mapping fields.
#include "tests/support/QtTestMain.h"
#include "ui/Unit1.h"

#include <QTest>

namespace {

QWidget* Focused() {
    return QApplication::focusWidget();
}

QString NameOf(QWidget* widget) {
    return widget ? widget->objectName() : QString("none");
}

// Presses the key and lists where the focus went, until it is back on the row
// of page buttons.
QStringList Cycle(Qt::Key key) {
    QStringList visited;
    for (int step = 0; step < 40; ++step) {
        QTest::keyClick(Focused(), key);
        if (Focused() == Form1->PageControl1->PageButtons()) {
            return visited;
        }
        visited << NameOf(Focused());
    }
    return visited << "no way back";
}

} // namespace

class TabCycleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        Application->CreateForm(Form1);
        Form1->show();
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }

    void thePageButtonsTakeTheFocusFirst() {
        QCOMPARE(Focused(), Form1->PageControl1->PageButtons());
    }

    void tabVisitsEachPageInItsTabOrder_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("cycle");
        const QStringList below{"Button1", "BitBtn1"};
        QTest::newRow("SRDO 1, SRVT after COB-ID2")
            << 0 << QStringList{"Edit1", "Edit2", "Edit3", "Edit4", "Edit29"} + below;
        QTest::newRow("SRDO 2, SRVT after COB-ID2")
            << 1 << QStringList{"Edit21", "Edit22", "Edit23", "Edit24", "Edit30"} + below;
        QTest::newRow("position, preset value before direction")
            << 2 << QStringList{"Edit17", "Edit20"} + below;
        QTest::newRow("speed") << 3
                               << QStringList{"Edit18", "Edit19", "Edit25",
                                              "Edit26", "Edit27", "Edit28"} +
                                      below;
        QTest::newRow("settings and info, memo before the list")
            << 4 << QStringList{"Memo1", "ComboBox1"} + below;
    }

    void tabVisitsEachPageInItsTabOrder() {
        QFETCH(int, page);
        QFETCH(QStringList, cycle);
        QWidget* buttons = Form1->PageControl1->PageButtons();
        buttons->setFocus(Qt::TabFocusReason);
        while (Form1->PageControl1->TabIndex() != page) {
            QTest::keyClick(buttons, Qt::Key_Right);
        }
        QCOMPARE(Cycle(Qt::Key_Tab), cycle);
        std::reverse(cycle.begin(), cycle.end());
        QCOMPARE(Cycle(Qt::Key_Backtab), cycle);
    }

    void aClickPutsTheFocusIntoAMappingFieldWhichTypingDoesNotChange() {
        Form1->PageControl1->PageButtons()->setFocus(Qt::TabFocusReason);
        while (Form1->PageControl1->TabIndex() != 0) {
            QTest::keyClick(Form1->PageControl1->PageButtons(), Qt::Key_Left);
        }
        QTest::mouseClick(Form1->Edit7, Qt::LeftButton);
        QCOMPARE(Focused(), Form1->Edit7);
        QTest::keyClicks(Form1->Edit7, "0x1234");
        QTest::keyClick(Form1->Edit7, Qt::Key_Backspace);
        QTest::keyClick(Form1->Edit7, Qt::Key_Home);
        QTest::keyClick(Form1->Edit7, Qt::Key_Delete);
        QTest::keyClick(Form1->Edit7, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(Form1->Edit7->Text(), QString("0x61200208"));
    }

    void aParameterFieldTakesWhatIsTyped() {
        QTest::mouseClick(Form1->Edit3, Qt::LeftButton);
        QCOMPARE(Focused(), Form1->Edit3);
        Form1->Edit3->selectAll();
        QTest::keyClicks(Form1->Edit3, "0x120");
        QCOMPARE(Form1->Edit3->Text(), QString("0x120"));
    }
};

TESSAREL_QTEST_MAIN(TabCycleTest)
#include "TabCycleTest.moc"
