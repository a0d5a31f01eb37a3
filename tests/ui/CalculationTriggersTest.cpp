// When the window runs a calculation pass, with real key presses and clicks
// under a window manager, counting the passes.
#include "platform/ControlCaption.h"
#include "platform/qt/Native.h"
#include "tests/support/UserInput.h"
#include "tests/support/qt/ModalDialogAnswer.h"
#include "tests/support/qt/QtTestMain.h"
#include "tests/ui/PassLog.h"
#include "ui/Unit1.h"
#include "ui/Unit1Layout.h"

#include <QTest>

namespace {

using Pages = std::vector<int>;
constexpr int kWait = 20000; // a loaded machine's window manager can be slow

using user::Click;
using user::Key;
using user::Press;
using Results = std::vector<String>;

void ClickPageButton(int page) {
    user::ClickPageButton(*Form1->PageControl1, page);
}

// Clicks into the field and types text over what it holds.
void TypeInto(TEdit* field, const String& text) {
    Click(*field);
    // Ctrl+A selects the field's whole text, so the typed text replaces it.
    Press(Key::A, user::Control);
    user::Type(text);
}

// The captions of the two result frames, the one in GroupBox1 first and then the one in GroupBox2.
Results Shown() {
    return {Form1->Label32->Caption(), Form1->Label34->Caption()};
}

// What init writes into both frames, so a match means no pass has run since.
const Results kNoPassYet{u"?", u"?"};
// The results of a pass over the SRDO 1 page with the default field texts. They are compared
// exactly, leading blank included.
const Results kSrdo1Defaults{u"0x250D", u" 9485"};

} // namespace

// Qt Test runs initTestCase once, then each private slot in order, with init before it and cleanup
// after it. A slot ending in _data feeds rows to the slot of the same name.
class CalculationTriggersTest : public QObject {
    Q_OBJECT

    Pages creationPasses_;
    // Filled in initTestCase before any init resets the window, for
    // windowOpensOnTheSrdo1PageAfterOnePass to check.
    Results creationResults_;
    int creationPage_ = -1;

private slots:
    void initTestCase() {
        Application->CreateForm(Form1);
        // Read before the window is shown, so these values record what creating the window did on
        // its own.
        creationPasses_ = Passes().pages;
        creationResults_ = Shown();
        creationPage_ = Form1->PageControl1->TabIndex();
        QVERIFY(user::ShowActive(*Form1));
    }

    // Every scenario starts on the SRDO 1 page with the default texts, the focus
    // on the page buttons, no pass logged, and "?" in both result frames.
    void init() {
        // A dialog of the scenario before hands the activation back at its own pace.
        QVERIFY(user::ShowActive(*Form1));
        Form1->PageControl1->SetFocus();
        Form1->PageControl1->SetTabIndex(0);
        // Each layout row that names a TEdit member gets its designed text back, read as Latin-1.
        for (const ControlDescription& row : Form1Layout()) {
            if (auto* member = std::get_if<TEdit * TForm1::*>(&row.Member)) {
                (Form1->*(*member))->SetText(String::FromLatin1(row.Text));
            }
        }
        Form1->Label32->SetCaption(u"?");
        Form1->Label34->SetCaption(u"?");
        // Cleared last, so no pass that the reset itself set off is counted.
        Passes().pages.clear();
    }

    // Every scenario must leave the log's deepest value at 1.
    void cleanup() { QCOMPARE(Passes().deepest, 1); }

    void windowOpensOnTheSrdo1PageAfterOnePass() {
        // Taken at creation, since init has overwritten the live values by now.
        QCOMPARE(creationPasses_, Pages({0}));
        QCOMPARE(creationPage_, 0);
        QCOMPARE(creationResults_, kSrdo1Defaults);
    }

    void leavingAFieldRunsOnePassOverItsPage_data() {
        // how names a key to press, or otherwise a control that FindControl looks up on the form
        // to be clicked.
        QTest::addColumn<QString>("how");
        QTest::newRow("Tab") << "Tab";
        QTest::newRow("Shift+Tab") << "Shift+Tab";
        QTest::newRow("click on another field") << "Edit1";
        QTest::newRow("click on a mapping field") << "Edit5";
    }

    void leavingAFieldRunsOnePassOverItsPage() {
        QFETCH(QString, how);
        TypeInto(Form1->Edit3, u"0x120");
        if (how == "Tab") {
            Press(Key::Tab);
        } else if (how == "Shift+Tab") {
            Press(Key::Tab, user::Shift);
        } else {
            Click(FindControl(*Form1, how.toStdString()));
        }
        // One pass over page 0, however the field is left.
        QCOMPARE(Passes().pages, Pages({0}));
        // 0x120 is even: refused, and the results are those of the defaults.
        QCOMPARE(Form1->Edit3->Text(), String(u"0x101"));
        QCOMPARE(Shown(), kSrdo1Defaults);
    }

    void aChangeThenAnotherPagesButtonRunsTwoPasses() {
        TypeInto(Form1->Edit3, u"0x120");
        // The field's pass over page 0 comes first, then the pass over page 2 whose results the
        // frames show.
        ClickPageButton(2);
        QCOMPARE(Passes().pages, Pages({0, 2}));
        QCOMPARE(Form1->Edit3->Text(), String(u"0x101"));
        QCOMPARE(Shown(), Results({u"0xC537", u"50487"}));
    }

    void pageKeysRunOnePassOverTheNewPage() {
        // With focus on the page buttons, Right moves to page 1. No field is left, so only the new
        // page's pass runs.
        Press(Key::Right);
        QCOMPARE(Form1->PageControl1->TabIndex(), 1);
        QCOMPARE(Passes().pages, Pages({1}));
        QCOMPARE(Shown(), Results({u"0x1C7F", u" 7295"}));
    }

    // However the page changes, the field left runs its pass over the page it is on,
    // with its correction written back, then the new page has its pass.
    void everyWayOfChangingThePageRunsTheOldPagesPassFirst_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("click") << "click";
        QTest::newRow("Ctrl+Tab") << "Ctrl+Tab";
        QTest::newRow("Ctrl+Page Down") << "Ctrl+PageDown";
        QTest::newRow("mouse wheel") << "wheel";
    }

    void everyWayOfChangingThePageRunsTheOldPagesPassFirst() {
        QFETCH(QString, how);
        TypeInto(Form1->Edit3, u"0x120");
        if (how == "click") {
            ClickPageButton(1);
        } else if (how == "Ctrl+Tab") {
            Press(Key::Tab, user::Control);
        } else if (how == "Ctrl+PageDown") {
            Press(Key::PageDown, user::Control);
        } else {
            // Any other row turns the wheel one notch down over the current page's button.
            user::WheelOverPageButtons(*Form1->PageControl1, true);
        }
        QCOMPARE(Form1->PageControl1->TabIndex(), 1);
        QCOMPARE(Passes().pages, Pages({0, 1}));
        QCOMPARE(Form1->Edit3->Text(), String(u"0x101"));
        QCOMPARE(Shown(), Results({u"0x1C7F", u" 7295"}));
    }

    void enterOnTheFocusedCalculateButtonRunsItsPass() {
        Form1->Button1->SetFocus();
        // Return and keypad Enter each run one pass, so the log grows from {0} to {0, 0}.
        Press(Key::Return);
        QCOMPARE(Passes().pages, Pages({0}));
        Press(Key::Enter, user::Keypad);
        QCOMPARE(Passes().pages, Pages({0, 0}));
        QCOMPARE(Shown(), kSrdo1Defaults);
    }

    void enterOnTheFocusedPrintButtonOpensTheSetUpDialog_data() {
        QTest::addColumn<int>("modifiers");
        // Modifiers are stored as int, the type the column is declared with.
        QTest::newRow("Return") << int(user::None);
        QTest::newRow("keypad Enter") << int(user::Keypad);
    }

    void enterOnTheFocusedPrintButtonOpensTheSetUpDialog() {
        QFETCH(int, modifiers);
        Form1->BitBtn1->SetFocus();
        // Armed before the key press, so the dialog the press opens is answered with Cancel;
        // Answered then shows that it did open.
        ModalDialogAnswer cancel(ModalDialogAnswer::Cancel);
        Press(modifiers == user::Keypad ? Key::Enter : Key::Return, modifiers);
        QVERIFY(cancel.Answered());
        // Opening the set-up dialog runs no pass.
        QCOMPARE(Passes().pages, Pages());
    }

    void calculateButtonWhileInAFieldRunsTwoPassesWithOneResult() {
        TypeInto(Form1->Edit3, u"0x120");
        Click(*Form1->Button1);
        // One pass comes from leaving the field and one from the button. Both show the defaults'
        // results because the field was corrected first.
        QCOMPARE(Passes().pages, Pages({0, 0}));
        QCOMPARE(Form1->Edit3->Text(), String(u"0x101"));
        QCOMPARE(Shown(), kSrdo1Defaults);
    }

    void printButtonWhileInAFieldCorrectsBeforeTheDialogOpens() {
        TypeInto(Form1->Edit3, u"0x120");
        String fieldInDialog;
        Results resultsInDialog;
        Pages passesInDialog;
        // Runs while the dialog is open and captures the field, the frames and the log as they
        // stand at that moment.
        ModalDialogAnswer cancel(ModalDialogAnswer::Cancel, [&](QDialog&) {
            fieldInDialog = Form1->Edit3->Text();
            resultsInDialog = Shown();
            passesInDialog = Passes().pages;
        });
        Click(*Form1->BitBtn1);
        QVERIFY(cancel.Answered());
        // Exactly the field's pass ran before the dialog, and none ran after it closed.
        QCOMPARE(passesInDialog, Pages({0}));
        QCOMPARE(fieldInDialog, String(u"0x101"));
        QCOMPARE(resultsInDialog, kSrdo1Defaults);
        QCOMPARE(Passes().pages, Pages({0}));
    }

    void enterRunsNoPass() {
        TypeInto(Form1->Edit3, u"0x120");
        Press(Key::Return);
        Press(Key::Enter, user::Keypad);
        QCOMPARE(Passes().pages, Pages());
        // Enter in a field neither leaves it nor corrects it; the text stays as typed until Tab
        // leaves the field.
        QCOMPARE(Form1->Edit3->Text(), String(u"0x120"));
        QCOMPARE(Shown(), kNoPassYet);
        Press(Key::Tab);
        QCOMPARE(Passes().pages, Pages({0}));
    }

    void switchingToAnotherWindowAndBackRunsNoPass() {
        TypeInto(Form1->Edit3, u"0x120");
        // A second window placed apart from Form1, so activating it takes activation away from
        // Form1.
        TForm other(Application);
        other.SetClientSize(200, 100);
        other.SetLeft(760);
        other.SetTop(500);
        QVERIFY(user::ShowActive(other));
        // Waits up to kWait for Form1 to lose activation, so the return below is a real switch
        // back.
        QTRY_VERIFY_WITH_TIMEOUT(!NativeWidget(*Form1).isActiveWindow(), kWait);
        QVERIFY(user::ShowActive(*Form1));
        // Focus is expected back in the field it left, and the log then shows that the switch ran
        // no pass.
        QVERIFY(user::WaitFor([] { return user::Focused() == Form1->Edit3; }));
        QCOMPARE(Passes().pages, Pages());
        QCOMPARE(Form1->Edit3->Text(), String(u"0x120"));
    }

    void clickingTheVisiblePagesButtonRunsOnlyTheFieldsPass() {
        TypeInto(Form1->Edit3, u"0x120");
        // The field's pass runs, but clicking the page already shown adds no page pass; the second
        // click adds nothing at all.
        ClickPageButton(0);
        QCOMPARE(Passes().pages, Pages({0}));
        ClickPageButton(0);
        QCOMPARE(Passes().pages, Pages({0}));
        QCOMPARE(Form1->PageControl1->TabIndex(), 0);
    }

    void leavingAMappingFieldTheMemoOrTheListRunsNoPass() {
        Click(*Form1->Edit5);
        Click(*Form1->Edit6);
        // The page is set directly, not by a user action, to reach the memo and the language box.
        Form1->PageControl1->SetTabIndex(4);
        Click(*Form1->Memo1);
        QCOMPARE(user::Focused(), Form1->Memo1);
        Press(Key::Tab);
        QCOMPARE(user::Focused(), Form1->ComboBox1);
        const int language = Form1->ComboBox1->ItemIndex();
        // Moves the language selection in whichever direction has another item next to the current
        // one.
        Press(language == 0 ? Key::Down : Key::Up);
        QCOMPARE_NE(Form1->ComboBox1->ItemIndex(), language);
        Press(Key::Tab);
        QCOMPARE(user::Focused(), Form1->Button1);
        // There is still no pass and both frames still show ?, though a mapping field, the memo
        // and the language box were each left.
        QCOMPARE(Passes().pages, Pages());
        QCOMPARE(Shown(), kNoPassYet);
        Form1->ComboBox1->SetFocus();
        // Restores the language that was selected before, so later scenarios start with it.
        Press(language == 0 ? Key::Up : Key::Down);
        QCOMPARE(Form1->ComboBox1->ItemIndex(), language);
    }

    void theSettingsPageShowsDashesAndChangesNoField() {
        // Set directly rather than typed, so neither field is ever left before the page change.
        Form1->Edit3->SetText(u"0x120");
        Form1->Edit21->SetText(u"0x120");
        ClickPageButton(4);
        // Only the settings page's pass runs. It shows dashes and corrects neither field.
        QCOMPARE(Passes().pages, Pages({4}));
        QCOMPARE(Shown(), Results({u"---", u"---"}));
        QCOMPARE(Form1->Edit3->Text(), String(u"0x120"));
        QCOMPARE(Form1->Edit21->Text(), String(u"0x120"));
    }

    void aPassLeavesTheOtherPagesFieldsAlone() {
        // Edit21 sits on the SRDO 2 page, outside the pass over page 0 that the button runs.
        Form1->Edit21->SetText(u"0x120");
        Click(*Form1->Button1);
        QCOMPARE(Passes().pages, Pages({0}));
        QCOMPARE(Form1->Edit21->Text(), String(u"0x120"));
    }

    // Whatever a field holds reaches the pass whole and is refused.
    void anyFieldTextIsRefusedWithoutHarm_data() {
        QTest::addColumn<QString>("text");
        // Each row is put straight into the field; none of them goes through the keyboard.
        QTest::newRow("lone high surrogate") << QString(QChar(0xD800));
        QTest::newRow("lone low surrogate before digits") << QString(QChar(0xDC00)) + "0x103";
        QTest::newRow("NUL before digits") << QString(QChar(0)) + "0x103";
        QTest::newRow("emoji") << QString::fromUtf8("\xF0\x9F\x98\x80");
        QTest::newRow("100 000 digits") << QString(100000, '9');
    }

    void anyFieldTextIsRefusedWithoutHarm() {
        QFETCH(QString, text);
        Form1->Edit3->SetText(FromQString(text));
        Click(*Form1->Button1);
        QCOMPARE(Passes().pages, Pages({0}));
        // Each text ends up as the default 0x101, and the frames show the defaults' results.
        QCOMPARE(Form1->Edit3->Text(), String(u"0x101"));
        QCOMPARE(Shown(), kSrdo1Defaults);
    }
};

TESSAREL_QTEST_MAIN(CalculationTriggersTest)
#include "CalculationTriggersTest.moc"
