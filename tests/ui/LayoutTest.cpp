// The live window against its layout description, and the window's own settings.
#include "platform/TColor.h"
#include "platform/TabOrder.h"
#include "tests/support/QtTestMain.h"
#include "ui/Unit1Layout.h"

#include <QTest>
#include <type_traits>

namespace {

QString Latin1(const char* text) {
    return QString::fromLatin1(text);
}

template <class Control> QString TextOf(const Control& control) {
    if constexpr (std::is_same_v<Control, TEdit> || std::is_same_v<Control, TMemo> ||
                  std::is_same_v<Control, TComboBox>) {
        return control.Text();
    } else if constexpr (std::is_same_v<Control, TImage> || std::is_same_v<Control, TPageControl> ||
                         std::is_same_v<Control, TPrinterSetupDialog>) {
        return QString();
    } else {
        return control.Caption();
    }
}

// The window's font is 11 pixels; a row's own font says otherwise.
int PixelSize(const TFont* font) {
    return font ? -font->Height : 11;
}

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Application->CreateForm(Form1); }

    void everyControlIsAsTheLayoutDescribesIt() {
        QCOMPARE(Form1Layout().size(), 90u);
        for (const ControlDescription& row : Form1Layout()) {
            std::visit([&](auto member) { CheckControl(member, row); }, row.Member);
            if (QTest::currentTestFailed()) {
                qWarning() << "control" << row.Name;
                return;
            }
        }
    }

    void windowSettings() {
        QCOMPARE(Form1->Caption(), QString("       Tessarel        V 1.00"));
        QCOMPARE(Form1->minimumSize(), QSize(720, 441));
        QCOMPARE(Form1->maximumSize(), QSize(720, 441));
        const Qt::WindowFlags flags = Form1->windowFlags();
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QCOMPARE(Form1->font().pixelSize(), 11);
        QVERIFY(Form1->font().bold());
        QCOMPARE(QFontInfo(Form1->font()).family(), QString("Liberation Sans"));
        QCOMPARE(Form1->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        QCOMPARE(Form1->palette().color(QPalette::Window), clBtnFace());
        QVERIFY(!Form1->windowIcon().isNull());
    }

    void clientAreaRendersAt720By441AndDoesNotResize() {
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        QCOMPARE(Form1->grab().size(), QSize(720, 441));
        Form1->resize(800, 500);
        QCOMPARE(Form1->size(), QSize(720, 441));
        Form1->hide();
    }

    void windowOpensOnTheFirstPageThoughTheDescriptionNamesTheThird() {
        QCOMPARE(Form1->PageControl1->TabIndex(), 0);
        TForm1 notCreatedYet(Application);
        QCOMPARE(notCreatedYet.PageControl1->TabIndex(), 2);
    }

    void resultLabelsAreDescribedByTheirFrames() {
        QCOMPARE(Form1->Label32->accessibleDescription(), QString("HEX"));
        QCOMPARE(Form1->Label34->accessibleDescription(), QString("DEC"));
        QVERIFY(Form1->Label32->accessibleName().isEmpty());
    }

private:
    template <class Control>
    void CheckControl(Control* TForm1::*member, const ControlDescription& row) {
        Control* control = Form1->*member;
        QVERIFY(control);
        QCOMPARE(control->objectName(), Latin1(row.Name));
        QCOMPARE(Form1->findChild<Control*>(row.Name), control);
        if constexpr (std::is_base_of_v<QWidget, Control>) {
            CheckWidget(*control, row);
        }
        // Catalogue and result texts are replaced before the window is first shown.
        if (row.Kind != TextKind::Catalogue && row.Kind != TextKind::Result) {
            QCOMPARE(TextOf(*control), Latin1(row.Text));
        }
    }

    template <class Control> void CheckWidget(Control& control, const ControlDescription& row) {
        if constexpr (std::is_same_v<Control, TTabSheet>) {
            QCOMPARE(Form1->PageControl1->widget(control.PageIndex()), &control);
        } else {
            QCOMPARE(control.parentWidget()->objectName(), Latin1(row.Parent));
            QCOMPARE(control.pos(), QPoint(row.Left, row.Top));
            if (row.Width > 0) {
                QCOMPARE(control.size(), QSize(row.Width, row.Height));
            } else {
                QCOMPARE(control.size(), control.sizeHint());
            }
            QCOMPARE(control.font().pixelSize(), PixelSize(row.Font));
            QVERIFY(control.font().bold());
            QCOMPARE(control.font().underline(), row.Font && row.Font->Underline);
            QCOMPARE(control.palette().color(QPalette::WindowText), QColor(0, 0, 128));
        }
        QCOMPARE(TabOrder(control), row.TabOrder);
        if constexpr (std::is_same_v<Control, TEdit>) {
            QCOMPARE(control.isReadOnly(), row.ReadOnly);
            QCOMPARE(bool(control.focusPolicy() & Qt::TabFocus), row.TabStop);
            QCOMPARE(control.palette().color(QPalette::Base), row.Color());
            QCOMPARE(bool(control.OnExit), row.OnEvent == &TForm1::EditExit);
        }
        if constexpr (std::is_same_v<Control, TLabel>) {
            QCOMPARE(control.buddy() ? control.buddy()->objectName() : QString(),
                     row.FocusControl ? Latin1(row.FocusControl) : QString());
        }
        if constexpr (std::is_same_v<Control, TButton> || std::is_same_v<Control, TBitBtn>) {
            QVERIFY(control.OnClick);
            QVERIFY(!control.isDefault() && !control.autoDefault());
        }
        if constexpr (std::is_same_v<Control, TBitBtn>) {
            QCOMPARE(control.iconSize(), QSize(16, 16));
            QVERIFY(!control.icon().isNull());
        }
        if constexpr (std::is_same_v<Control, TImage>) {
            QCOMPARE(control.pixmap().size(), QSize(87, 65));
        }
        if constexpr (std::is_same_v<Control, TComboBox> || std::is_same_v<Control, TPageControl>) {
            QVERIFY(control.OnChange);
        }
        if constexpr (std::is_same_v<Control, TComboBox>) {
            QCOMPARE(control.count(), 2);
            QCOMPARE(control.ItemIndex(), 1);
            QVERIFY(!control.isEditable());
        }
    }
};

TESSAREL_QTEST_MAIN(LayoutTest)
#include "LayoutTest.moc"
