// What needs a real X server and a window manager: activation of windows and
// the outer frame's place.
#include "platform/TEdit.h"
#include "platform/TForm.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/ShowActive.h"

#include <QTest>

class X11Test : public QObject {
    Q_OBJECT

private slots:
    void editExitDoesNotFireWhenTheWindowLosesActivation() {
        TForm main(Application);
        main.SetClientSize(300, 200);
        TEdit a(&main);
        TEdit b(&main);
        b.move(0, 40);
        int exits = 0;
        a.OnExit = [&](TObject*) { ++exits; };
        QVERIFY(ShowActive(main));
        a.setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(a.hasFocus(), 20000);

        TForm other(Application);
        other.SetClientSize(200, 100);
        other.move(400, 300);
        QVERIFY(ShowActive(other));
        QTRY_VERIFY_WITH_TIMEOUT(!main.isActiveWindow(), 20000);
        QVERIFY(ShowActive(main));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), &a, 20000);
        QCOMPARE(exits, 0);

        QTest::keyClick(&a, Qt::Key_Tab);
        QCOMPARE(exits, 1);
    }

    void topAndLeftAreThoseOfTheOuterFrame() {
        TForm form(Application);
        form.SetClientSize(320, 200);
        form.SetBorderIcons(biSystemMenu | biMinimize);
        QVERIFY(ShowActive(form));
        form.SetLeft(120);
        form.SetTop(90);
        QTRY_COMPARE_WITH_TIMEOUT(form.frameGeometry().topLeft(), QPoint(120, 90), 20000);
        QCOMPARE(form.Left(), 120);
        QCOMPARE(form.Top(), 90);
        // The window manager draws a title bar above the client area.
        QVERIFY(form.geometry().top() > form.Top());
        QCOMPARE(form.size(), QSize(320, 200));
    }
};

TESSAREL_QTEST_MAIN(X11Test)
#include "X11Test.moc"
