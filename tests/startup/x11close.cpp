#include "x11close.h"

#include <QDeadlineTimer>
#include <QThread>

#ifdef VYN_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {
xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

bool isShownWindowOf(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t pidAtom, qint64 pid)
{
    xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr);
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    if (!viewable)
        return false;
    xcb_get_property_reply_t *property = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    bool match = false;
    if (property && xcb_get_property_value_length(property) == 4) {
        const uint32_t value = *static_cast<const uint32_t *>(xcb_get_property_value(property));
        match = qint64(value) == pid;
    }
    std::free(property);
    return match;
}

int closeShownWindows(xcb_connection_t *connection, xcb_window_t root, qint64 pid)
{
    const xcb_atom_t pidAtom = internAtom(connection, "_NET_WM_PID");
    const xcb_atom_t protocols = internAtom(connection, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = internAtom(connection, "WM_DELETE_WINDOW");
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    if (!tree)
        return 0;
    int sent = 0;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        if (!isShownWindowOf(connection, children[i], pidAtom, pid))
            continue;
        xcb_client_message_event_t event;
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = children[i];
        event.type = protocols;
        event.data.data32[0] = deleteWindow;
        event.data.data32[1] = XCB_CURRENT_TIME;
        // Waiting for the server's word makes sure it has taken the message:
        // a connection closed right after sending may lose it.
        const xcb_void_cookie_t cookie = xcb_send_event_checked(connection, 0, children[i], XCB_EVENT_MASK_NO_EVENT,
                                                                reinterpret_cast<const char *>(&event));
        std::free(xcb_request_check(connection, cookie));
        ++sent;
    }
    std::free(tree);
    xcb_flush(connection);
    return sent;
}
} // namespace

bool canCloseWindows()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool connected = !xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    return connected;
}

bool closeWindowsOf(qint64 pid, int timeoutMs)
{
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;

    // One look at least, however short the time.
    QDeadlineTimer deadline(timeoutMs);
    bool sent = closeShownWindows(connection, root, pid) > 0;
    while (!sent && !deadline.hasExpired()) {
        QThread::msleep(100);
        sent = closeShownWindows(connection, root, pid) > 0;
    }
    xcb_disconnect(connection);
    return sent;
}
#else
bool canCloseWindows()
{
    return false;
}

bool closeWindowsOf(qint64, int)
{
    return false;
}
#endif
