#include "settingschecks.h"

#include "checkhelpers.h"
#include "checkreport.h"
#include "finditem.h"
#include "selfchecktable.h"

#include <QFont>
#include <QJSValue>
#include <QQuickItem>
#include <QQuickWindow>

#include <deque>

using namespace Qt::StringLiterals;

namespace SettingsChecks {

namespace {
// Pixel bounds hold at their value: 108 passes, 108 plus a hair does not.
constexpr qreal kSlack = 1e-9;
} // namespace

bool Run::evaluate(const QString &text)
{
    QString error;
    if (evaluateExpression(root, text, &error))
        return true;
    end(error);
    return false;
}

bool Run::errorRegion(const QString &objectName, qreal bound)
{
    switch (errorRegionOf(find(objectName), bound, longError())) {
    case Region::Passed:
        return true;
    case Region::Failed:
        end("Error is not bounded, scrollable and copyable: "_L1 + objectName);
        return false;
    case Region::Waiting:
        return false;
    }
    return false;
}

int Run::declare(QLatin1StringView entry)
{
    name = QString(entry);
    for (const SubCheckRow &row : subCheckRows()) {
        if (row.entry != entry)
            continue;
        reportName = QString(row.report);
        deadlineMs = qint64(row.deadlineS) * 1000;
        return row.timerMs;
    }
    return 50;
}

QQuickItem *Run::find(const QString &objectName) const
{
    return findByName(window, objectName);
}

QObject *Run::object(const QString &objectName) const
{
    return window ? findObject(root, window->contentItem(), objectName) : nullptr;
}

bool shown(const QObject *object)
{
    return object && object->property("visible").toBool();
}

bool focused(const QQuickItem *item)
{
    return item && item->hasActiveFocus();
}

QObject *objectOf(const QObject *object, const char *name)
{
    if (!object)
        return nullptr;
    const QVariant value = object->property(name);
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toQObject();
    return value.value<QObject *>();
}

qreal sceneY(const QQuickItem *item, qreal localY)
{
    return item->mapToScene(QPointF(0, localY)).y();
}

int cardsInColumns(const QQuickItem *grid)
{
    if (!grid)
        return -1;
    const int columns = grid->property("columns").toInt();
    if (columns <= 0)
        return -1;
    const qreal spacing = grid->property("columnSpacing").toReal();
    int cards = 0;
    for (const QQuickItem *card : grid->childItems()) {
        if (!card->objectName().startsWith("instance-slot-"_L1))
            continue;
        const int column = card->property("index").toInt() % columns;
        if (qAbs(card->x() - (card->width() + spacing) * column) > 0.5 + kSlack
            || card->x() + card->width() > grid->width() + 0.5 + kSlack)
            return -1;
        ++cards;
    }
    return cards;
}

QStringList languageCodes(const QVariantList &languages)
{
    QStringList codes;
    for (const QVariant &entry : languages) {
        const QString code = plainVariant(entry).toMap().value(u"id"_s).toString();
        if (code != "en"_L1)
            codes.append(code);
    }
    codes.append(u"en"_s);
    return codes;
}

bool languageRowReadable(const QQuickItem *name, const QQuickItem *badge, const QString &label)
{
    if (!name || !badge || name->property("text").toString() != label)
        return false;
    if (name->property("contentWidth").toReal() > name->width() + 1 + kSlack)
        return false;
    // A font set in points reports no pixel size (-1) and fails.
    return badge->property("font").value<QFont>().pixelSize() >= 14;
}

QString longError()
{
    return u"Cannot read the selected files. <Details> are preserved as plain text.\n"_s.repeated(80);
}

void polishTree(QQuickItem *top)
{
    std::deque<QQuickItem *> queue{top};
    while (!queue.empty()) {
        QQuickItem *item = queue.front();
        queue.pop_front();
        if (!item)
            continue;
        item->ensurePolished();
        const QList<QQuickItem *> children = item->childItems();
        queue.insert(queue.end(), children.cbegin(), children.cend());
    }
}

Region errorRegionOf(QQuickItem *surface, qreal bound, const QString &message)
{
    if (!surface || !surface->isVisible() || surface->height() <= 0)
        return Region::Waiting;
    // A surface that has just appeared lays its body out in the coming frame.
    polishTree(surface);
    const QQuickItem *scroll = findItem(surface, u"error-message-scroll"_s);
    const QQuickItem *copy = findItem(surface, u"error-copy"_s);
    // A body taller than its own box has not been laid out into it yet.
    if (scroll && scroll->height() > surface->height())
        return Region::Waiting;
    const bool passes = surface->height() <= bound + kSlack && surface->property("message").toString() == message && copy
        && copy->isVisible() && scroll && scroll->property("contentHeight").toReal() > scroll->height();
    if (!passes) {
        // What failed, for the run's log; the message itself stays fixed.
        qWarning().noquote() << "Error surface" << surface->objectName() << "height" << surface->height() << "bound" << bound
                             << "whole message" << (surface->property("message").toString() == message) << "copy"
                             << (copy && copy->isVisible()) << "scroll"
                             << (scroll ? scroll->property("contentHeight").toReal() : -1.0) << "over"
                             << (scroll ? scroll->height() : -1.0);
    }
    return passes ? Region::Passed : Region::Failed;
}

bool journalControlsHeld(const QQuickItem *error, const QQuickItem *refresh, const QQuickItem *folder)
{
    return error && error->isVisible() && error->height() <= 153 + kSlack && refresh && refresh->isEnabled() && folder
        && folder->isVisible();
}

bool anchoredNear(const QQuickItem *entry, qreal originX)
{
    return entry && qAbs(entry->mapToScene(QPointF(0, 0)).x() - originX) <= 48 + kSlack;
}

} // namespace SettingsChecks
