// The live window against its layout description, and the window's own settings.
#include "platform/qt/Native.h"
#include "tests/support/qt/QtTestMain.h"
#include "ui/Unit1Layout.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <set>
#include <string>
#include <type_traits>

namespace {

// Row texts are Latin-1 bytes; a null text stands for the empty string, which is also what TextOf
// returns for controls without a text.
String Latin1(const char* text) {
    return String::FromLatin1(text ? std::string_view(text) : std::string_view());
}

// Chooses by type the accessor that holds a control's shown text: Text() for edits, memo and combo
// box, nothing for image, page control and printer dialog, and Caption() for every other type.
template <class Control> String TextOf(const Control& control) {
    if constexpr (std::is_same_v<Control, TEdit> || std::is_same_v<Control, TMemo> ||
                  std::is_same_v<Control, TComboBox>) {
        return control.Text();
    } else if constexpr (std::is_same_v<Control, TImage> || std::is_same_v<Control, TPageControl> ||
                         std::is_same_v<Control, TPrinterSetupDialog>) {
        return String();
    } else {
        return control.Caption();
    }
}

// The window's font is 11 pixels; a row's own font says otherwise.
int PixelSize(const TFont* font) {
    // Height is negated, so a row font of Height -13 expects 13 pixels; a row with no font of its
    // own gets the window's 11.
    return font ? -font->Height : 11;
}

// Everything a component owns, at any depth.
void CollectOwned(const TComponent& owner, std::vector<const TComponent*>& owned) {
    // Depth first, with children after their owner; the owner itself is not added.
    for (const TComponent* component : owner.Components()) {
        owned.push_back(component);
        CollectOwned(*component, owned);
    }
}

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    // Created only; the cases that need the window on screen show it themselves.
    void initTestCase() { Application->CreateForm(Form1); }

    // Each control of the window comes from exactly one row, each row makes its own
    // member under its own name, and nothing is made that no row describes.
    void everyControlComesFromOneRowOfItsOwn() {
        std::set<std::string> names;
        std::set<const TComponent*> made;
        for (const ControlDescription& row : Form1Layout()) {
            // A second row with the same name fails here and names it.
            QVERIFY2(names.insert(row.Name).second, row.Name);
            // Member is a variant of member pointers of several control types; visit reads
            // whichever one the row holds from the live window.
            std::visit([&](auto member) { made.insert(Form1->*member); }, row.Member);
        }
        // A member left null is not counted as made, so it makes the set smaller than the number
        // of rows, as two rows sharing one member would.
        made.erase(nullptr);
        std::vector<const TComponent*> owned;
        CollectOwned(*Form1, owned);
        QCOMPARE(made.size(), Form1Layout().size());
        // The owned components must be exactly the made ones, so anything created without a row
        // fails.
        QCOMPARE(std::set<const TComponent*>(owned.begin(), owned.end()), made);
    }

    void everyControlIsAsTheLayoutDescribesIt() {
        for (const ControlDescription& row : Form1Layout()) {
            std::visit([&](auto member) { CheckControl(member, row); }, row.Member);
            // A failed QCOMPARE returns only from CheckControl, so the loop stops here and names
            // the row that failed.
            if (QTest::currentTestFailed()) {
                qWarning() << "control" << row.Name;
                return;
            }
        }
    }

    void windowSettings() {
        const QWidget& window = NativeWidget(*Form1);
        QCOMPARE(Form1->Caption(), String(u"       Tessarel        V 1.00"));
        // Equal minimum and maximum fix the size at 720 by 441.
        QCOMPARE(window.minimumSize(), QSize(720, 441));
        QCOMPARE(window.maximumSize(), QSize(720, 441));
        const Qt::WindowFlags flags = window.windowFlags();
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QCOMPARE(window.font().pixelSize(), 11);
        QVERIFY(window.font().bold());
        QCOMPARE(QFontInfo(window.font()).family(), QString("Liberation Sans"));
        QCOMPARE(window.palette().color(QPalette::WindowText), QColor(0, 0, 128));
        QCOMPARE(window.palette().color(QPalette::Window), ToQColor(clBtnFace()));
        QVERIFY(!window.windowIcon().isNull());
    }

    // The grab is the client area, and a resize request is held to the fixed size.
    void clientAreaRendersAt720By441AndDoesNotResize() {
        QWidget& window = NativeWidget(*Form1);
        Form1->Show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.grab().size(), QSize(720, 441));
        window.resize(800, 500);
        QCOMPARE(window.size(), QSize(720, 441));
        Form1->Hide();
    }

    void windowOpensOnTheFirstPageThoughTheDescriptionNamesTheThird() {
        QCOMPARE(Form1->PageControl1->TabIndex(), 0);
        // A form built directly, without CreateForm, still holds the described index 2, so the
        // switch to the first page comes with CreateForm.
        TForm1 notCreatedYet(Application);
        QCOMPARE(notCreatedYet.PageControl1->TabIndex(), 2);
    }

    // Result labels carry the title of their frame as their description and have no accessible
    // name of their own.
    void resultLabelsAreDescribedByTheirFrames() {
        QCOMPARE(NativeWidget(*Form1->Label32).accessibleDescription(), QString("HEX"));
        QCOMPARE(NativeWidget(*Form1->Label34).accessibleDescription(), QString("DEC"));
        QVERIFY(NativeWidget(*Form1->Label32).accessibleName().isEmpty());
    }

private:
    // Control is deduced from the member pointer, so each row's control gets the checks of its own
    // type.
    template <class Control>
    void CheckControl(Control* TForm1::*member, const ControlDescription& row) {
        Control* control = Form1->*member;
        QVERIFY(control);
        QCOMPARE(control->Name(), std::string(row.Name));
        // Lookup by name must reach the same object as the member.
        QCOMPARE(Form1->FindComponent(row.Name), control);
        // Components that are not controls have no widget to check.
        if constexpr (std::is_base_of_v<TControl, Control>) {
            CheckWidget(*control, row);
        }
        // Catalogue and result texts are replaced before the window is first shown.
        if (row.Kind != TextKind::Catalogue && row.Kind != TextKind::Result) {
            QCOMPARE(TextOf(*control), Latin1(row.Text));
        }
    }

    template <class Control> void CheckWidget(Control& control, const ControlDescription& row) {
        const QWidget& widget = NativeWidget(control);
        // A tab sheet's place is set by the tab widget, so only its page in that widget is
        // checked.
        if constexpr (std::is_same_v<Control, TTabSheet>) {
            QCOMPARE(NativeAs<QTabWidget>(*Form1->PageControl1).widget(control.PageIndex()),
                     &widget);
        } else {
            QCOMPARE(control.Parent()->Name(), std::string(row.Parent));
            QCOMPARE(widget.pos(), QPoint(row.Left, row.Top));
            // A width of zero or less leaves the size to the widget's own size hint.
            if (row.Width > 0) {
                QCOMPARE(widget.size(), QSize(row.Width, row.Height));
            } else {
                QCOMPARE(widget.size(), widget.sizeHint());
            }
            QCOMPARE(widget.font().pixelSize(), PixelSize(row.Font));
            QVERIFY(widget.font().bold());
            // Underlined only for a row with its own font that sets Underline.
            QCOMPARE(widget.font().underline(), row.Font && row.Font->Underline);
            QCOMPARE(widget.palette().color(QPalette::WindowText), QColor(0, 0, 128));
        }
        if constexpr (std::is_base_of_v<TWinControl, Control>) {
            // Only windowed controls have a tab order.
            QCOMPARE(control.TabOrder(), row.TabOrder);
        }
        if constexpr (std::is_same_v<Control, TEdit>) {
            QCOMPARE(control.ReadOnly(), row.ReadOnly);
            QCOMPARE(control.TabStop(), row.TabStop);
            QCOMPARE(widget.palette().color(QPalette::Base), ToQColor(row.Color()));
            // OnExit is set exactly on the edits whose row names EditExit.
            QCOMPARE(bool(control.OnExit), row.OnEvent == &TForm1::EditExit);
        }
        if constexpr (std::is_same_v<Control, TLabel>) {
            // No focus control on either side compares as the empty name.
            QCOMPARE(control.FocusControl() ? control.FocusControl()->Name() : std::string(),
                     std::string(row.FocusControl ? row.FocusControl : ""));
            // The buddy must be the focus control's widget, or none when there is no focus
            // control.
            QCOMPARE(static_cast<const QLabel&>(widget).buddy(),
                     control.FocusControl() ? &NativeWidget(*control.FocusControl()) : nullptr);
        }
        if constexpr (std::is_same_v<Control, TButton> || std::is_same_v<Control, TBitBtn>) {
            const auto& button = static_cast<const QPushButton&>(widget);
            QVERIFY(control.OnClick);
            QVERIFY(!button.isDefault() && !button.autoDefault());
        }
        if constexpr (std::is_same_v<Control, TBitBtn>) {
            const auto& button = static_cast<const QPushButton&>(widget);
            QCOMPARE(button.iconSize(), QSize(16, 16));
            QVERIFY(!button.icon().isNull());
        }
        if constexpr (std::is_same_v<Control, TImage>) {
            QCOMPARE(static_cast<const QLabel&>(widget).pixmap().size(), QSize(87, 65));
        }
        if constexpr (std::is_same_v<Control, TComboBox> || std::is_same_v<Control, TPageControl>) {
            QVERIFY(control.OnChange);
        }
        if constexpr (std::is_same_v<Control, TComboBox>) {
            // Two language items, with item 1 selected as laid out.
            QCOMPARE(control.Items().size(), 2u);
            QCOMPARE(control.ItemIndex(), 1);
            QVERIFY(!static_cast<const QComboBox&>(widget).isEditable());
        }
    }
};

TESSAREL_QTEST_MAIN(LayoutTest)
#include "LayoutTest.moc"
