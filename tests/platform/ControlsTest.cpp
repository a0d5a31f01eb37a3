// What single controls promise: glyphs, labels for assistive technology, the memo.
#include "platform/TBitBtn.h"
#include "platform/TEdit.h"
#include "platform/TForm.h"
#include "platform/TLabel.h"
#include "platform/TMemo.h"
#include "tests/support/QtTestMain.h"

#include <QAccessible>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

class ControlsTest : public QObject {
    Q_OBJECT

private slots:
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
        button.SetGlyph(path, 2);
        QCOMPARE(button.iconSize(), QSize(16, 16));
        const QImage normal = button.icon().pixmap(16, 16).toImage();
        const QImage disabled = button.icon().pixmap(QSize(16, 16), QIcon::Disabled).toImage();
        QCOMPARE(normal.size(), QSize(16, 16));
        QCOMPARE(normal.pixelColor(5, 5), QColor(Qt::black));
        QCOMPARE(normal.pixelColor(0, 15).alpha(), 0);
        QCOMPARE(normal.pixelColor(10, 10).alpha(), 0);
        QCOMPARE(disabled.pixelColor(5, 5), QColor(Qt::gray));
        QCOMPARE(disabled.pixelColor(0, 15).alpha(), 0);
    }

    void labelTakesTheSizeOfItsTextAndNamesItsField() {
        TForm form(Application);
        TLabel label(&form);
        TEdit edit(&form);
        label.SetFocusControl(&edit);
        label.SetCaption("Refresh Zeit");
        const QSize shortSize = label.size();
        label.SetCaption("Refresh Zeit und noch viel mehr");
        QVERIFY(label.width() > shortSize.width());
        QCOMPARE(label.height(), shortSize.height());
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(&edit);
        QVERIFY(field);
        QCOMPARE(field->text(QAccessible::Name), QString("Refresh Zeit und noch viel mehr"));
    }

    void memoPassesTabOnAndKeepsWhatIsTyped() {
        TForm form(Application);
        TMemo memo(&form);
        TEdit next(&form);
        memo.setGeometry(0, 0, 200, 60);
        next.move(0, 80);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        memo.setFocus();
        QTest::keyClicks(&memo, "typed");
        QTest::keyClick(&memo, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), &next);
        QCOMPARE(memo.Text(), QString("typed"));
        QVERIFY(!memo.horizontalScrollBar()->isVisible());
        QVERIFY(!memo.verticalScrollBar()->isVisible());
    }
};

TESSAREL_QTEST_MAIN(ControlsTest)
#include "ControlsTest.moc"
