#include "packchecks.h"

#include "checkhelpers.h"
#include "content/contentrun.h"
#include "synthinput.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace {
constexpr auto kRowPrefix = "dna-config-row-"_L1;

class DnaWorkspaceRun : public ContentRun
{
public:
    int initialFiles = 0;
    int configDelegates = 0;
    QString firstConfigPath;
    QString lastRowId;
    // Polish passes of the window, counted on the GUI thread; a phase looks
    // at the scene only after one that followed the action leading to it,
    // so that layouts and lazy views have caught up however loaded the
    // machine is.
    quint64 polished = 0;
    int markedPhase = 0;
    quint64 markedPolish = 0;

    void step() override;
    void addReportFields(QJsonObject &report) const override
    {
        report.insert(u"initialFiles"_s, initialFiles);
        report.insert(u"configDelegates"_s, configDelegates);
    }

private:
    // Nothing is kept across ticks: the dialog and its picker rebuild items,
    // so every item is looked up again where it is used.
    QQuickItem *item(const QString &name) const { return findByName(window, name); }
    QObject *dialog() const { return findObjectBelow(root, window, u"dna-dialog"_s); }
    QVariantList list(const char *property) const { return plainProperty(dialog(), property).toList(); }
    int count(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found ? found->property("count").toInt() : -1;
    }
    bool pickerSettled() const
    {
        QQuickItem *picker = item(u"dna-config-picker"_s);
        return picker && picker->property("settled").toBool();
    }
    int visibleFiles() const { return int(plainProperty(item(u"dna-config-picker"_s), "visibleFiles").toList().size()); }
    bool click(const QString &name) { return clickItem(window, item(name)); }
    // Clicks the field, gives it focus and types; false when it is missing or refused the click.
    bool typeInto(const QString &name, const QString &text)
    {
        // Guarded: the click delivers events, and the field may go with them.
        const QPointer<QQuickItem> field = item(name);
        if (!clickItem(window, field) || !field)
            return false;
        field->forceActiveFocus();
        typeKeys(window, text);
        return true;
    }
    bool clickSelectAll() { return scrollAndClick(window, item(u"dna-config-select-all"_s), 80); }

    void search();
    void tabs();
    void longError();
    void tree();
    void bottom();
};

void DnaWorkspaceRun::search()
{
    const int shown = count(u"dna-content-list"_s);
    if (phase == 1) {
        if (shown <= 0 || shown >= initialFiles)
            return end(u"DNA search did not filter real content"_s);
        saveShot(*this, u"dna-search.png"_s);
        clearKeys(window);
        phase = 2;
        return;
    }
    if (shown != initialFiles)
        return end(u"DNA search clear did not restore inventory"_s);
    if (!click(u"dna-kind-shader"_s))
        return end(u"DNA category unreachable"_s);
    phase = 3;
}

void DnaWorkspaceRun::tabs()
{
    QQuickItem *row = item(u"dna-content-tabs"_s);
    QQuickItem *shader = item(u"dna-kind-shader"_s);
    QQuickItem *indicator = item(u"dna-kind-indicator"_s);
    if (!row || !shader || !indicator || !row->property("settled").toBool())
        return;
    const qreal x = shader->mapToItem(row, QPointF(0, 0)).x();
    if (qAbs(x - indicator->x()) > 1 || qAbs(shader->width() - indicator->width()) > 1)
        return end(u"Category indicator does not match selected control"_s);
    if (count(u"dna-content-list"_s) != 0)
        return end(u"DNA shader category includes mods"_s);
    saveShot(*this, u"dna-empty-category.png"_s);
    if (!click(u"dna-kind-all"_s) || !click(u"dna-config-disclosure"_s))
        return end(u"DNA inventory/config switch unreachable"_s);
    phase = 4;
}

void DnaWorkspaceRun::longError()
{
    if (!pickerSettled())
        return;
    if (!list("selectedConfigs").isEmpty())
        return end(u"DNA deselect-all retained files"_s);
    QQuickItem *scroll = item(u"dna-error-scroll"_s);
    QQuickItem *link = item(u"dna-create-link"_s);
    QObject *shown = dialog();
    auto *content = shown ? shown->property("contentItem").value<QQuickItem *>() : nullptr;
    if (!scroll || !link || !content)
        return;
    if (scroll->height() > 80.1 || link->mapToItem(content, QPointF(0, 0)).y() + link->height() > content->height() + 1)
        return end(u"Long failure displaced primary action"_s);
    saveShot(*this, u"dna-error.png"_s);
    if (list("configs").size() < 500)
        return end(QString());
    shown->setProperty("error", QString());
    if (!click(u"dna-config-expand-all"_s))
        return end(u"Config expand-all unreachable"_s);
    phase = 7;
}

void DnaWorkspaceRun::tree()
{
    QQuickItem *configList = item(u"dna-config-list"_s);
    QObject *model = findObject(root, window->contentItem(), u"dna-config-model"_s);
    if (!configList || !model || configList->property("count").toInt() < 500)
        return;
    const QVariantList rows = plainProperty(model, "rows").toList();
    if (rows.isEmpty())
        return;
    for (const QVariant &row : rows) {
        const QVariantMap map = row.toMap();
        if (map.value(u"type"_s).toString() == "file"_L1) {
            firstConfigPath = map.value(u"file"_s).toMap().value(u"path"_s).toString();
            break;
        }
    }
    lastRowId = rows.last().toMap().value(u"id"_s).toString();
    configDelegates = countItemsNamed(configList, u"dna-config-row-");
    if (configDelegates < 1 || configDelegates > 80)
        return end(u"Config tree eagerly created its rows"_s);
    if (configList->width() < 500)
        return end(u"Config paths remain in the narrow side pane"_s);
    if (!click("dna-config-file-check-"_L1 + firstConfigPath))
        return end(u"First config selection unreachable"_s);
    // Looked up again: the click may have rebuilt the rows.
    if (!invokeFunction(item(u"dna-config-list"_s), "positionViewAtEnd").called)
        return end(u"Config scroll unavailable"_s);
    phase = 8;
}

void DnaWorkspaceRun::bottom()
{
    QQuickItem *configList = item(u"dna-config-list"_s);
    QQuickItem *last = item(kRowPrefix + lastRowId);
    if (!configList || !last)
        return;
    const qreal top = last->mapToItem(configList, QPointF(0, 0)).y();
    if (top < 0 || top + last->height() > configList->height() + 1)
        return end(u"Last config not reachable"_s);
    const QVariantList selected = list("selectedConfigs");
    if (selected.size() != 1 || selected.first().toString() != firstConfigPath)
        return end(u"Recycled config row lost selection"_s);
    saveShot(*this, u"dna-configs-bottom.png"_s);
    if (!click(u"dna-config-expand-all"_s))
        return end(u"Config collapse-all unreachable"_s);
    phase = 9;
}

void DnaWorkspaceRun::step()
{
    if (!root || !window)
        return end(u"DNA window missing"_s);
    // Guarded: input delivers events, and the dialog may go with them.
    const QPointer<QObject> found = dialog();
    if (!root->property("captureDone").toBool() || !found || !item(u"dna-content-list"_s) || found->property("presenting").toBool())
        return;
    if (phase != markedPhase) {
        markedPhase = phase;
        markedPolish = polished;
        window->update();
    }
    if (phase > 0 && polished == markedPolish)
        return;

    switch (phase) {
    case 0:
        initialFiles = count(u"dna-content-list"_s);
        if (initialFiles < 2 || list("configs").isEmpty())
            return;
        if (!typeInto(u"dna-content-search"_s, u"fabric"_s))
            return end(u"DNA search unreachable"_s);
        phase = 1;
        return;
    case 1:
    case 2:
        return search();
    case 3:
        return tabs();
    case 4: {
        QQuickItem *selectAll = item(u"dna-config-select-all"_s);
        if (!pickerSettled() || !selectAll || !selectAll->isVisible())
            return;
        if (!clickSelectAll())
            return end(u"DNA select-all configs unreachable"_s);
        phase = 5;
        return;
    }
    case 5:
        if (!pickerSettled())
            return;
        if (list("selectedConfigs").size() != list("configs").size())
            return end(u"DNA select-all omitted candidate files"_s);
        if (count(u"dna-content-list"_s) != initialFiles)
            return end(u"Config selection changed inventory"_s);
        saveShot(*this, u"dna-configs.png"_s);
        if (!clickSelectAll())
            return end(u"DNA deselect-all unreachable"_s);
        if (!found)
            return end(u"DNA dialog closed"_s);
        found->setProperty("error", u"Read failure\n"_s.repeated(30));
        phase = 6;
        return;
    case 6:
        return longError();
    case 7:
        return tree();
    case 8:
        return bottom();
    case 9: {
        const int rows = count(u"dna-config-list"_s);
        if (rows < 0 || rows > 499)
            return end(u"Config collapse retained file rows"_s);
        if (list("selectedConfigs").size() != 1)
            return end(u"Collapsing config groups changed selection"_s);
        saveShot(*this, u"dna-configs-collapsed.png"_s);
        if (!typeInto(u"dna-config-search"_s, lastRowId.mid(5)))
            return end(u"Config search unreachable"_s);
        phase = 10;
        return;
    }
    case 10:
        if (!item(u"dna-config-picker"_s))
            return;
        if (visibleFiles() != 1)
            return end(u"Config path search did not isolate the last file"_s);
        if (list("selectedConfigs").size() != 1)
            return end(u"Config filtering changed hidden selection"_s);
        if (!clickSelectAll())
            return end(u"Filtered config selection unreachable"_s);
        phase = 11;
        return;
    case 11: {
        if (list("selectedConfigs").size() != 2)
            return end(u"Filtered selection replaced hidden files"_s);
        saveShot(*this, u"dna-configs-filtered.png"_s);
        // Found again: the picker may have rebuilt the field since it was typed into.
        QQuickItem *field = item(u"dna-config-search"_s);
        if (!field)
            return end(u"Config search unreachable"_s);
        field->forceActiveFocus();
        clearKeys(window);
        phase = 12;
        return;
    }
    case 12:
        if (!item(u"dna-config-picker"_s))
            return;
        if (visibleFiles() != list("configs").size() || list("selectedConfigs").size() != 2)
            return end(u"Clearing config search lost inventory or selections"_s);
        return end(QString());
    default:
        return;
    }
}
} // namespace

void checkDnaWorkspace(const SelfCheckContext &context)
{
    auto run = std::make_shared<DnaWorkspaceRun>();
    run->name = u"checkDnaWorkspace"_s;
    const int interval = run->declare(u"--check-dna-workspace");
    run->ending = Ending::B;
    run->reportKeys = ReportPassed | ReportError | ReportPhase | ReportElapsed | ReportBoundary;
    run->deadlineText = u"DNA workspace deadline"_s;
    run->boundary = u"Native key and pointer events of Qt on an isolated copy of real mod metadata and "
                    "authored safe configuration files; no DNA publication or import, no provider or "
                    "account credentials and no operating-system input."_s;
    start(run, context, {.intervalMs = interval});
    if (run->window) {
        // Emitted on the GUI thread once the items are polished, before each sync.
        QObject::connect(run->window, &QQuickWindow::afterAnimating, run->window, [run]() { ++run->polished; });
    }
}
