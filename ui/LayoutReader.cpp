/*
 * Builds Form1's controls from the layout rows in three steps: ReadForm sets the window's own
 * properties and handlers, ReadControl creates one control per row through the row's member
 * pointer and records it by name, and Finish resolves the references that name other controls.
 * Parents are looked up in that name map, so a row must follow its parent's row or Find throws.
 * The Settings overload that runs is picked by the control's static type.
 */
#include "ui/LayoutReader.h"

#include "platform/TabOrder.h"
#include "ui/Unit1Layout.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

// A null text becomes an empty string.
String Latin1(const char* text) {
    return String::FromLatin1(text ? std::string_view(text) : std::string_view());
}

// Splits at each newline and always keeps the last piece: "Deutsch\nEnglisch" gives two items,
// "a\n" gives "a" and an empty one, and null gives one empty item.
std::vector<String> Lines(const char* text) {
    std::vector<String> lines;
    std::string_view rest = text ? text : "";
    for (std::size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
        lines.push_back(String::FromLatin1(rest.substr(0, end)));
        rest.remove_prefix(end + 1);
    }
    lines.push_back(String::FromLatin1(rest));
    return lines;
}

// The window's create handler gives catalogue and result texts before the window is
// shown; a label or page button measured for a text it never shows costs start-up time.
bool ShowsDesignText(const ControlDescription& row) {
    return row.Kind != TextKind::Catalogue && row.Kind != TextKind::Result;
}

class Reader {
public:
    // Form1 is recorded first so that rows whose parent is "Form1" resolve.
    explicit Reader(TForm1& form) : form_(form) { controls_.emplace("Form1", &form); }

    void ReadForm(const FormDescription& settings) {
        form_.SetName("Form1");
        form_.SetCaption(Latin1(settings.Caption));
        form_.SetBorderIcons(settings.BorderIcons);
        form_.SetClientSize(settings.ClientWidth, settings.ClientHeight);
        form_.SetColor(settings.Color());
        form_.SetFont(settings.Font);
        form_.SetIcon(settings.Icon);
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
        // The lambda is instantiated for each alternative of the variant, so Make sees the exact
        // control type the member pointer names.
        std::visit([&](auto member) { Make(member, row); }, row.Member);
    }

    // What refers to controls by name once every control exists.
    void Finish(const FormDescription& settings) {
        // A second pass is needed because a label's focus target can come after it, as Edit1
        // follows Label4.
        for (const ControlDescription& row : Form1Layout()) {
            if (row.FocusControl) {
                static_cast<TLabel*>(Find(row.Name))
                    ->SetFocusControl(static_cast<TWinControl*>(Find(row.FocusControl)));
            }
        }
        LinkTabChain(form_);
        form_.PageControl1->SetTabIndex(
            static_cast<TTabSheet*>(Find(settings.ActivePage))->PageIndex());
    }

private:
    // The transparent comparator lets a string_view be looked up without building a string.
    TControl* Find(std::string_view name) const {
        const auto control = controls_.find(name);
        if (control == controls_.end()) {
            throw Exception("layout names an unknown control: " + std::string(name));
        }
        return control->second;
    }

    // The member is assigned before naming and settings, and the control joins the name map before
    // the rows of its own children are read. A type not derived from TControl is only created and
    // named: it gets no map entry, bounds, font or settings. A negative tab order, NoTab in the
    // layout, leaves the default.
    template <class Control> void Make(Control* TForm1::*member, const ControlDescription& row) {
        auto* parent = static_cast<TWinControl*>(Find(row.Parent));
        Control* control = nullptr;
        if constexpr (std::is_same_v<Control, TTabSheet>) {
            control = new TTabSheet(static_cast<TPageControl*>(parent));
        } else {
            control = new Control(parent);
        }
        form_.*member = control;
        control->SetName(row.Name);
        if constexpr (std::is_base_of_v<TWinControl, Control>) {
            if (row.TabOrder >= 0) {
                control->SetTabOrder(row.TabOrder);
            }
        }
        if constexpr (std::is_base_of_v<TControl, Control>) {
            controls_.emplace(row.Name, control);
            Place(*control, row);
            if (row.Font) {
                control->SetFont(*row.Font);
            }
            Settings(*control, row);
        }
    }

    // Tab sheets get no bounds since their page control places them; a row of width 0 sets only
    // the position and leaves the size to the control.
    template <class Control> void Place(Control& control, const ControlDescription& row) {
        if constexpr (!std::is_same_v<Control, TTabSheet>) {
            if (row.Width > 0) {
                control.SetBounds(row.Left, row.Top, row.Width, row.Height);
            } else {
                control.SetLeft(row.Left);
                control.SetTop(row.Top);
            }
        }
    }

    void Settings(TPageControl& control, const ControlDescription& row) {
        Bind(control.OnChange, row);
    }
    void Settings(TTabSheet& control, const ControlDescription& row) {
        if (ShowsDesignText(row)) {
            control.SetCaption(Latin1(row.Text));
        }
    }
    // dynamic_cast gives null for any parent that is not a group box, so only a result label
    // inside a frame gets a description, such as Label32 from GroupBox1's trimmed caption.
    void Settings(TLabel& control, const ControlDescription& row) {
        if (ShowsDesignText(row)) {
            control.SetCaption(Latin1(row.Text));
        }
        auto* frame = dynamic_cast<TGroupBox*>(control.Parent());
        if (row.Kind == TextKind::Result && frame) {
            // The text is the label's accessible name; the frame says what it is.
            control.SetDescription(frame->Caption().Trimmed());
        }
    }
    // An edit always takes its design text, whatever its kind, unlike labels and tab sheets.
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
        control.SetGlyph(row.Picture, row.NumGlyphs);
    }
    // The selection is the index of the item equal to the row's text, or -1 if none matches:
    // "Englisch" selects 1.
    void Settings(TComboBox& control, const ControlDescription& row) {
        const std::vector<String> items = Lines(row.Items);
        control.SetItems(items);
        const auto selected = std::find(items.begin(), items.end(), Latin1(row.Text));
        control.SetItemIndex(selected == items.end() ? -1
                                                     : static_cast<int>(selected - items.begin()));
        Bind(control.OnChange, row);
    }
    void Settings(TMemo& control, const ControlDescription& row) {
        control.SetText(Latin1(row.Text));
        SetColor(control, row);
    }
    void Settings(TImage& control, const ControlDescription& row) {
        control.SetPicture(row.Picture);
    }

    template <class Control> void SetColor(Control& control, const ControlDescription& row) {
        if (row.Color) {
            control.SetColor(row.Color());
        }
    }

    // Binds only when the row names a handler and leaves the event untouched otherwise; the
    // closure holds the form, so it stays valid after the reader is gone.
    void Bind(TNotifyEvent& event, const ControlDescription& row) {
        if (row.OnEvent) {
            event = [&form = form_, handler = row.OnEvent](TObject* sender) {
                (form.*handler)(sender);
            };
        }
    }

    TForm1& form_;
    std::map<std::string, TControl*, std::less<>> controls_;
};

} // namespace

// ReadForm comes first and Finish last, since Finish looks up controls and the active page, which
// exist only after every row is read.
void ReadLayout(TForm1& form) {
    Reader reader(form);
    const FormDescription& settings = Form1Settings();
    reader.ReadForm(settings);
    for (const ControlDescription& row : Form1Layout()) {
        reader.ReadControl(row);
    }
    reader.Finish(settings);
}
