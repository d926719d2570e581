#pragma once

#include <QGuiApplication>

#include <xcb/xcb.h>

// Claims the X11 system-tray selection, so that the desktop seems to offer a
// tray while it lives; Xvfb has none of its own.
class FakeTray
{
public:
    FakeTray()
    {
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11)
            return;
        m_connection = x11->connection();
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        const char name[] = "_NET_SYSTEM_TRAY_S0";
        xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, false, sizeof name - 1, name), nullptr);
        if (atom) {
            xcb_set_selection_owner(m_connection, m_window, atom->atom, XCB_CURRENT_TIME);
            free(atom);
        }
        xcb_flush(m_connection);
    }
    ~FakeTray()
    {
        if (!m_connection)
            return;
        xcb_destroy_window(m_connection, m_window);
        xcb_flush(m_connection);
    }
    FakeTray(const FakeTray &) = delete;
    FakeTray &operator=(const FakeTray &) = delete;

private:
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_window = 0;
};
