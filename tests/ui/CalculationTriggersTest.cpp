// When the window runs a calculation pass, with real key presses and clicks
// under a window manager, counting the passes.
#include "tests/support/ModalDialogAnswer.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/ShowActive.h"
#include "tests/ui/PassLog.h"
#include "ui/Unit1.h"
#include "ui/Unit1Layout.h"

#include <QTabBar>
#include <QTest>

namespace {

using Pages = std::vector<int>;
constexpr int kWait = 20000; // a loaded machine's window manager can be slow

void Click(QWidget* control) {
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

void ClickPageButton(int page) {
    auto* buttons = static_cast<QTabBar*>(Form1->PageControl1->PageButtons());
    QTest::mouseClick(buttons, Qt::LeftButton, {}, buttons->tabRect(page).center());
}

// Clicks into the field and types text over what it holds.
void TypeInto(TEdit* field, const QString& text) {
    Click(field);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

QStringList Results() {
    return {Form1->Label32->Caption(), Form1->Label34->Caption()};
}

const QStringList kNoPassYet{"?", "?"};

} // namespace

class CalculationTriggersTest : public QObject {
    Q_OBJECT

    Pages creationPasses_;
    QStringList creationResults_;
    int creationPage_ = -1;

private slots:
    void initTestCase() {
        Application->CreateForm(Form1);
        creationPasses_ = Passes().pages;
        creationResults_ = Results();
        creationPage_ = Form1->PageControl1->TabIndex();
        QVERIFY(ShowActive(*Form1));
    }

    // Every scenario starts on the SRDO 1 page with the default texts, the focus
    // on the page buttons, no pass logged, and "?" in both result frames.
    void init() {
        Form1->PageControl1->PageButtons()->setFocus(Qt::OtherFocusReason);
        Form1->PageControl1->SetTabIndex(0);
        for (const ControlDescription& row : Form1Layout()) {
            if (auto* member = std::get_if<TEdit * TForm1::*>(&row.Member)) {
                (Form1->*(*member))->SetText(QString::fromLatin1(row.Text));
            }
        }
        Form1->Label32->SetCaption("?");
        Form1->Label34->SetCaption("?");
        Passes().pages.clear();
    }

    void cleanup() { QCOMPARE(Passes().deepest, 1); }

    void windowOpensOnTheSrdo1PageAfterOnePass() {
        QCOMPARE(creationPasses_, Pages({0}));
        QCOMPARE(creationPage_, 0);
        QCOMPARE(creationResults_, QStringList({"0x250D", " 9485"}));
    }

    void leavingAFieldRunsOnePassOverItsPage_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Tab") << "Tab";
        QTest::newRow("Shift+Tab") << "Shift+Tab";
        QTest::newRow("click on another field") << "Edit1";
        QTest::newRow("click on a mapping field") << "Edit5";
    }

    void leavingAFieldRunsOnePassOverItsPage() {
        QFETCH(QString, how);
        TypeInto(Form1->Edit3, "0x120");
        if (how == "Tab") {
            Press(Qt::Key_Tab);
        } else if (how == "Shift+Tab") {
            Press(Qt::Key_Backtab, Qt::ShiftModifier);
        } else {
            Click(Form1->findChild<TEdit*>(how));
        }
        QCOMPARE(Passes().pages, Pages({0}));
        // 0x120 is even: refused, and the results are those of the defaults.
        QCOMPARE(Form1->Edit3->Text(), QString("0x101"));
        QCOMPARE(Results(), QStringList({"0x250D", " 9485"}));
    }

    void aChangeThenAnotherPagesButtonRunsTwoPasses() {
        TypeInto(Form1->Edit3, "0x120");
        ClickPageButton(2);
        QCOMPARE(Passes().pages, Pages({0, 2}));
        QCOMPARE(Form1->Edit3->Text(), QString("0x101"));
        QCOMPARE(Results(), QStringList({"0xC537", "50487"}));
    }

    void pageKeysRunOnePassOverTheNewPage() {
        Press(Qt::Key_Right);
        QCOMPARE(Form1->PageControl1->TabIndex(), 1);
        QCOMPARE(Passes().pages, Pages({1}));
        QCOMPARE(Results(), QStringList({"0x1C7F", " 7295"}));
    }

    void calculateButtonWhileInAFieldRunsTwoPassesWithOneResult() {
        TypeInto(Form1->Edit3, "0x120");
        Click(Form1->Button1);
        QCOMPARE(Passes().pages, Pages({0, 0}));
        QCOMPARE(Form1->Edit3->Text(), QString("0x101"));
        QCOMPARE(Results(), QStringList({"0x250D", " 9485"}));
    }

    void printButtonWhileInAFieldCorrectsBeforeTheDialogOpens() {
        TypeInto(Form1->Edit3, "0x120");
        QString fieldInDialog;
        QStringList resultsInDialog;
        Pages passesInDialog;
        ModalDialogAnswer cancel(ModalDialogAnswer::Cancel, [&](QDialog&) {
            fieldInDialog = Form1->Edit3->Text();
            resultsInDialog = Results();
            passesInDialog = Passes().pages;
        });
        Click(Form1->BitBtn1);
        QVERIFY(cancel.Answered());
        QCOMPARE(passesInDialog, Pages({0}));
        QCOMPARE(fieldInDialog, QString("0x101"));
        QCOMPARE(resultsInDialog, QStringList({"0x250D", " 9485"}));
        QCOMPARE(Passes().pages, Pages({0}));
    }

    void enterRunsNoPass() {
        TypeInto(Form1->Edit3, "0x120");
        Press(Qt::Key_Return);
        Press(Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(Passes().pages, Pages());
        QCOMPARE(Form1->Edit3->Text(), QString("0x120"));
        QCOMPARE(Results(), kNoPassYet);
        Press(Qt::Key_Tab);
        QCOMPARE(Passes().pages, Pages({0}));
    }

    void switchingToAnotherWindowAndBackRunsNoPass() {
        TypeInto(Form1->Edit3, "0x120");
        QWidget other;
        other.setGeometry(760, 500, 200, 100);
        QVERIFY(ShowActive(other));
        QTRY_VERIFY_WITH_TIMEOUT(!Form1->isActiveWindow(), kWait);
        QVERIFY(ShowActive(*Form1));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), Form1->Edit3, kWait);
        QCOMPARE(Passes().pages, Pages());
        QCOMPARE(Form1->Edit3->Text(), QString("0x120"));
    }

    void clickingTheVisiblePagesButtonRunsOnlyTheFieldsPass() {
        TypeInto(Form1->Edit3, "0x120");
        ClickPageButton(0);
        QCOMPARE(Passes().pages, Pages({0}));
        ClickPageButton(0);
        QCOMPARE(Passes().pages, Pages({0}));
        QCOMPARE(Form1->PageControl1->TabIndex(), 0);
    }

    void leavingAMappingFieldTheMemoOrTheListRunsNoPass() {
        Click(Form1->Edit5);
        Click(Form1->Edit6);
        Form1->PageControl1->SetTabIndex(4);
        Click(Form1->Memo1->viewport());
        QCOMPARE(QApplication::focusWidget(), Form1->Memo1);
        Press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Form1->ComboBox1);
        const int language = Form1->ComboBox1->ItemIndex();
        Press(language == 0 ? Qt::Key_Down : Qt::Key_Up);
        QCOMPARE_NE(Form1->ComboBox1->ItemIndex(), language);
        Press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Form1->Button1);
        QCOMPARE(Passes().pages, Pages());
        QCOMPARE(Results(), kNoPassYet);
        Form1->ComboBox1->setFocus(Qt::OtherFocusReason);
        Press(language == 0 ? Qt::Key_Up : Qt::Key_Down);
        QCOMPARE(Form1->ComboBox1->ItemIndex(), language);
    }

    void theSettingsPageShowsDashesAndChangesNoField() {
        Form1->Edit3->SetText("0x120");
        Form1->Edit21->SetText("0x120");
        ClickPageButton(4);
        QCOMPARE(Passes().pages, Pages({4}));
        QCOMPARE(Results(), QStringList({"---", "---"}));
        QCOMPARE(Form1->Edit3->Text(), QString("0x120"));
        QCOMPARE(Form1->Edit21->Text(), QString("0x120"));
    }

    void aPassLeavesTheOtherPagesFieldsAlone() {
        Form1->Edit21->SetText("0x120");
        Click(Form1->Button1);
        QCOMPARE(Passes().pages, Pages({0}));
        QCOMPARE(Form1->Edit21->Text(), QString("0x120"));
    }

    // Whatever a field holds reaches the pass whole and is refused.
    void anyFieldTextIsRefusedWithoutHarm_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("lone high surrogate") << QString(QChar(0xD800));
        QTest::newRow("lone low surrogate before digits") << QString(QChar(0xDC00)) + "0x103";
        QTest::newRow("NUL before digits") << QString(QChar(0)) + "0x103";
        QTest::newRow("emoji") << QString::fromUtf8("\xF0\x9F\x98\x80");
        QTest::newRow("100 000 digits") << QString(100000, '9');
    }

    void anyFieldTextIsRefusedWithoutHarm() {
        QFETCH(QString, text);
        Form1->Edit3->SetText(text);
        Click(Form1->Button1);
        QCOMPARE(Passes().pages, Pages({0}));
        QCOMPARE(Form1->Edit3->Text(), QString("0x101"));
        QCOMPARE(Results(), QStringList({"0x250D", " 9485"}));
    }
};

TESSAREL_QTEST_MAIN(CalculationTriggersTest)
#include "CalculationTriggersTest.moc"
