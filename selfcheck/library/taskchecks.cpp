#include "taskchecks.h"

#include "checkhelpers.h"
#include "finditem.h"
#include "profilefiles.h"
#include "synthinput.h"

#include <QDir>
#include <QFileInfo>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace TaskChecks {

void CancelWatch::arm(const QStringList &pendingIds)
{
    m_pending = pendingIds;
    m_armed = true;
    m_cancelId = -1;
}

void CancelWatch::requested(int id, const QString &command)
{
    if (m_armed && m_cancelId < 0 && command == "cancel"_L1)
        m_cancelId = id;
}

CancelWatch::Answer CancelWatch::response(int id, const QString &error)
{
    if (!m_armed || m_acknowledged || m_cancelId < 0 || id != m_cancelId || m_pending.contains(QString::number(id)))
        return Answer::Ignored;
    if (!error.isEmpty())
        return Answer::Failed;
    m_acknowledged = true;
    return Answer::Acknowledged;
}

QQuickItem *TaskRun::item(const QString &name) const
{
    return window ? findItem(window->contentItem(), name) : nullptr;
}

QObject *TaskRun::object(const QString &name) const
{
    return findObject(root, window ? window->contentItem() : nullptr, name);
}

QVariant TaskRun::storeValue(const char *name) const
{
    return plainProperty(root, name);
}

QStringList TaskRun::pendingIds() const
{
    return storeValue("callbacks").toMap().keys();
}

QString TaskRun::evaluate(const QString &script) const
{
    QQmlContext *context = root ? qmlContext(root) : nullptr;
    if (!context)
        return u"No QML context"_s;
    QQmlExpression expression(context, root, script);
    expression.evaluate();
    return expression.hasError() ? expression.error().toString() : QString();
}

bool TaskRun::writeProfileFile(const QString &name, const QByteArray &bytes) const
{
    const QString path = profileFile(profile, name.split(u'/'));
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QByteArray TaskRun::profileBytes(const QString &relative) const
{
    const QString path = profileFile(profile, relative.split(u'/', Qt::SkipEmptyParts));
    return path.isEmpty() ? QByteArray() : readFileBytes(path);
}

bool TaskRun::profileFileExists(const QString &relative) const
{
    const QString path = profileFile(profile, relative.split(u'/', Qt::SkipEmptyParts));
    return !path.isEmpty() && QFileInfo(path).isFile();
}

void TaskRun::takeFocus() const
{
    if (window)
        focusWindowLocally(window);
}

QStringList instanceDirectories(const QString &profile)
{
    return QDir(profile + "/instances"_L1).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
}

int regularFileCount(const QString &folder)
{
    int count = 0;
    for (const QFileInfo &entry : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (entry.isFile() && !entry.isSymLink())
            ++count;
    }
    return count;
}

bool slotsInCells(QQuickWindow *window)
{
    QQuickItem *grid = window ? findItem(window->contentItem(), u"library-grid"_s) : nullptr;
    if (!grid)
        return false;
    const int columns = grid->property("columns").toInt();
    if (columns < 1)
        return false;
    const qreal columnSpacing = grid->property("columnSpacing").toReal();
    const qreal rowSpacing = grid->property("rowSpacing").toReal();
    for (QQuickItem *child : grid->childItems()) {
        if (!child->objectName().startsWith("instance-slot-"_L1))
            continue;
        const int n = child->property("ordinal").toInt();
        const qreal x = (child->width() + columnSpacing) * (n % columns);
        const qreal y = (child->height() + rowSpacing) * (n / columns);
        if (qAbs(child->x() - x) > 1 || qAbs(child->y() - y) > 1)
            return false;
    }
    return true;
}

qreal sceneBottom(const QQuickItem *item)
{
    return item->mapToScene(QPointF(0, item->height())).y();
}

void TaskRun::releaseOnCancel(CancelWatch &cancel, int id, const QString &error, QLatin1StringView failed,
                              const QString &releaseFailure)
{
    switch (cancel.response(id, error)) {
    case CancelWatch::Answer::Ignored:
        return;
    case CancelWatch::Answer::Failed:
        fail(failed + error);
        return;
    case CancelWatch::Answer::Acknowledged:
        if (!writeProfileFile(u"task-release-metadata"_s, "cancel acknowledged\n"))
            fail(releaseFailure);
        return;
    }
}

bool TaskRun::retryPastGuard(const QString &unguarded, const QString &guardedCheck, const QString &unavailable)
{
    QQuickItem *retry = item(u"task-retry"_s);
    root->setProperty("running", true);
    const bool guarded = retry && !retry->isEnabled();
    root->setProperty("running", false);
    if (!guarded) {
        fail(unguarded);
        return false;
    }
    recordCheck(guardedCheck);
    if (clickItem(window, retry))
        return true;
    fail(unavailable);
    return false;
}

} // namespace TaskChecks
