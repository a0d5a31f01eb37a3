#pragma once

#include <QTest>
#include <QWidget>

// Shows the window and waits until the window manager has made it the active one;
// a loaded machine's window manager can take seconds.
inline bool ShowActive(QWidget& window) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return false;
    }
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window, 20000);
}
