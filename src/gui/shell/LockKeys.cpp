#include "gui/shell/LockKeys.h"

#include <QGuiApplication>

#ifdef SONARK_HAVE_XCB
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>
#endif

std::optional<SLockKeys> ReadLockKeys()
{
#ifdef SONARK_HAVE_XCB
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return std::nullopt;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen) return std::nullopt;
    // The pointer query reports the keyboard's modifier state with the
    // locked modifiers: Lock is caps lock, Mod2 is num lock on X servers.
    const xcb_query_pointer_cookie_t cookie = xcb_query_pointer(connection, screen->root);
    std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> reply(
        xcb_query_pointer_reply(connection, cookie, nullptr), &std::free);
    if (!reply) return std::nullopt;
    return SLockKeys{(reply->mask & XCB_MOD_MASK_LOCK) != 0, (reply->mask & XCB_MOD_MASK_2) != 0};
#else
    return std::nullopt;
#endif
}
