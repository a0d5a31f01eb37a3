// What needs a real X server and a window manager: activation of windows and the
// outer frame's place.
#include "platform/TEdit.h"
#include "platform/TForm.h"
#include "platform/qt/Native.h"
#include "tests/support/UserInput.h"
#include "tests/support/qt/QtTestMain.h"

#include <QTest>

class X11Test : public QObject {
    Q_OBJECT

private slots:
    // Focus leaving the application window, and returning to it, must not count as leaving the
    // edit. Only a Tab inside the form fires OnExit.
    void editExitDoesNotFireWhenTheWindowLosesActivation() {
        TForm main(Application);
        main.SetClientSize(300, 200);
        TEdit a(&main);
        TEdit b(&main);
        b.SetBounds(0, 40, 100, 22);
        int exits = 0;
        a.OnExit = [&](TObject*) { ++exits; };
        QVERIFY(user::ShowActive(main));
        a.SetFocus();
        QVERIFY(user::WaitFor([&] { return user::Focused() == &a; }));

        TForm other(Application);
        other.SetClientSize(200, 100);
        other.SetLeft(400);
        other.SetTop(300);
        QVERIFY(user::ShowActive(other));
        // Waits until the main window has really lost activation. Otherwise reactivating it would
        // test nothing.
        QVERIFY(user::WaitFor([&] { return !NativeWidget(main).isActiveWindow(); }));
        QVERIFY(user::ShowActive(main));
        QVERIFY(user::WaitFor([&] { return user::Focused() == &a; }));
        QCOMPARE(exits, 0);

        user::Press(user::Key::Tab);
        QCOMPARE(exits, 1);
    }

    // Left and Top place the window manager's outer frame. Width and Height stay those of the
    // client area.
    void topAndLeftAreThoseOfTheOuterFrame() {
        TForm form(Application);
        form.SetClientSize(320, 200);
        form.SetBorderIcons(biSystemMenu | biMinimize);
        QVERIFY(user::ShowActive(form));
        form.SetLeft(120);
        form.SetTop(90);
        QVERIFY(user::WaitFor(
            [&] { return NativeWidget(form).frameGeometry().topLeft() == QPoint(120, 90); }));
        QCOMPARE(form.Left(), 120);
        QCOMPARE(form.Top(), 90);
        // The window manager draws a title bar above the client area.
        QVERIFY(NativeWidget(form).geometry().top() > form.Top());
        QCOMPARE(form.Width(), 320);
        QCOMPARE(form.Height(), 200);
    }
};

TESSAREL_QTEST_MAIN(X11Test)
#include "X11Test.moc"
