#pragma once

#include <QString>
#include <QStringList>

struct SelfCheckContext;

// Walks the route and dialog actions of the main window through its store,
// one at a time, and proves each surface is made on demand, shown, settled
// and released on close; writes "lazy-actions.json" and leaves the launcher
// running. Hands the run to the launcher feedback audit when the profile
// holds "feedback-fixture.json".
void checkLazySurfaces(const SelfCheckContext &context);

// The same walk over an action list of the caller's choosing.
void walkSurfaces(const SelfCheckContext &context, const QStringList &actions);

enum class SurfaceList { DialogReopen, Full, ClientFocus };

// The reopen fixture wins over the clients fixture and the owned pid; a pid
// of 0 is no owned client.
SurfaceList chooseSurfaceList(bool reopenFixture, bool clientsFixture, quint32 focusPid);

// The list's actions, less those whose surface is not built yet (each with
// the "close" that follows it).
QStringList surfaceActions(SurfaceList list);

// "pid" of "focus-fixture.json" read as a 64-bit integer and kept as 32-bit
// unsigned; 0 when the file or the key is missing or unreadable.
quint32 readFocusPid(const QString &profile);

// The failure of a settings scroll check, empty while `actual` is within 1 px.
QString scrollMismatch(const QString &action, double actual, double expected);
