// What single Qt controls promise: glyphs, labels for assistive technology, the memo,
// the error box itself.
#include "platform/TBitBtn.h"
#include "platform/TEdit.h"
#include "platform/TForm.h"
#include "platform/TLabel.h"
#include "platform/TMemo.h"
#include "platform/qt/Native.h"
#include "tests/support/UserInput.h"
#include "tests/support/qt/QtTestMain.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

class ControlsTest : public QObject {
    Q_OBJECT

private slots:
    // The bitmap holds two 16x16 images side by side. With a count of 2 the button splits them,
    // makes the bottom-left pixel's colour (the olive fill) transparent, and gives the right half
    // to the disabled state.
    void glyphSplitsNormalAndDisabledAndDropsTheBottomLeftColour() {
        const QColor olive(128, 128, 0);
        QImage glyph(32, 16, QImage::Format_RGB32);
        glyph.fill(olive);
        glyph.setPixelColor(5, 5, Qt::black); // normal image
        glyph.setPixelColor(21, 5, Qt::gray); // disabled image
        QTemporaryDir folder;
        const QString path = folder.filePath("glyph.bmp");
        QVERIFY(glyph.save(path));

        TForm form(Application);
        TBitBtn button(&form);
        button.SetGlyph(path.toStdString(), 2);
        const auto& native = NativeAs<QPushButton>(button);
        // Each image is 32 divided by the count 2, so 16 pixels wide, and that sets the icon size.
        QCOMPARE(native.iconSize(), QSize(16, 16));
        const QImage normal = native.icon().pixmap(16, 16).toImage();
        const QImage disabled = native.icon().pixmap(QSize(16, 16), QIcon::Disabled).toImage();
        QCOMPARE(normal.size(), QSize(16, 16));
        QCOMPARE(normal.pixelColor(5, 5), QColor(Qt::black));
        QCOMPARE(normal.pixelColor(0, 15).alpha(), 0);
        // Pixel (10,10) has the corner's olive colour, so it turns transparent as well, not just
        // the corner pixel itself.
        QCOMPARE(normal.pixelColor(10, 10).alpha(), 0);
        QCOMPARE(disabled.pixelColor(5, 5), QColor(Qt::gray));
        QCOMPARE(disabled.pixelColor(0, 15).alpha(), 0);
    }

    // SetFocusControl ties the label to the edit, so assistive technology reads the label's
    // caption as the field's name and picks up later caption changes.
    void labelTakesTheSizeOfItsTextAndNamesItsField() {
        TForm form(Application);
        TLabel label(&form);
        TEdit edit(&form);
        label.SetFocusControl(&edit);
        label.SetCaption(u"Refresh Zeit");
        const int shortWidth = label.Width();
        const int height = label.Height();
        label.SetCaption(u"Refresh Zeit und noch viel mehr");
        QVERIFY(label.Width() > shortWidth);
        // A longer single line widens the label but leaves its height unchanged.
        QCOMPARE(label.Height(), height);
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(&NativeWidget(edit));
        QVERIFY(field);
        QCOMPARE(field->text(QAccessible::Name), QString("Refresh Zeit und noch viel mehr"));
    }

    // A label measures its text once where the toolkit's hint lays it out three times:
    // the size must be the one the hint gives, for every font of the layout and texts
    // of every shape, also after the text or the font changes.
    void labelTakesTheSizeTheToolkitsHintGivesIt() {
        // The fonts vary the size and the flags, and the texts cover umlauts, a line break, a tab,
        // doubled and single ampersands and the empty string.
        const TFont fonts[] = {{"Arial", -11, true, false},
                               {"Arial", -11, true, true},
                               {"Arial", -16, true, false},
                               {"Arial", -21, true, false},
                               {"Arial", -11, false, false}};
        const char16_t* texts[] = {u"Refresh Zeit",
                                   u"Safety Integrationszeit Geschwindigkeit",
                                   u" HEX ",
                                   u"Gr\u00f6\u00dfe \u00e4\u00f6\u00fc",
                                   u"two\nlines",
                                   u"a\ttab",
                                   u"Save && go",
                                   u"&Sprache",
                                   u""};
        TForm form(Application);
        TEdit edit(&form);
        // Each pass runs with and without a focus control, because naming the field must not
        // change the label's size.
        for (const bool named : {false, true}) {
            TLabel label(&form);
            if (named) {
                label.SetFocusControl(&edit);
            }
            const auto& native = NativeAs<QLabel>(label);
            for (const TFont& font : fonts) {
                label.SetFont(font);
                for (const char16_t* text : texts) {
                    label.SetCaption(text);
                    QCOMPARE(native.size(), native.sizeHint());
                }
                // Going back to the first font checks that the size follows a font change downward
                // as well as upward.
                label.SetFont(fonts[0]);
                QCOMPARE(native.size(), native.sizeHint());
            }
        }
        // A fresh label whose font was never set must also match the hint for an empty caption.
        TLabel untouched(&form);
        untouched.SetCaption(u"");
        QCOMPARE(NativeAs<QLabel>(untouched).size(), NativeAs<QLabel>(untouched).sizeHint());
    }

    // A field and a memo are made while the application's font is their parent's: they
    // take the parent's font, and the application's font, which message boxes and menus
    // show, is the one it was before.
    void textControlsTakeTheirParentsFontAndLeaveTheApplications() {
        // The application font is saved first so the test can show that creating the edit and the
        // memo leaves it as it was.
        const QFont before = QGuiApplication::font();
        TForm form(Application);
        form.SetFont({"Arial", -21, true, false});
        const QFont formFont = NativeWidget(form).font();
        QVERIFY(formFont != before);
        TEdit edit(&form);
        TMemo memo(&form);
        QCOMPARE(QGuiApplication::font(), before);
        // A default-constructed QFont takes the application's font, so its family also shows that
        // nothing was left switched.
        QCOMPARE(QFont().family(), before.family());
        QCOMPARE(NativeWidget(edit).font(), formFont);
        QCOMPARE(NativeAs<QTextEdit>(memo).font(), formFont);
        // The memo's document keeps its own default font, and that must match the form's font too.
        QCOMPARE(NativeAs<QTextEdit>(memo).document()->defaultFont(), formFont);
    }

    void memoPassesTabOnAndKeepsWhatIsTyped() {
        TForm form(Application);
        TMemo memo(&form);
        TEdit next(&form);
        memo.SetBounds(0, 0, 200, 60);
        next.SetBounds(0, 80, 100, 22);
        // The form is shown and active so that focus and the simulated keys reach it.
        QVERIFY(user::ShowActive(form));
        memo.SetFocus();
        user::Type(u"typed");
        // In the memo, Tab moves the focus on instead of inserting a tab, so the text stays
        // exactly what was typed.
        user::Press(user::Key::Tab);
        QCOMPARE(user::Focused(), &next);
        QCOMPARE(memo.Text(), String(u"typed"));
        const auto& native = NativeAs<QTextEdit>(memo);
        // Short text in a 200 by 60 memo shows neither scroll bar.
        QVERIFY(!native.horizontalScrollBar()->isVisible());
        QVERIFY(!native.verticalScrollBar()->isVisible());
    }

    // Without a hook the error box opens modal: the error icon, the title, the message.
    void errorBoxIsACriticalMessageWithTheTitleAndTheText() {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString caption;
        QString text;
        // ShowException waits in a modal loop, so a zero-delay timer, which runs inside that loop,
        // waits for the modal widget, records the box and accepts it.
        QTimer::singleShot(0, [&] {
            const bool up =
                QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; });
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (up && box) {
                icon = box->icon();
                caption = box->windowTitle();
                text = box->text();
                box->accept();
            }
        });
        // The umlauts check that the message text reaches the box intact from UTF-8.
        Application->ShowException(Exception("Schreiben fehlgeschlagen: äöü"));
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(caption, ToQString(Application->Title()));
        QCOMPARE(text, QString::fromUtf8("Schreiben fehlgeschlagen: äöü"));
    }
};

TESSAREL_QTEST_MAIN(ControlsTest)
#include "ControlsTest.moc"
