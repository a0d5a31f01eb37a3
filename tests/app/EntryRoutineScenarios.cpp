// Runs the entry routine in this process with one of the scenarios below, as
// the program does, and checks what it showed and returned. One scenario per
// process: the first form an application creates stays its main form.
#include "app/EntryRoutine.h"
#include "platform/TForm.h"
#include "tests/support/ErrorBoxRecorder.h"
#include "tests/support/TemporarySettingsFolder.h"
#include "ui/Unit1.h"

#include <QTimer>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

int failures = 0;

void Expect(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

// Closes the main form once the message loop runs, after checking the window
// was shown. How often a close is refused before it ends the program is up to
// the scenario.
void CloseWhenRunning(int attempts = 1) {
    QTimer::singleShot(0, [attempts] {
        TForm* form = Application->MainForm();
        Expect(form && form->isVisible(), "the main form is shown while the loop runs");
        for (int attempt = 1; form && attempt < attempts; ++attempt) {
            form->close();
            Expect(form->isVisible(), "a refused close keeps the window open");
        }
        if (form) {
            form->close();
        }
    });
}

struct CreateRecord {
    bool referenceSetInCreate = false;
    bool onTaskBar = false;
    int created = 0;
};
CreateRecord record;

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
    void Created() { throw Exception("Fehler beim Erzeugen"); }
};

struct BuildFailsForm : TForm {
    static inline BuildFailsForm* reference = nullptr;
    explicit BuildFailsForm(TApplication* owner) : TForm(owner) {
        throw Exception("Fehler im Layout");
    }
};

struct ForeignObjectForm : TForm {
    static inline ForeignObjectForm* reference = nullptr;
    explicit ForeignObjectForm(TApplication* owner) : TForm(owner) { throw 42; }
};

struct CloseFailsOnceForm : CheckedForm<CloseFailsOnceForm> {
    static inline CloseFailsOnceForm* reference = nullptr;
    bool failed = false;
    explicit CloseFailsOnceForm(TApplication* owner) : CheckedForm(owner) {
        OnClose = [this](TObject*, TCloseAction&) {
            if (!failed) {
                failed = true;
                throw Exception("Schreiben fehlgeschlagen");
            }
        };
    }
    void Created() {}
};

void ExpectBoxes(const ErrorBoxRecorder& errors, std::initializer_list<const char*> texts) {
    Expect(errors.shown.size() == texts.size(), "the expected number of error boxes");
    auto shown = errors.shown.begin();
    for (const char* text : texts) {
        if (shown == errors.shown.end()) {
            return;
        }
        Expect(shown->icon == QMessageBox::Critical, "the error box has the error icon");
        Expect(shown->caption == Application->Title(), "the error box has the title");
        Expect(shown->text == QString::fromUtf8(text), text);
        ++shown;
    }
}

template <class Form> int Run(TApplication& application) {
    return RunEntryRoutine(application, Form::reference);
}

} // namespace

int main(int argc, char** argv) {
    TemporarySettingsFolder settings;
    TApplication application(argc, argv);
    ErrorBoxRecorder errors;
    const std::string scenario = argc > 1 ? argv[1] : "";
    int result = -1;
    if (scenario == "main-window") {
        CloseWhenRunning();
        QTimer::singleShot(0, [] { Expect(Form1->PageControl1->TabIndex() == 0, "page 0"); });
        result = RunEntryRoutine(application, Form1);
        Expect(Form1 != nullptr && !Form1->isVisible(), "Form1 stays until the end, closed");
        ExpectBoxes(errors, {});
    } else if (scenario == "order") {
        CloseWhenRunning();
        result = Run<PlainForm>(application);
        Expect(record.created == 1, "OnCreate runs once");
        Expect(record.referenceSetInCreate, "the reference is set before OnCreate");
        Expect(record.onTaskBar, "MainFormOnTaskBar is set before the form is made");
        ExpectBoxes(errors, {});
    } else if (scenario == "error-in-create") {
        CloseWhenRunning();
        result = Run<CreateFailsForm>(application);
        Expect(record.created == 1, "OnCreate runs once");
        Expect(CreateFailsForm::reference != nullptr, "the form stays");
        ExpectBoxes(errors, {"Fehler beim Erzeugen"});
    } else if (scenario == "error-while-built") {
        result = Run<BuildFailsForm>(application);
        Expect(BuildFailsForm::reference == nullptr, "the reference is empty");
        Expect(application.MainForm() == nullptr, "no window");
        ExpectBoxes(errors, {"Fehler im Layout"});
    } else if (scenario == "foreign-object") {
        result = Run<ForeignObjectForm>(application);
        ExpectBoxes(errors, {""});
    } else if (scenario == "error-in-close") {
        CloseWhenRunning(2);
        result = Run<CloseFailsOnceForm>(application);
        ExpectBoxes(errors, {"Schreiben fehlgeschlagen"});
    } else {
        std::fprintf(stderr, "unknown scenario '%s'\n", scenario.c_str());
        return 2;
    }
    Expect(result == 0, "the entry routine returns 0");
    return failures == 0 ? 0 : 1;
}
