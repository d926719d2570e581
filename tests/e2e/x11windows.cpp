#include "x11windows.h"

#ifdef VYN_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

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

bool isMapped(const Connection &connection, xcb_window_t window)
{
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(connection.handle, xcb_get_window_attributes(connection.handle, window), nullptr),
        &std::free);
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

} // namespace

namespace X11Windows {

bool available()
{
    return Connection().ok();
}

QList<Window> shownOf(qint64 pid)
{
    const Connection connection;
    if (!connection.ok())
        return {};
    const xcb_atom_t pidAtom = connection.atom("_NET_WM_PID");
    const xcb_atom_t nameAtom = connection.atom("_NET_WM_NAME");
    const xcb_atom_t utf8 = connection.atom("UTF8_STRING");
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(connection.handle, xcb_query_tree(connection.handle, connection.root()), nullptr), &std::free);
    if (!tree)
        return {};
    QList<Window> shown;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const QByteArray owner = connection.property(children[i], pidAtom, XCB_ATOM_CARDINAL, 1);
        if (owner.size() != 4 || qint64(*reinterpret_cast<const uint32_t *>(owner.constData())) != pid)
            continue;
        if (!isMapped(connection, children[i]))
            continue;
        shown.append({children[i], QString::fromUtf8(connection.property(children[i], nameAtom, utf8, 256))});
    }
    return shown;
}

bool close(quint32 id)
{
    const Connection connection;
    if (!connection.ok())
        return false;
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = id;
    event.type = connection.atom("WM_PROTOCOLS");
    event.data.data32[0] = connection.atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    const xcb_void_cookie_t sent =
        xcb_send_event_checked(connection.handle, 0, id, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    // Waiting for the server's word also makes sure it has taken the message
    // before this connection goes: one closed right away may lose it.
    xcb_generic_error_t *error = xcb_request_check(connection.handle, sent);
    std::free(error);
    return error == nullptr;
}

} // namespace X11Windows
#else
namespace X11Windows {

bool available()
{
    return false;
}

QList<Window> shownOf(qint64)
{
    return {};
}

bool close(quint32)
{
    return false;
}

} // namespace X11Windows
#endif
