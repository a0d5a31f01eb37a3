#include "ui/LayoutReader.h"

#include "platform/TabOrder.h"
#include "ui/Unit1Layout.h"

#include <QHash>
#include <type_traits>

namespace {

QString Latin1(const char* text) {
    return QString::fromLatin1(text);
}

class Reader {
public:
    explicit Reader(TForm1& form) : form_(form) { controls_.insert("Form1", &form); }

    void ReadForm(const FormDescription& settings) {
        form_.setObjectName("Form1");
        form_.SetCaption(Latin1(settings.Caption));
        form_.SetBorderIcons(settings.BorderIcons);
        form_.SetClientSize(settings.ClientWidth, settings.ClientHeight);
        form_.SetColor(settings.Color());
        form_.SetFont(settings.Font);
        form_.SetIcon(Latin1(settings.Icon));
        // The handlers outlive the reader: they hold the form, not the reader.
        form_.OnCreate = [&form = form_, handler = settings.OnCreate](TObject* sender) {
            (form.*handler)(sender);
        };
        form_.OnClose = [&form = form_, handler = settings.OnClose](TObject* sender,
                                                                    TCloseAction& action) {
            (form.*handler)(sender, action);
        };
    }

    void ReadControl(const ControlDescription& row) {
        std::visit([&](auto member) { Make(member, row); }, row.Member);
    }

    // What refers to controls by name once every control exists.
    void Finish(const FormDescription& settings) {
        for (const ControlDescription& row : Form1Layout()) {
            if (row.FocusControl) {
                static_cast<TLabel*>(Find(row.Name))->SetFocusControl(Find(row.FocusControl));
            }
        }
        LinkTabChain(form_);
        form_.PageControl1->SetTabIndex(form_.PageControl1->indexOf(Find(settings.ActivePage)));
    }

private:
    QWidget* Find(const char* name) const {
        QWidget* control = controls_.value(name);
        if (!control) {
            throw Exception(std::string("layout names an unknown control: ") + name);
        }
        return control;
    }

    template <class Control> void Make(Control* TForm1::*member, const ControlDescription& row) {
        QWidget* parent = Find(row.Parent);
        Control* control = nullptr;
        if constexpr (std::is_same_v<Control, TTabSheet>) {
            control = new TTabSheet(static_cast<TPageControl*>(parent));
        } else {
            control = new Control(parent);
        }
        form_.*member = control;
        control->setObjectName(row.Name);
        if constexpr (std::is_base_of_v<QWidget, Control>) {
            controls_.insert(row.Name, control);
            Place(*control, row);
            if (row.Font) {
                ApplyFont(*control, *row.Font);
            }
            if (row.TabOrder >= 0) {
                SetTabOrder(*control, row.TabOrder);
            }
            Settings(*control, row);
        }
    }

    template <class Control> void Place(Control& control, const ControlDescription& row) {
        if constexpr (!std::is_same_v<Control, TTabSheet>) {
            control.move(row.Left, row.Top);
            if (row.Width > 0) {
                control.resize(row.Width, row.Height);
            }
        }
    }

    void Settings(TPageControl& control, const ControlDescription& row) {
        Bind(control.OnChange, row);
    }
    void Settings(TTabSheet& control, const ControlDescription& row) {
        control.SetCaption(Latin1(row.Text));
    }
    void Settings(TLabel& control, const ControlDescription& row) {
        control.SetCaption(Latin1(row.Text));
        auto* frame = dynamic_cast<TGroupBox*>(control.parentWidget());
        if (row.Kind == TextKind::Result && frame) {
            // The text is the label's accessible name; the frame says what it is.
            control.setAccessibleDescription(frame->Caption().trimmed());
        }
    }
    void Settings(TEdit& control, const ControlDescription& row) {
        control.SetText(Latin1(row.Text));
        control.SetTabStop(row.TabStop);
        control.SetReadOnly(row.ReadOnly);
        SetColor(control, row);
        Bind(control.OnExit, row);
    }
    void Settings(TGroupBox& control, const ControlDescription& row) {
        control.SetCaption(Latin1(row.Text));
    }
    void Settings(TButton& control, const ControlDescription& row) {
        control.SetCaption(Latin1(row.Text));
        Bind(control.OnClick, row);
    }
    void Settings(TBitBtn& control, const ControlDescription& row) {
        Settings(static_cast<TButton&>(control), row);
        control.SetGlyph(Latin1(row.Picture), row.NumGlyphs);
    }
    void Settings(TComboBox& control, const ControlDescription& row) {
        control.SetItems(Latin1(row.Items).split('\n'));
        control.SetItemIndex(control.findText(Latin1(row.Text)));
        Bind(control.OnChange, row);
    }
    void Settings(TMemo& control, const ControlDescription& row) {
        control.SetText(Latin1(row.Text));
        SetColor(control, row);
    }
    void Settings(TImage& control, const ControlDescription& row) {
        control.SetPicture(Latin1(row.Picture));
    }

    template <class Control> void SetColor(Control& control, const ControlDescription& row) {
        if (row.Color) {
            control.SetColor(row.Color());
        }
    }

    void Bind(TNotifyEvent& event, const ControlDescription& row) {
        if (row.OnEvent) {
            event = [&form = form_, handler = row.OnEvent](TObject* sender) {
                (form.*handler)(sender);
            };
        }
    }

    TForm1& form_;
    QHash<QString, QWidget*> controls_;
};

} // namespace

void ReadLayout(TForm1& form) {
    Reader reader(form);
    const FormDescription& settings = Form1Settings();
    reader.ReadForm(settings);
    for (const ControlDescription& row : Form1Layout()) {
        reader.ReadControl(row);
    }
    reader.Finish(settings);
}
