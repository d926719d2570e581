#pragma once

#include "corestate.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

// A loopback catalogue origin that test runs put in place of the offline
// CurseForge catalogue file. It is honoured only in test mode and only for
// "http://127.0.0.1:<port>" or "http://[::1]:<port>", nothing more, so an
// inherited variable can never send downloads anywhere else.
namespace TestOrigin {

// The origin when the value has exactly that form; invalid otherwise.
QUrl parse(const QString &value);
// VYN_CURSEFORGE_TEST_ORIGIN as it applies to this core; invalid when it does not.
QUrl origin(const CoreState &state);

// Caps on what the origin may send.
constexpr qint64 DocumentCap = 8 * 1024 * 1024;
constexpr qint64 VersionCap = 64 * 1024;
constexpr qint64 BlobCap = 64 * 1024 * 1024;

// GET of a path below the origin, at most `cap` bytes, 10 s at most, no
// redirects. `done` runs once, later, with the body or an error text. The
// returned function aborts the request; after it `done` never runs.
using Done = std::function<void(const QByteArray &body, const QString &error)>;
std::function<void()> get(const QUrl &origin, const QString &path, qint64 cap, Done done);

} // namespace TestOrigin
