// The Tab cycle of the window with real key presses, and the mapping fields.
#include "platform/qt/Native.h"
#include "tests/support/UserInput.h"
#include "tests/support/qt/QtTestMain.h"
#include "ui/Unit1.h"

#include <QTest>

namespace {

// Gives "none" when nothing has the focus, so a lost focus shows in the compared list.
QString NameOf(TWinControl* control) {
    return control ? QString::fromStdString(control->Name()) : QString("none");
}

// Presses the key and lists where the focus went, until it is back on the row of
// page buttons.
QStringList Cycle(int modifiers) {
    QStringList visited;
    // At most 40 presses: a cycle that never gets back to PageControl1 ends with the marker "no
    // way back" and the comparison fails instead of looping.
    for (int step = 0; step < 40; ++step) {
        user::Press(user::Key::Tab, modifiers);
        // PageControl1 itself is not listed, so a list holds only the controls between two visits
        // of the page buttons.
        if (user::Focused() == Form1->PageControl1) {
            return visited;
        }
        visited << NameOf(user::Focused());
    }
    return visited << "no way back";
}

void ToPage(int page) {
    Form1->PageControl1->SetFocus();
    // Each arrow press moves the selected page one step; page must be an index the control has.
    while (Form1->PageControl1->TabIndex() != page) {
        user::Press(Form1->PageControl1->TabIndex() < page ? user::Key::Right : user::Key::Left);
    }
}

} // namespace

class TabCycleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // One form serves every test, so each slot starts with the focus where the previous one
        // left it.
        Application->CreateForm(Form1);
        QVERIFY(user::ShowActive(*Form1));
    }

    void thePageButtonsTakeTheFocusFirst() { QCOMPARE(user::Focused(), Form1->PageControl1); }

    void tabVisitsEachPageInItsTabOrder_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("cycle");
        // Button1 and BitBtn1 close every page's cycle.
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
        ToPage(page);
        QCOMPARE(Cycle(user::None), cycle);
        // Shift+Tab must visit the same controls in reverse order.
        std::reverse(cycle.begin(), cycle.end());
        QCOMPARE(Cycle(user::Shift), cycle);
    }

    void aClickPutsTheFocusIntoAMappingFieldWhichTypingDoesNotChange() {
        ToPage(0);
        user::Click(*Form1->Edit7);
        QCOMPARE(user::Focused(), Form1->Edit7);
        user::Type(u"0x1234");
        user::Press(user::Key::Backspace);
        user::Press(user::Key::Delete);
        QTest::keyClick(&NativeWidget(*Form1->Edit7), Qt::Key_Home);
        QTest::keyClick(&NativeWidget(*Form1->Edit7), Qt::Key_X, Qt::ControlModifier);
        // The field takes the focus on a click, yet typing, Backspace, Delete and Ctrl+X leave its
        // text as it was.
        QCOMPARE(Form1->Edit7->Text(), String(u"0x61200208"));
    }

    void aParameterFieldTakesWhatIsTyped() {
        user::Click(*Form1->Edit3);
        QCOMPARE(user::Focused(), Form1->Edit3);
        // Selecting all first makes the typing replace the old text instead of being inserted into
        // it.
        Form1->Edit3->SelectAll();
        user::Type(u"0x120");
        QCOMPARE(Form1->Edit3->Text(), String(u"0x120"));
    }
};

TESSAREL_QTEST_MAIN(TabCycleTest)
#include "TabCycleTest.moc"
