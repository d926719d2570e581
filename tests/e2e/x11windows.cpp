#include "x11windows.h"

#ifdef VYN_HAVE_XCB
#include "x11connection.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using X11::Connection;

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
    const xcb_void_cookie_t sent = xcb_send_event_checked(connection.handle, 0, id, XCB_EVENT_MASK_NO_EVENT,
                                                          reinterpret_cast<const char *>(&event));
    // Waiting for the server's word also makes sure it has taken the message
    // before this connection goes: one closed right away may lose it.
    xcb_generic_error_t *error = xcb_request_check(connection.handle, sent);
    std::free(error);
    return error == nullptr;
}

QImage grab(quint32 id)
{
    const Connection connection;
    if (!connection.ok())
        return {};
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(connection.handle, xcb_get_geometry(connection.handle, id), nullptr), &std::free);
    if (!geometry || geometry->depth != 24)
        return {};
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
        xcb_get_image_reply(
            connection.handle,
            xcb_get_image(connection.handle, XCB_IMAGE_FORMAT_Z_PIXMAP, id, 0, 0, geometry->width, geometry->height, ~0u), nullptr),
        &std::free);
    const int width = geometry->width;
    const int height = geometry->height;
    if (!image || xcb_get_image_data_length(image.get()) < width * height * 4)
        return {};
    // A 24-bit visual comes as 32 bits a pixel, blue first: the layout of RGB32.
    return QImage(xcb_get_image_data(image.get()), width, height, width * 4, QImage::Format_RGB32).copy();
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

QImage grab(quint32)
{
    return {};
}

} // namespace X11Windows
#endif
