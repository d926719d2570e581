#pragma once

#include "ownedrun.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QObject;
class QQuickItem;
class QQuickWindow;
struct SelfCheckContext;

// The download task checks the library input check hands over to.
void checkTaskLifecycleInput(const SelfCheckContext &context);
void checkQueueLifecycle(const SelfCheckContext &context);
void checkManualDownloadInput(const SelfCheckContext &context);

namespace TaskChecks {

// Which answer acknowledges the cancel a check's click sent: the answer to
// the first "cancel" requested once the watch is armed, and no other. The
// ids pending before the click never count, whatever they answer.
class CancelWatch
{
public:
    enum class Answer { Ignored, Acknowledged, Failed };

    // Just before the click: the ids pending in the store at that moment.
    void arm(const QStringList &pendingIds);
    void requested(int id, const QString &command);
    Answer response(int id, const QString &error);
    bool acknowledged() const { return m_acknowledged; }

private:
    QStringList m_pending;
    bool m_armed = false;
    int m_cancelId = -1;
    bool m_acknowledged = false;
};

// What the task checks share: the store, the window's items and the profile.
class TaskRun : public OwnedRun
{
public:
    QQuickItem *item(const QString &name) const; // below the window's content item
    QObject *object(const QString &name) const; // among the root's descendants
    QVariant storeValue(const char *name) const; // a plain variant
    QStringList pendingIds() const; // keys of the store's callbacks
    // Evaluates a fixed script in the store's context; the QML error text, or empty.
    QString evaluate(const QString &script) const;
    // A marker or fixture under the profile through a save file.
    bool writeProfileFile(const QString &name, const QByteArray &bytes) const;
    QByteArray profileBytes(const QString &relative) const;
    bool profileFileExists(const QString &relative) const;
    void shot(const QString &name) { saveShot(*this, name); }
    void takeFocus() const;
    // The watched cancel's own answer releases the held metadata; its error fails
    // the run with `failed` followed by the error text.
    // Proves "task-retry" is off while a game runs, records `guardedCheck`, then
    // clicks it; false (the run failed with one of the two texts) when it cannot.
    bool retryPastGuard(const QString &unguarded, const QString &guardedCheck, const QString &unavailable);
    void releaseOnCancel(CancelWatch &cancel, int id, const QString &error, QLatin1StringView failed,
                         const QString &releaseFailure);
};

// Sub-directory names of the profile's "instances", in directory order.
QStringList instanceDirectories(const QString &profile);
// Regular files directly in the folder; 0 when it does not exist.
int regularFileCount(const QString &folder);
// Every "instance-slot-" child of "library-grid" sits in its cell within 1 px.
bool slotsInCells(QQuickWindow *window);
// Bottom edge of the item in scene coordinates.
qreal sceneBottom(const QQuickItem *item);

} // namespace TaskChecks
