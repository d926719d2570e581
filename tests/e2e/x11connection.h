#pragma once

// A connection to the display named by DISPLAY, for the end-to-end runs' own
// X requests. Only where the X headers are.

#ifdef VYN_HAVE_XCB
#include <xcb/xcb.h>

#include <QByteArray>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace X11 {

struct Connection
{
    Connection()
        : handle(xcb_connect(nullptr, &screen))
    {
    }
    ~Connection() { xcb_disconnect(handle); }
    bool ok() const { return !xcb_connection_has_error(handle); }

    xcb_window_t root() const
    {
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(handle));
        for (int i = 0; i < screen && screens.rem; ++i)
            xcb_screen_next(&screens);
        return screens.data->root;
    }

    xcb_atom_t atom(const char *name) const
    {
        const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(handle, 0, uint16_t(std::strlen(name)), name);
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(xcb_intern_atom_reply(handle, cookie, nullptr),
                                                                             &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    QByteArray property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type, uint32_t longs) const
    {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(handle, xcb_get_property(handle, 0, window, name, type, 0, longs), nullptr), &std::free);
        if (!reply)
            return {};
        return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                          xcb_get_property_value_length(reply.get()));
    }

    int screen = 0;
    xcb_connection_t *handle;
};

} // namespace X11
#endif
