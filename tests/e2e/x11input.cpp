#include "x11input.h"

#ifdef VYN_HAVE_XCB
#include "x11connection.h"

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <sys/uio.h>

#include <QThread>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using X11::Connection;

// The test extension's one request this needs, spoken without its client
// library: FakeInput (minor opcode 2) of the extension "XTEST".
xcb_extension_t testExtension = {"XTEST", 0};

struct FakeInputRequest
{
    uint8_t majorOpcode;
    uint8_t minorOpcode;
    uint16_t length;
    uint8_t type;
    uint8_t detail;
    uint8_t pad0[2];
    uint32_t time;
    xcb_window_t root;
    uint8_t pad1[8];
    int16_t rootX;
    int16_t rootY;
    uint8_t pad2[7];
    uint8_t deviceId;
};
static_assert(sizeof(FakeInputRequest) == 36);

constexpr uint8_t KeyPress = 2;
constexpr uint8_t KeyRelease = 3;
constexpr uint8_t ButtonPress = 4;
constexpr uint8_t ButtonRelease = 5;
constexpr uint8_t MotionNotify = 6;

bool fakeInput(const Connection &connection, uint8_t type, uint8_t detail, int x = 0, int y = 0)
{
    static const xcb_protocol_request_t request = {2, &testExtension, 2, 1};
    FakeInputRequest body;
    std::memset(&body, 0, sizeof body);
    body.type = type;
    body.detail = detail;
    body.root = type == MotionNotify ? connection.root() : XCB_NONE;
    body.rootX = int16_t(x);
    body.rootY = int16_t(y);
    struct iovec parts[4];
    parts[2].iov_base = &body;
    parts[2].iov_len = sizeof body;
    parts[3].iov_base = nullptr;
    parts[3].iov_len = 0;
    const unsigned int sequence = xcb_send_request(connection.handle, XCB_REQUEST_CHECKED, parts + 2, &request);
    xcb_generic_error_t *error = xcb_request_check(connection.handle, xcb_void_cookie_t{sequence});
    std::free(error);
    return error == nullptr;
}

} // namespace

namespace X11Input {

bool origin(quint32 id, int *x, int *y)
{
    const Connection connection;
    if (!connection.ok())
        return false;
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> reply(
        xcb_translate_coordinates_reply(connection.handle,
                                        xcb_translate_coordinates(connection.handle, id, connection.root(), 0, 0), nullptr),
        &std::free);
    if (!reply)
        return false;
    *x = reply->dst_x;
    *y = reply->dst_y;
    return true;
}

bool drag(int fromX, int fromY, int toX, int toY)
{
    const Connection connection;
    if (!connection.ok())
        return false;
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection.handle, &testExtension);
    if (!extension || !extension->present)
        return false;
    const auto pause = [] { QThread::msleep(25); };
    if (!fakeInput(connection, MotionNotify, 0, fromX, fromY))
        return false;
    pause();
    if (!fakeInput(connection, ButtonPress, 1))
        return false;
    pause();
    const int steps = 24;
    for (int i = 1; i <= steps; ++i) {
        if (!fakeInput(connection, MotionNotify, 0, fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps))
            return false;
        pause();
    }
    pause();
    return fakeInput(connection, ButtonRelease, 1);
}

bool click(int x, int y)
{
    const Connection connection;
    if (!connection.ok())
        return false;
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection.handle, &testExtension);
    if (!extension || !extension->present)
        return false;
    // The pointer arrives first, as a hand's would, so the button sees it hover.
    if (!fakeInput(connection, MotionNotify, 0, x, y))
        return false;
    QThread::msleep(100);
    if (!fakeInput(connection, ButtonPress, 1))
        return false;
    QThread::msleep(50);
    return fakeInput(connection, ButtonRelease, 1);
}

// The evdev key code of a character and whether it needs Shift; 0 when the
// character has no key here.
int keyCode(QChar c, bool *shift)
{
    static constexpr int letters[26] = {38, 56, 54, 40, 26, 41, 42, 43, 31, 44, 45, 46, 58,
                                        57, 32, 33, 24, 27, 39, 28, 30, 55, 25, 53, 29, 52};
    *shift = false;
    const char16_t u = c.unicode();
    if (u >= u'a' && u <= u'z')
        return letters[u - u'a'];
    if (u >= u'A' && u <= u'Z') {
        *shift = true;
        return letters[u - u'A'];
    }
    if (u >= u'1' && u <= u'9')
        return 10 + (u - u'1');
    switch (u) {
    case u'0':
        return 19;
    case u' ':
        return 65;
    case u'-':
        return 20;
    case u'.':
        return 60;
    case u'/':
        return 61;
    case u'\n':
        return 36;
    default:
        return 0;
    }
}

bool keys(const QList<int> &codes)
{
    const Connection connection;
    if (!connection.ok())
        return false;
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection.handle, &testExtension);
    if (!extension || !extension->present)
        return false;
    for (int code : codes) {
        if (!fakeInput(connection, KeyPress, uint8_t(code)))
            return false;
        QThread::msleep(30);
        if (!fakeInput(connection, KeyRelease, uint8_t(code)))
            return false;
        QThread::msleep(30);
    }
    return true;
}

bool type(const QString &text)
{
    constexpr int shiftKey = 50;
    QList<int> presses;
    for (const QChar c : text) {
        bool shift = false;
        const int code = keyCode(c, &shift);
        if (code == 0)
            return false;
        presses.append(shift ? -code : code);
    }
    const Connection connection;
    if (!connection.ok())
        return false;
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection.handle, &testExtension);
    if (!extension || !extension->present)
        return false;
    for (const int press : presses) {
        const uint8_t code = uint8_t(qAbs(press));
        if (press < 0 && !fakeInput(connection, KeyPress, shiftKey))
            return false;
        bool sent = fakeInput(connection, KeyPress, code);
        QThread::msleep(30);
        sent = sent && fakeInput(connection, KeyRelease, code);
        // Shift goes up even after a failed key, so no later input is shifted.
        if (press < 0)
            sent = fakeInput(connection, KeyRelease, shiftKey) && sent;
        if (!sent)
            return false;
        QThread::msleep(30);
    }
    return true;
}

} // namespace X11Input
#else
namespace X11Input {

bool origin(quint32, int *, int *)
{
    return false;
}

bool drag(int, int, int, int)
{
    return false;
}

bool click(int, int)
{
    return false;
}

bool keys(const QList<int> &)
{
    return false;
}

bool type(const QString &)
{
    return false;
}

} // namespace X11Input
#endif
