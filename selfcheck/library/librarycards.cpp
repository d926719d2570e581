// The library variant: density and layout through the real choices, Alt+Down
// and a window pointer drag reordering through the core, each undone.

#include "libraryinput.h"

#include "checkhelpers.h"
#include "profilefiles.h"
#include "synthinput.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace LibraryInput {

namespace {
QString slotName(const QVariant &id)
{
    return "instance-slot-"_L1 + id.toString();
}

QString dragName(const QVariant &id)
{
    return "instance-drag-"_L1 + id.toString();
}

// Whether the notice holding the item has finished revealing itself.
bool noticeAtRest(QQuickItem *item)
{
    if (!item)
        return false;
    for (QQuickItem *node = item; node; node = node->parentItem()) {
        const QVariant reveal = node->property("reveal");
        if (reveal.isValid())
            return reveal.toReal() >= 1;
    }
    return true;
}
} // namespace

void State::stepCards()
{
    const QVariant firstId = instanceIds.value(0);
    const QVariant secondId = instanceIds.value(1);
    auto busy = [this]() { return store()->property("busy").toBool(); };
    auto overlayOpen = [this]() { return invokeFunction(store(), "overlayOpen").isTrue(); };
    auto setting = [this](const QString &key) { return plainProperty(store(), "settings").toMap().value(key).toString(); };
    auto menuOpen = [this](const QString &name) {
        QQuickItem *choice = find(name);
        return choice && choice->property("menuOpen").toBool();
    };

    switch (phase) {
    case 0: {
        instanceIds = readInstanceIds();
        if (instanceIds.size() != 12) {
            fail(u"Twelve authored instances required"_s);
            return;
        }
        takeFocus();
        QQuickItem *card = find(slotName(instanceIds.first()));
        if (!card)
            return;
        retainedCard = card;
        savedHeight = card->height();
        if (!scrollClickByName(window, u"library-density"_s)) {
            fail(u"Density input unavailable"_s);
            return;
        }
        phase = 1;
        return;
    }
    case 1:
    case 3:
        if (!menuOpen(phase == 1 ? u"library-density"_s : u"library-layout"_s))
            return;
        tap(Qt::Key_Down);
        tap(Qt::Key_Return);
        ++phase;
        return;
    case 2: {
        if (!libraryGridAligned(window, instanceIds) || overlayOpen() || setting(u"libraryDensity"_s) != "compact"_L1)
            return;
        QQuickItem *card = find(slotName(firstId));
        if (!retainedCard || card != retainedCard || !(savedHeight > card->height())) {
            fail(u"Density lost the retained card or failed to resize it"_s);
            return;
        }
        recordCheck(u"Native density choice compacts the existing card"_s);
        shot(u"library-compact-grid.png"_s);
        if (!scrollClickByName(window, u"library-layout"_s)) {
            fail(u"Layout input unavailable"_s);
            return;
        }
        phase = 3;
        return;
    }
    case 4: {
        if (!libraryGridAligned(window, instanceIds) || overlayOpen() || setting(u"libraryLayout"_s) != "list"_L1)
            return;
        QQuickItem *card = find(slotName(firstId));
        if (!retainedCard || card != retainedCard || card->width() < 1000 || card->height() > 100) {
            fail(u"List mode lost the card identity or row geometry"_s);
            return;
        }
        recordCheck(u"Native layout choice retains identity in a full-width compact list"_s);
        shot(u"library-compact-list.png"_s);
        card->forceActiveFocus();
        tap(Qt::Key_Down, Qt::AltModifier);
        phase = 5;
        return;
    }
    case 5:
        if (busy())
            return;
        if (readInstanceIds().value(0) != secondId) {
            fail(u"Alt+Down did not move the focused instance"_s);
            return;
        }
        // The notice grows into place; clicked while it moves, the release
        // lands beside the button and the undo never happens.
        if (!noticeAtRest(find(u"library-undo"_s)))
            return;
        if (scrollClickByName(window, u"library-undo"_s))
            phase = 6;
        return;
    case 6: {
        if (busy() || !libraryGridAligned(window, instanceIds))
            return;
        if (readInstanceIds() != instanceIds) {
            fail(u"Keyboard reorder undo lost the order"_s);
            return;
        }
        recordCheck(u"Alt+Down reorders the focused card and native undo restores it"_s);
        QQuickItem *area = find(dragName(firstId));
        QQuickItem *target = find(slotName(secondId));
        if (!area || !target) {
            fail(u"Drag endpoints unavailable"_s);
            return;
        }
        cardHolder = area->parentItem() ? area->parentItem()->parentItem() : nullptr;
        if (retainedCard)
            retainedCard->forceActiveFocus();
        dragStart = area->mapToScene(QPointF(140, area->height() / 2));
        dropPoint = target->mapToScene(QPointF(140, target->height() / 2));
        sendMouse(dragStart, Qt::NoButton, Qt::NoButton, QEvent::MouseMove);
        sendMouse(dragStart, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
        phase = 7;
        return;
    }
    case 7:
        sendMouse(dragStart + QPointF(0, 20), Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
        phase = 8;
        return;
    case 8:
        sendMouse(dropPoint, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
        phase = 9;
        return;
    case 9: {
        if (!retainedCard || !retainedCard->property("dragging").toBool()) {
            fail(u"The held pointer did not engage card dragging"_s);
            return;
        }
        QQuickItem *area = find(dragName(firstId));
        QQuickItem *graphic = area ? area->parentItem() : nullptr;
        if (!graphic) {
            fail(u"Held card graphic unavailable"_s);
            return;
        }
        const QRectF rect(graphic->mapToScene(QPointF(0, 0)), graphic->size());
        qInfo() << "QT_DRAG_GRAPHIC" << graphic->isVisible() << graphic->opacity() << rect << graphic->z() << "parent"
                << graphic->parentItem() << "pointer" << dropPoint;
        if (!graphic->isVisible() || graphic->opacity() <= 0 || !rect.contains(dropPoint)
            || graphic->parentItem() == cardHolder.data()) {
            fail(u"Held card graphic is not lifted above the list under its pointer"_s);
            return;
        }
        shot(u"library-drag-held.png"_s);
        sendMouse(dropPoint, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
        phase = 10;
        return;
    }
    case 10:
        if (busy())
            return;
        if (readInstanceIds().value(0) != secondId || !retainedCard || retainedCard->property("dragging").toBool()) {
            fail(u"Card drop did not commit the reordered list"_s);
            return;
        }
        if (!noticeAtRest(find(u"library-undo"_s)))
            return;
        if (scrollClickByName(window, u"library-undo"_s)) {
            recordCheck(u"Window pointer drag/drop commits the reordered instance list"_s);
            phase = 11;
        }
        return;
    case 11: {
        if (busy() || !libraryGridAligned(window, instanceIds))
            return;
        if (readInstanceIds() != instanceIds || !retainedCard || find(slotName(firstId)) != retainedCard) {
            fail(u"Drag undo lost order or card identity"_s);
            return;
        }
        QFile file(profileFile(profile, {u"settings.json"_s}));
        if (!file.open(QIODevice::ReadOnly)) {
            fail(u"Saved layout unreadable"_s);
            return;
        }
        const QJsonObject saved = QJsonDocument::fromJson(file.readAll()).object();
        if (saved.value("libraryLayout"_L1).toString() != "list"_L1 || saved.value("libraryDensity"_L1).toString() != "compact"_L1) {
            fail(u"Native layout choices did not persist"_s);
            return;
        }
        recordCheck(u"Drag undo restores the same card and both layout choices persist"_s);
        shot(u"library-input-return.png"_s);
        pass();
        return;
    }
    default:
        return;
    }
}

} // namespace LibraryInput
