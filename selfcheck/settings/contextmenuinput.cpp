#include "settingschecks.h"

#include "checkhelpers.h"
#include "finditem.h"
#include "selfchecktable.h"
#include "synthinput.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace {
using namespace SettingsChecks;

const QString kBoundary = u"Uses the real main interface's instance and file menus, the settings "
                          "and file-details actions, the return by Escape and the retained query and instance; an "
                          "owned local JAR file; focus and input only inside the process; no operating-system "
                          "activation, clipboard, owner data or game."_s;

const QString kCard = "instance-slot-"_L1 + kFixtureId;
const QString kActions = "instance-actions-"_L1 + kFixtureId;
const QString kFileButton = u"file-details-open-sample.jar"_s;
const QString kOpenDetail = "query='';selectInstance(instances.find(function(row){return row.id==='"_L1 + kFixtureId
    + "'}));openDetail()"_L1;

QQuickItem *enclosingRow(QQuickItem *item)
{
    for (QQuickItem *up = item ? item->parentItem() : nullptr; up; up = up->parentItem()) {
        if (up->objectName() == "installed-file-row"_L1)
            return up;
    }
    return nullptr;
}

class ContextMenuRun : public Run
{
public:
    qreal originX = 0;
    qreal originY = 0;
    QPointer<QQuickItem> clickedRow;
    QPointer<QQuickItem> watched;
    QPointF watchedAt;

    void step() override;
    void addReportFields(QJsonObject &report) const override
    {
        const QQuickItem *focus = window ? window->activeFocusItem() : nullptr;
        report.insert(u"focus"_s, focus ? focus->objectName() : QString());
    }
    QString deadlineMessage() const override { return phaseAppended(u"Context menu deadline phase"_s, phase); }

private:
    QString query() const { return root->property("query").toString(); }
    void origin(QQuickItem *item, QPointF local)
    {
        const QPointF scene = item->mapToScene(local);
        originX = scene.x();
        originY = scene.y();
    }
    // The item sat at the same scene point on the tick before: a page still
    // sliding in would take the press and the release at different places.
    bool still(QQuickItem *item)
    {
        const QPointF at = item->mapToScene(QPointF(0, 0));
        const bool same = watched == item && qAbs(at.x() - watchedAt.x()) <= 0.5 && qAbs(at.y() - watchedAt.y()) <= 0.5;
        watched = item;
        watchedAt = at;
        return same;
    }
    bool menuOpened(const QString &name) const
    {
        const QObject *menu = object(name);
        return menu && menu->property("opened").toBool();
    }
    void stepInstance(QQuickItem *card);
    void stepFile();
    void stepKeyboard();
};

void ContextMenuRun::stepInstance(QQuickItem *card)
{
    switch (phase) {
    case 1:
        if (!card || !card->isVisible())
            return;
        scrollIntoView(card, 190);
        if (!still(card))
            return;
        origin(card, QPointF(card->width() / 2, card->height() / 2));
        if (!clickItem(window, card, Qt::RightButton))
            return end(u"Instance right click unavailable"_s);
        phase = 2;
        return;
    case 2: {
        if (!menuOpened(u"instance-menu"_s))
            return;
        QQuickItem *settings = find(u"instance-menu-settings"_s);
        if (!anchoredNear(settings, originX))
            return end(u"Instance menu is detached from click origin"_s);
        saveShot(*this, u"instance-context.png"_s);
        if (!clickItem(window, settings))
            return end(u"Instance menu settings unavailable"_s);
        recordCheck(u"Actual instance right-click menu opens settings"_s);
        phase = 3;
        return;
    }
    case 3: {
        QObject *editor = objectOf(root, "instanceEditor");
        if (!editor || !editor->property("opened").toBool() || editor->property("presenting").toBool())
            return;
        if (plainProperty(editor, "draft").toMap().value(u"id"_s).toString() != kFixtureId)
            return end(u"Instance menu changed target"_s);
        pressEscape(window);
        phase = 4;
        return;
    }
    case 4:
        if (shown(objectOf(root, "instanceEditor")))
            return;
        if (root->property("detail").toBool() || query() != "Weekend"_L1)
            return end(u"Settings return lost library context"_s);
        if (!focused(card))
            return end(u"Settings return lost originating instance focus"_s);
        recordCheck(u"Settings Escape restores clicked instance and retained library query"_s);
        if (!evaluate(kOpenDetail))
            return;
        phase = 5;
        return;
    default:
        return;
    }
}

void ContextMenuRun::stepFile()
{
    switch (phase) {
    case 5: {
        QQuickItem *button = find(kFileButton);
        // A row still entering slides up under the pointer: the release of a
        // click near its lower edge would land outside it.
        if (!button || root->property("pendingEntrances").toInt() > 0)
            return;
        root->setProperty("query", u"sample"_s);
        scrollIntoView(button, 190);
        if (!still(button))
            return;
        button->forceActiveFocus();
        QQuickItem *row = enclosingRow(button);
        if (!row)
            return end(u"File row right click unavailable"_s);
        const QPointF point(8, row->height() - 3);
        origin(row, point);
        if (!clickItem(window, row, Qt::RightButton, point))
            return end(u"File row right click unavailable"_s);
        clickedRow = row;
        phase = 6;
        return;
    }
    case 6: {
        if (!menuOpened(u"installed-file-menu"_s)) {
            // The file list's own reload answered after the click and made
            // the row anew, taking its menu along: the new row is clicked.
            if (!clickedRow || enclosingRow(find(kFileButton)) != clickedRow)
                phase = 5;
            return;
        }
        QQuickItem *details = find(u"file-menu-details"_s);
        if (!anchoredNear(details, originX))
            return end(u"File menu is detached from click origin"_s);
        saveShot(*this, u"file-context.png"_s);
        if (!clickItem(window, details))
            return end(u"Native file menu details unavailable"_s);
        recordCheck(u"Actual file right-click menu opens local metadata"_s);
        phase = 7;
        return;
    }
    case 7: {
        QObject *dialog = object(u"file-details-dialog"_s);
        if (!dialog || !dialog->property("opened").toBool() || dialog->property("presenting").toBool())
            return;
        if (plainProperty(dialog, "file").toMap().value(u"filename"_s).toString() != "sample.jar"_L1)
            return end(u"Context action lost file target"_s);
        pressEscape(window);
        phase = 8;
        return;
    }
    case 8:
        if (shown(object(u"file-details-dialog"_s)))
            return;
        if (!focused(find(kFileButton)))
            return end(u"File context return lost origin focus"_s);
        if (!root->property("detail").toBool() || query() != "sample"_L1)
            return end(u"File context return lost query or detail view"_s);
        saveShot(*this, u"file-context-return.png"_s);
        recordCheck(u"File details Escape preserves originating row, query and detail context"_s);
        root->setProperty("detail", false);
        root->setProperty("query", u"Weekend"_s);
        phase = 9;
        return;
    default:
        return;
    }
}

void ContextMenuRun::stepKeyboard()
{
    QQuickItem *button = find(kActions);
    switch (phase) {
    case 9:
        if (!button || !button->isVisible())
            return;
        scrollIntoView(button, 190);
        if (!still(button))
            return;
        button->forceActiveFocus();
        origin(button, QPointF(0, button->height()));
        tapKey(window, Qt::Key_Space);
        phase = 10;
        return;
    case 10:
        if (!menuOpened(u"instance-menu"_s))
            return;
        if (!anchoredNear(find(u"instance-menu-settings"_s), originX))
            return end(u"Keyboard menu is detached from its action button"_s);
        saveShot(*this, u"keyboard-context.png"_s);
        recordCheck(u"Keyboard action menu anchors to its button without moving OS cursor"_s);
        pressEscape(window);
        phase = 11;
        return;
    case 11:
        if (shown(object(u"instance-menu"_s)))
            return;
        if (!focused(button) || query() != "Weekend"_L1)
            return end(u"Keyboard menu return lost button focus or search"_s);
        saveShot(*this, u"keyboard-context-return.png"_s);
        recordCheck(u"Keyboard menu Escape returns to the originating action and retained search"_s);
        end(QString());
        return;
    default:
        return;
    }
}

void ContextMenuRun::step()
{
    if (!root || !window)
        return;
    if (!root->property("captureDone").toBool())
        return;
    if (phase == 0) {
        focusWindowLocally(window);
        root->setProperty("query", u"Weekend"_s);
        phase = 1;
        return;
    }
    QQuickItem *card = find(kCard);
    if (phase <= 4)
        stepInstance(card);
    else if (phase <= 8)
        stepFile();
    else
        stepKeyboard();
}
} // namespace

void checkContextMenuInput(const SelfCheckContext &context)
{
    auto run = std::make_shared<ContextMenuRun>();
    StartOptions options;
    options.intervalMs = run->declare("checkContextMenuInput"_L1);
    run->reportKeys = ReportPassed | ReportError | ReportPhase | ReportChecks | ReportBoundary;
    run->boundary = kBoundary;
    run->ending = Ending::C;
    start(run, context, options);
}
