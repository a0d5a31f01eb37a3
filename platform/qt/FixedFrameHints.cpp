/*
 * Writes the Motif window-manager hints property on an X11 window so that the manager offers
 * moving, plus closing and minimising as the border icons allow, but no resizing or maximising.
 * The atom is interned on Qt's own xcb connection, the five 32-bit values replace any earlier
 * property, and the connection is flushed so the manager sees them at once.
 */
#include "platform/qt/FixedFrameHints.h"

#include "platform/TForm.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdint>
#include <xcb/xcb.h>

namespace {

// The layout of _MOTIF_WM_HINTS (Motif's MwmUtil.h).
constexpr std::uint32_t kFunctionsGiven = 1u << 0;
constexpr std::uint32_t kDecorationsGiven = 1u << 1;
constexpr std::uint32_t kFunctionMove = 1u << 2;
constexpr std::uint32_t kFunctionMinimise = 1u << 3;
constexpr std::uint32_t kFunctionClose = 1u << 5;
constexpr std::uint32_t kDecorationBorder = 1u << 1;
constexpr std::uint32_t kDecorationTitle = 1u << 3;
constexpr std::uint32_t kDecorationMenu = 1u << 4;
constexpr std::uint32_t kDecorationMinimise = 1u << 5;

} // namespace

void WriteFixedFrameHints(QWidget& window, int icons) {
    // The offscreen platform answers for X11 too, without a connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !x11->connection()) {
        return;
    }
    xcb_connection_t* connection = x11->connection();
    static constexpr char kName[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr);
    if (!atom) {
        return;
    }
    std::uint32_t functions = kFunctionMove;
    std::uint32_t decorations = kDecorationBorder | kDecorationTitle;
    // Minimise is offered only together with the system menu: biMinimize alone adds nothing.
    if (icons & biSystemMenu) {
        functions |= kFunctionClose;
        decorations |= kDecorationMenu;
        if (icons & biMinimize) {
            functions |= kFunctionMinimise;
            decorations |= kDecorationMinimise;
        }
    }
    // Flags, functions and decorations, then the input mode and status fields left at zero.
    const std::uint32_t hints[5] = {kFunctionsGiven | kDecorationsGiven, functions, decorations, 0,
                                    0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.winId()), atom->atom, atom->atom, 32, 5,
                        hints);
    xcb_flush(connection);
    // The reply that xcb_intern_atom_reply returns is malloc'd for the caller to free.
    free(atom);
}
