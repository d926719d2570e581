#include "settingschecks.h"

#include "checkhelpers.h"
#include "finditem.h"
#include "selfchecktable.h"
#include "synthinput.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <array>

using namespace Qt::StringLiterals;

namespace {
using namespace SettingsChecks;

const QString kBoundary = u"Uses the real main interface with authored long text; the catalogue's "
                          "own activation and the LAN dialog's status polling are suppressed; the importer scans an "
                          "owned empty directory; no provider transfer, account operation, clipboard use, "
                          "operating-system input or focus, and no owner data. Error surfaces are bounded at 124 px "
                          "in the catalogue and its project dialog and at 108 px everywhere else."_s;

struct Section
{
    const char *section;
    const char *surface;
    const char *property;
};

constexpr std::array<Section, 6> kSections = {{
    {"connection", "connection-error", "error"},
    {"storage", "storage-error", "error"},
    {"nvidia", "nvidia-error", "error"},
    {"ai", "ai-provider-error", "error"},
    {"discord", "discord-error", "error"},
    {"discord", "discord-image-error", "imageError"},
}};

bool openedAndStill(const QObject *dialog)
{
    return dialog && dialog->property("opened").toBool() && !dialog->property("presenting").toBool();
}

// The surface's bottom edge stays above the footer control's top edge.
bool aboveFooter(const QQuickItem *surface, const QQuickItem *footer)
{
    return surface && footer && sceneY(surface, surface->height()) <= sceneY(footer);
}

class ErrorSurfacesRun : public Run
{
public:
    int sectionIndex = 0;
    bool importErrorSet = false;
    bool sectionErrorSet = false;
    qreal scrolledTo = 0; // the surface's top in the section when it was scrolled to

    void step() override;
    QString deadlineMessage() const override { return phaseAppended(u"Error surface deadline at phase "_s, phase); }

private:
    QObject *store(const char *name) const { return objectOf(root, name); }
    QObject *section() const
    {
        QObject *loader = objectOf(objectOf(root, "settingsPage"), "currentLoader");
        return objectOf(loader, "item");
    }
    void stepDialogs();
    void stepSettings();
    void stepEditorAndLan();
    void stepGrid();
};

void ErrorSurfacesRun::stepDialogs()
{
    switch (phase) {
    case 0: {
        focusWindowLocally(window);
        // The page follows the view into activity; switched off again in the
        // same turn, its debounced search never goes out.
        if (!evaluate(u"catalogLoaded=true;catalog.active=false;catalog.visible=true;view='catalog'"_s))
            return;
        QObject *catalog = store("catalog");
        if (!catalog)
            return end(u"Catalog unavailable"_s);
        catalog->setProperty("error", longError());
        phase = 1;
        return;
    }
    case 1: {
        if (!errorRegion(u"catalog-error"_s, 124))
            return;
        saveShot(*this, u"catalog-error.png"_s);
        recordCheck(u"Catalog long error remains bounded with full-text copy affordance"_s);
        QObject *catalog = store("catalog");
        if (!catalog)
            return end(u"Catalog unavailable"_s);
        catalog->setProperty("project",
                             QVariantMap{{u"title"_s, u"Owned project"_s},
                                         {u"author"_s, QString()},
                                         {u"description"_s, QString()},
                                         {u"categories"_s, QVariantList()}});
        catalog->setProperty("projectKind", u"modpack"_s);
        QObject *content = object(u"catalog-project-content"_s);
        QObject *review = object(u"catalog-project-review"_s);
        if (!content || !review)
            return end(u"Project dialog unavailable"_s);
        content->setProperty("active", true);
        invokeFunction(review, "open");
        phase = 2;
        return;
    }
    case 2: {
        QObject *review = object(u"catalog-project-review"_s);
        if (!openedAndStill(review) || !errorRegion(u"catalog-project-error"_s, 124))
            return;
        QQuickItem *close = find(u"catalog-project-close"_s);
        const QQuickItem *empty = find(u"catalog-project-empty"_s);
        const QQuickItem *version = find(u"catalog-project-version"_s);
        if (!close || !empty || empty->isVisible() || !version || version->isVisible()
            || !aboveFooter(find(u"catalog-project-error"_s), close))
            return end(u"Project error overlaps footer or claims no compatible versions"_s);
        saveShot(*this, u"catalog-project-error.png"_s);
        recordCheck(u"Project long error preserves footer controls without claiming no compatible versions"_s);
        if (!clickItem(window, close))
            return end(u"Project close unavailable"_s);
        phase = 3;
        return;
    }
    case 3: {
        if (shown(object(u"catalog-project-review"_s)))
            return;
        root->setProperty("view", u"library"_s);
        if (!evaluate(u"ensureImportDialog()"_s))
            return;
        QObject *importer = store("importDialog");
        if (!importer)
            return end(u"Instance importer unavailable"_s);
        importer->setProperty("initialPath", profile + "/empty-import"_L1);
        invokeFunction(importer, "open");
        phase = 4;
        return;
    }
    case 4: {
        QObject *importer = store("importDialog");
        if (!openedAndStill(importer) || importer->property("scanning").toBool())
            return;
        // Only once the scan is over, so its empty result cannot replace the text.
        if (!importErrorSet) {
            importer->setProperty("error", longError());
            importErrorSet = true;
            return;
        }
        if (!errorRegion(u"instance-import-error"_s, 108))
            return;
        const QQuickItem *empty = find(u"instance-import-empty"_s);
        QQuickItem *close = find(u"instance-import-close"_s);
        if (!empty || empty->isVisible() || !close || !aboveFooter(find(u"instance-import-error"_s), close))
            return end(u"Import failure overlaps footer or claims an empty result"_s);
        saveShot(*this, u"instance-import-error.png"_s);
        recordCheck(u"Importer error is bounded above footer and replaces empty-result state"_s);
        if (!clickItem(window, close))
            return end(u"Importer close unavailable"_s);
        phase = 5;
        return;
    }
    case 5: {
        if (shown(store("importDialog")))
            return;
        if (!evaluate(u"ensurePackWorkshop()"_s))
            return;
        QObject *workshop = store("packWorkshop");
        if (!workshop)
            return end(u"Workshop unavailable"_s);
        workshop->setProperty("error", longError());
        invokeFunction(workshop, "open");
        phase = 6;
        return;
    }
    case 6: {
        QObject *workshop = store("packWorkshop");
        if (!openedAndStill(workshop) || !errorRegion(u"workshop-error"_s, 108))
            return;
        saveShot(*this, u"workshop-error.png"_s);
        recordCheck(u"Workshop long error remains bounded within the actual dialog"_s);
        invokeFunction(workshop, "close");
        phase = 7;
        return;
    }
    case 7:
        if (shown(store("packWorkshop")))
            return;
        if (root->property("view").toString() != "library"_L1)
            return end(u"Error dialogs did not return to library"_s);
        recordCheck(u"Closing error dialogs returns to the library"_s);
        root->setProperty("settingsSection", u"connection"_s);
        root->setProperty("view", u"settings"_s);
        phase = 20;
        return;
    default:
        return;
    }
}

void ErrorSurfacesRun::stepSettings()
{
    const Section &current = kSections[std::size_t(sectionIndex)];
    const QString surfaceName = QString::fromLatin1(current.surface);
    QObject *page = store("settingsPage");
    if (!page)
        return;
    if (phase == 20) {
        // No section may start live work of its own over the authored text.
        page->setProperty("active", false);
        QObject *holder = section();
        if (!holder || holder->property("busy").toBool() || holder->property("checking").toBool())
            return;
        if (!sectionErrorSet) {
            holder->setProperty(current.property, longError());
            sectionErrorSet = true;
            return;
        }
        QQuickItem *surface = find(surfaceName);
        if (!page->property("settled").toBool() || !surface || !surface->isVisible() || surface->height() <= 0)
            return;
        if (sectionIndex == 1) {
            for (const QString &name : {u"storage-total"_s, u"storage-usage-bar"_s, u"storage-breakdown"_s}) {
                const QQuickItem *row = find(name);
                if (!row || row->isVisible())
                    return end("Failed storage scan still claims loading or zero usage: "_L1 + name);
            }
        }
        QQuickItem *viewport = find(u"settings-content-scroll"_s);
        if (!viewport)
            return end(u"Settings viewport unavailable"_s);
        // The surface has just appeared: where it sits is known once the
        // section around it is laid out.
        polishTree(viewport);
        const qreal top = surface->mapToItem(viewport, QPointF(0, 0)).y();
        const qreal range = qMax<qreal>(0, viewport->property("contentHeight").toReal() - viewport->height());
        scrolledTo = viewport->property("contentY").toReal() + top;
        viewport->setProperty("contentY", qBound<qreal>(0, scrolledTo - 16, range));
        phase = 21;
        return;
    }
    // phase 21
    QQuickItem *surface = find(surfaceName);
    QQuickItem *viewport = find(u"settings-content-scroll"_s);
    if (!surface || !viewport || !errorRegion(surfaceName, 108))
        return;
    const qreal y = surface->mapToItem(viewport, QPointF(0, 0)).y();
    if (y < 0 || y + surface->height() > viewport->height() + 1 + 1e-9) {
        // The section moved the surface after it was scrolled to (a row
        // above it settled late): scrolled to again, not judged on the old place.
        if (qAbs(viewport->property("contentY").toReal() + y - scrolledTo) > 0.5) {
            phase = 20;
            return;
        }
        return end("Settings error clipped outside viewport: "_L1 + surfaceName);
    }
    saveShot(*this, surfaceName + ".png"_L1);
    recordCheck("Settings long error remains bounded and scrollable: "_L1 + surfaceName);
    if (QObject *holder = section())
        holder->setProperty(current.property, QString());
    ++sectionIndex;
    sectionErrorSet = false;
    if (sectionIndex < int(kSections.size())) {
        root->setProperty("settingsSection", QString::fromLatin1(kSections[std::size_t(sectionIndex)].section));
        phase = 20;
    } else {
        root->setProperty("view", u"library"_s);
        phase = 30;
    }
}

void ErrorSurfacesRun::stepEditorAndLan()
{
    switch (phase) {
    case 30: {
        if (!evaluate(u"ensureInstanceEditor()"_s))
            return;
        QObject *editor = store("instanceEditor");
        if (!editor)
            return end(u"Instance editor unavailable"_s);
        editor->setProperty("draft", root->property("current"));
        editor->setProperty("error", longError());
        invokeFunction(editor, "open");
        phase = 31;
        return;
    }
    case 31: {
        if (!openedAndStill(store("instanceEditor")) || !errorRegion(u"instance-editor-error"_s, 108))
            return;
        QQuickItem *cancel = find(u"instance-editor-cancel"_s);
        if (!cancel || !aboveFooter(find(u"instance-editor-error"_s), cancel))
            return end(u"Editor error overlaps footer"_s);
        saveShot(*this, u"instance-editor-error.png"_s);
        recordCheck(u"Instance editor long error preserves footer and cancellation"_s);
        if (!clickItem(window, cancel))
            return end(u"Editor cancel unavailable"_s);
        phase = 32;
        return;
    }
    case 32: {
        if (shown(store("instanceEditor")))
            return;
        if (!evaluate(u"ensureLanPlay()"_s))
            return;
        QObject *lan = store("lanPlay");
        if (!lan)
            return end(u"LAN dialog unavailable"_s);
        // Set first: the dialog then sends no status request of its own.
        lan->setProperty("polling", true);
        lan->setProperty("tab", u"guest"_s);
        lan->setProperty("error", longError());
        invokeFunction(lan, "open");
        phase = 33;
        return;
    }
    case 33: {
        QObject *lan = store("lanPlay");
        if (!openedAndStill(lan) || !lan->property("settled").toBool() || !errorRegion(u"lan-error"_s, 108))
            return;
        QQuickItem *scroll = find(u"lan-content-scroll"_s);
        auto *flickable = qobject_cast<QQuickItem *>(objectOf(scroll, "contentItem"));
        if (!scroll || !flickable)
            return end(u"LAN scroll viewport unavailable"_s);
        polishTree(flickable);
        flickable->setProperty("contentY", qMax<qreal>(0, flickable->property("contentHeight").toReal() - flickable->height()));
        phase = 34;
        return;
    }
    case 34: {
        QObject *lan = store("lanPlay");
        auto *flickable = qobject_cast<QQuickItem *>(objectOf(find(u"lan-content-scroll"_s), "contentItem"));
        QQuickItem *close = findItem(qobject_cast<QQuickItem *>(objectOf(lan, "contentItem")), u"dialog-close"_s);
        QQuickItem *error = find(u"lan-error"_s);
        if (!lan || !flickable || !close || !error)
            return end(u"LAN error or close control unavailable"_s);
        const qreal y = error->mapToItem(flickable, QPointF(0, 0)).y();
        if (y < 0 || y + error->height() > flickable->height() + 1 + 1e-9)
            return end(u"LAN error clipped outside viewport"_s);
        saveShot(*this, u"lan-error.png"_s);
        recordCheck(u"LAN long error remains bounded inside the scroll viewport with close available"_s);
        if (!clickItem(window, close))
            return end(u"LAN close unavailable"_s);
        phase = 35;
        return;
    }
    case 35:
        if (shown(store("lanPlay")))
            return;
        phase = 22;
        return;
    default:
        return;
    }
}

void ErrorSurfacesRun::stepGrid()
{
    QQuickItem *grid = find(u"library-grid"_s);
    if (!grid || grid->width() <= 0 || cardsInColumns(grid) <= 0)
        return;
    saveShot(*this, u"error-surfaces-return.png"_s);
    recordCheck(u"Library grid settles inside its restored viewport after settings return"_s);
    end(QString());
}

void ErrorSurfacesRun::step()
{
    if (!root || !window)
        return;
    if (!root->property("captureDone").toBool())
        return;
    if (phase <= 7)
        stepDialogs();
    else if (phase == 20 || phase == 21)
        stepSettings();
    else if (phase >= 30)
        stepEditorAndLan();
    else if (phase == 22)
        stepGrid();
}
} // namespace

void checkErrorSurfaces(const SelfCheckContext &context)
{
    auto run = std::make_shared<ErrorSurfacesRun>();
    StartOptions options;
    options.intervalMs = run->declare("checkErrorSurfaces"_L1);
    run->reportKeys = ReportPassed | ReportError | ReportPhase | ReportChecks | ReportBoundary;
    run->boundary = kBoundary;
    run->ending = Ending::C;
    start(run, context, options);
}
