// Runs the entry routine in this process, as the program does, and checks what it
// showed and returned. CTest runs each scenario in a process of its own: the first
// form an application creates stays its main form.
#include "app/EntryRoutine.h"
#include "platform/TForm.h"
#include "settings/EIniFileException.h"
#include "tests/support/ErrorBoxRecorder.h"
#include "ui/Unit1.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Closes the main form once the message loop runs, after checking the window was
// shown. How often a close is refused before it ends the program is up to the
// scenario.
void CloseWhenRunning(int attempts = 1) {
    // A zero-delay single shot fires once the message loop inside RunEntryRoutine runs, so the
    // main form exists by then.
    QTimer::singleShot(0, [attempts] {
        TForm* form = Application->MainForm();
        ASSERT_TRUE(form);
        EXPECT_TRUE(form->Visible()) << "the main form is shown while the loop runs";
        // With attempts of 2, one close is made that OnClose refuses, and the window must stay
        // visible; the close after the loop is the one that ends the program.
        for (int attempt = 1; attempt < attempts; ++attempt) {
            form->Close();
            EXPECT_TRUE(form->Visible()) << "a refused close keeps the window open";
        }
        form->Close();
    });
}

// One global instance that is never reset; created counts from zero only because each scenario
// runs in a process of its own.
struct CreateRecord {
    bool referenceSetInCreate = false;
    bool onTaskBar = false;
    int created = 0;
};
CreateRecord record;

// Self supplies a static reference and a Created hook. OnCreate records whether RunEntryRoutine
// had already stored this form in that reference and whether MainFormOnTaskBar was set, and only
// then calls Created.
template <class Self> struct CheckedForm : TForm {
    explicit CheckedForm(TApplication* owner) : TForm(owner) {
        OnCreate = [this](TObject*) {
            ++record.created;
            record.referenceSetInCreate = Self::reference == static_cast<Self*>(this);
            record.onTaskBar = Application->MainFormOnTaskBar;
            static_cast<Self*>(this)->Created();
        };
    }
};

struct PlainForm : CheckedForm<PlainForm> {
    using CheckedForm::CheckedForm;
    static inline PlainForm* reference = nullptr;
    void Created() {}
};

struct CreateFailsForm : CheckedForm<CreateFailsForm> {
    using CheckedForm::CheckedForm;
    static inline CreateFailsForm* reference = nullptr;
    // Throwing from Created makes OnCreate fail after the form and its reference exist; the
    // scenario expects the error box and a form that stays.
    void Created() { throw Exception("Fehler beim Erzeugen"); }
};

struct BuildFailsForm : TForm {
    static inline BuildFailsForm* reference = nullptr;
    explicit BuildFailsForm(TApplication* owner) : TForm(owner) {
        // Throwing from the constructor leaves no form, so the scenario expects both the reference
        // and MainForm to stay null.
        throw Exception("Fehler im Layout");
    }
};

// The errors of the standard library and of the settings file are standard exceptions,
// not the layer's.
struct StandardErrorForm : TForm {
    static inline StandardErrorForm* reference = nullptr;
    explicit StandardErrorForm(TApplication* owner) : TForm(owner) {
        throw std::runtime_error("Zu wenig Speicher");
    }
};

struct SettingsErrorForm : TForm {
    static inline SettingsErrorForm* reference = nullptr;
    explicit SettingsErrorForm(TApplication* owner) : TForm(owner) {
        throw IniFileNotWritten("/fehlt/Durnask_CAN.ini");
    }
};

struct ForeignObjectForm : TForm {
    static inline ForeignObjectForm* reference = nullptr;
    // An int rather than an exception type: the box is expected to show with an empty text.
    explicit ForeignObjectForm(TApplication* owner) : TForm(owner) { throw 42; }
};

struct CloseFailsOnceForm : CheckedForm<CloseFailsOnceForm> {
    static inline CloseFailsOnceForm* reference = nullptr;
    bool failed = false;
    explicit CloseFailsOnceForm(TApplication* owner) : CheckedForm(owner) {
        // Only the first close throws; every later one goes through, which the two attempts of
        // CloseWhenRunning(2) depend on.
        OnClose = [this](TObject*, TCloseAction&) {
            if (!failed) {
                failed = true;
                throw Exception("Schreiben fehlgeschlagen");
            }
        };
    }
    void Created() {}
};

// Checks that every recorded box carries the application's caption and keeps just the texts, in
// the order shown.
std::vector<String> Texts(const ErrorBoxRecorder& errors) {
    std::vector<String> texts;
    for (const ErrorBox& box : errors.shown) {
        EXPECT_EQ(box.caption, String(u"Tessarel"));
        texts.push_back(box.text);
    }
    return texts;
}

// Form::reference is passed by reference so that RunEntryRoutine can set it; each form type has
// its own static, null until then.
template <class Form> int RunWith() {
    return RunEntryRoutine(*Application, Form::reference);
}

class EntryRoutine : public testing::Test {
protected:
    ErrorBoxRecorder errors;
};

TEST_F(EntryRoutine, MainWindowOpensOnTheFirstPageAndStaysUntilTheEnd) {
    CloseWhenRunning();
    // A second single shot checks that the page control starts on its first tab while the loop
    // runs.
    QTimer::singleShot(0, [] { EXPECT_EQ(Form1->PageControl1->TabIndex(), 0); });
    EXPECT_EQ(RunEntryRoutine(*Application, Form1), 0);
    ASSERT_NE(Form1, nullptr);
    // After the loop the form object still exists but is hidden.
    EXPECT_FALSE(Form1->Visible());
    EXPECT_EQ(Texts(errors), std::vector<String>{});
}

TEST_F(EntryRoutine, TheReferenceIsSetBeforeOnCreateWhichRunsOnce) {
    CloseWhenRunning();
    EXPECT_EQ(RunWith<PlainForm>(), 0);
    EXPECT_EQ(record.created, 1);
    EXPECT_TRUE(record.referenceSetInCreate);
    EXPECT_TRUE(record.onTaskBar) << "MainFormOnTaskBar is set before the form is made";
    EXPECT_EQ(Texts(errors), std::vector<String>{});
}

TEST_F(EntryRoutine, AnErrorInOnCreateIsShownAndTheFormStays) {
    CloseWhenRunning();
    EXPECT_EQ(RunWith<CreateFailsForm>(), 0);
    EXPECT_EQ(record.created, 1);
    EXPECT_NE(CreateFailsForm::reference, nullptr);
    EXPECT_EQ(Texts(errors), std::vector<String>{u"Fehler beim Erzeugen"});
}

TEST_F(EntryRoutine, AnErrorWhileTheFormIsBuiltIsShownAndNoWindowStays) {
    // No close is queued, because no form ever exists; the routine still returns 0.
    EXPECT_EQ(RunWith<BuildFailsForm>(), 0);
    EXPECT_EQ(BuildFailsForm::reference, nullptr);
    EXPECT_EQ(Application->MainForm(), nullptr);
    EXPECT_EQ(Texts(errors), std::vector<String>{u"Fehler im Layout"});
}

TEST_F(EntryRoutine, AStandardExceptionIsShownWithItsText) {
    EXPECT_EQ(RunWith<StandardErrorForm>(), 0);
    // Two runs in one process: neither constructor finishes, so no main form is left behind, and
    // the recorder keeps both boxes in order.
    EXPECT_EQ(RunWith<SettingsErrorForm>(), 0);
    EXPECT_EQ(Texts(errors),
              (std::vector<String>{u"Zu wenig Speicher",
                                   u"In /fehlt/Durnask_CAN.ini kann nicht geschrieben werden"}));
}

TEST_F(EntryRoutine, AForeignObjectThrownGivesAnErrorBoxWithoutText) {
    EXPECT_EQ(RunWith<ForeignObjectForm>(), 0);
    EXPECT_EQ(Texts(errors), std::vector<String>{String()});
}

TEST_F(EntryRoutine, AnErrorInOnCloseKeepsTheWindowUntilTheNextClose) {
    CloseWhenRunning(2);
    // The OnClose error is shown once and the run still ends with 0.
    EXPECT_EQ(RunWith<CloseFailsOnceForm>(), 0);
    EXPECT_EQ(Texts(errors), std::vector<String>{u"Schreiben fehlgeschlagen"});
}

} // namespace
