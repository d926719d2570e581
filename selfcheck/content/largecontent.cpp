#include "largecontent.h"

#include "census.h"
#include "checkhelpers.h"
#include "contentchecks.h"
#include "contentrun.h"
#include "synthinput.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace LargeContent {

QString fixtureFileName(int index)
{
    return u"fixture-%1.jar"_s.arg(index, 4, 10, QChar(u'0'));
}

QString fixtureKey(int index)
{
    return "mod//"_L1 + fixtureFileName(index);
}

QVariantList fixtureFiles()
{
    QVariantList files;
    files.reserve(kFixtureFiles);
    for (int i = 0; i < kFixtureFiles; ++i) {
        files.append(QVariantMap{
            {u"kind"_s, u"mod"_s},
            {u"filename"_s, fixtureFileName(i)},
            {u"title"_s, u"Fixture %1"_s.arg(i)},
            {u"version"_s, u"1.0"_s},
            {u"enabled"_s, true},
            {u"size"_s, 1024},
        });
    }
    return files;
}

} // namespace LargeContent

namespace {
using namespace LargeContent;

const QString kBoundary = u"An authored in-memory model of 500 files in a real full-HD window; "
                          "native window selection and programmatic scrolling; no installed files, downloads, writes "
                          "or game launch."_s;
constexpr quint64 kSettleFrames = 3;
constexpr int kMaximumRows = 40;
constexpr int kInspectedRows = 6;

class LargeContentRun : public ContentRun
{
public:
    QJsonArray rows;
    QJsonArray controls;
    bool capture = false;
    bool inspect = false;

    void step() override;
    void addReportFields(QJsonObject &report) const override
    {
        report.insert(u"rows"_s, rows);
        report.insert(u"controls"_s, controls);
        report.insert(u"fixtureFiles"_s, kFixtureFiles);
    }

private:
    QQuickItem *find(const QString &name) const { return findByName(window, name); }
    QStringList selection() const { return plainProperty(root, "selection").toStringList(); }
    bool fill(QQuickItem *scroll);
    bool holdsFixture() const;
    QJsonObject census(QQuickItem *scroll) const;
    void recordControls();
    void act(QQuickItem *scroll, const QJsonObject &sample);
};

// Replaces the current instance's list once its snapshot has arrived.
bool LargeContentRun::fill(QQuickItem *scroll)
{
    const QVariantMap current = plainProperty(root, "current").toMap();
    if (current.isEmpty())
        return false;
    const QObject *launch = root->property("launch").value<QObject *>();
    const QVariantMap snapshots = launch ? plainProperty(launch, "fileSnapshots").toMap() : QVariantMap();
    if (!snapshots.contains(current.value(u"id"_s).toString()))
        return false;
    QJSEngine *engine = qjsEngine(root);
    if (!engine) {
        end(u"Large content store has no script engine"_s);
        return false;
    }
    root->setProperty("files", QVariant::fromValue(engine->toScriptValue(fixtureFiles())));
    root->setProperty("detail", true);
    root->setProperty("query", QString());
    scroll->setProperty("contentY", 0);
    return true;
}

// Whether the page still shows the fixture: on a profile with files of its
// own, a new snapshot of the instance, or a capture scene setting up the page,
// may have put the instance's own list back in its place.
bool LargeContentRun::holdsFixture() const
{
    return root->property("detail").toBool() && plainProperty(root, "files").toList().size() == kFixtureFiles;
}

QJsonObject LargeContentRun::census(QQuickItem *scroll) const
{
    const VisualCensus counted = countVisualItems(window->contentItem(), {{u"installed-file-row"_s, false}});
    return {
        {u"phase"_s, phase},
        {u"elapsedMs"_s, elapsed.elapsed()},
        {u"liveRows"_s, counted.matches.at(0)},
        {u"objects"_s, root->findChildren<QObject *>().size()},
        {u"visualItems"_s, counted.visualItems},
        {u"contentHeight"_s, scroll->property("contentHeight").toDouble()},
    };
}

// The switch and delete controls of the first rows, as they are drawn.
void LargeContentRun::recordControls()
{
    for (int row = 0; row < kInspectedRows; ++row) {
        QQuickItem *box = find("file-selection-"_L1 + fixtureFileName(row));
        QQuickItem *parent = box ? box->parentItem() : nullptr;
        if (!parent)
            continue;
        const QList<QQuickItem *> children = parent->childItems();
        for (QQuickItem *control : children) {
            const QString type = QString::fromLatin1(control->metaObject()->className());
            const QVariant glyph = control->property("glyph");
            if (!type.startsWith("Switch_"_L1) && glyph.toString() != "trash"_L1)
                continue;
            const QPointF corner = control->mapToScene(QPointF(0, 0));
            QJsonObject record{
                {u"phase"_s, phase},
                {u"row"_s, row},
                {u"type"_s, type},
                {u"glyph"_s, glyph.isValid() ? glyph.toString() : QString()},
                {u"visible"_s, control->isVisible()},
                {u"opacity"_s, effectiveOpacity(control)},
                {u"x"_s, corner.x()},
                {u"y"_s, corner.y()},
                {u"width"_s, control->width()},
                {u"height"_s, control->height()},
            };
            if (auto *indicator = control->property("indicator").value<QQuickItem *>()) {
                record.insert(u"indicatorWidth"_s, indicator->width());
                record.insert(u"indicatorHeight"_s, indicator->height());
                record.insert(u"indicatorVisible"_s, indicator->isVisible());
                record.insert(u"indicatorColor"_s, indicator->property("color").toString());
            }
            controls.append(record);
        }
    }
}

void LargeContentRun::step()
{
    if (!root || !window)
        return;
    if (root->property("settingsReady").toBool() != true || root->property("busy").toBool())
        return;
    QQuickItem *scroll = find(u"library-scroll"_s);
    if (!scroll)
        return;
    if (phase == 0) {
        if (fill(scroll))
            advance();
        return;
    }
    // The walk through the list starts over on the fixture laid again.
    if (!holdsFixture()) {
        if (fill(scroll)) {
            phase = 1;
            frames = 0;
        }
        return;
    }
    if (frames < kSettleFrames || root->property("pendingEntrances").toInt() > 0) {
        window->update();
        return;
    }
    const QJsonObject sample = census(scroll);
    rows.append(sample);
    if (capture && (phase == 1 || phase == 3 || phase == 6)) {
        if (inspect)
            recordControls();
        saveShot(*this, u"large-content-%1.png"_s.arg(phase));
    }
    act(scroll, sample);
}

void LargeContentRun::act(QQuickItem *scroll, const QJsonObject &sample)
{
    const QString lastKey = fixtureKey(kFixtureFiles - 1);
    const QString lastBox = "file-selection-"_L1 + fixtureFileName(kFixtureFiles - 1);
    const int liveRows = sample.value("liveRows"_L1).toInt();
    const qreal bottom = scroll->property("contentHeight").toReal() - scroll->height();
    switch (phase) {
    case 1:
        scroll->setProperty("contentY", bottom * 0.5);
        return advance();
    case 2:
        scroll->setProperty("contentY", bottom);
        return advance();
    case 3:
        if (!clickItem(window, find(lastBox)))
            return end(u"Last file selection not reachable"_s);
        if (!selection().contains(lastKey))
            return end(u"Last file selection not stored"_s);
        scroll->setProperty("contentY", 0);
        return advance();
    case 4:
        if (!selection().contains(lastKey))
            return end(u"Selection lost after scrolling"_s);
        if (liveRows < 1 || liveRows > kMaximumRows)
            return end(u"Offscreen file rows remain instantiated"_s);
        if (!clickItem(window, find(u"files-select-all"_s)) || selection().size() != kFixtureFiles)
            return end(u"Select all did not include offscreen files"_s);
        root->setProperty("query", u"Fixture 499"_s);
        return advance();
    case 5:
        if (liveRows != 1 || !find(lastBox))
            return end(u"Search did not find the offscreen file"_s);
        root->setProperty("query", QString());
        return advance();
    default:
        if (selection().size() != kFixtureFiles)
            return end(u"Selection lost after filtering"_s);
        if (liveRows == 0)
            return end(u"File rows were not found in the visual tree"_s);
        if (liveRows > kMaximumRows)
            return end(u"Offscreen file rows remain instantiated"_s);
        return end({});
    }
}
} // namespace

void checkLargeContent(const SelfCheckContext &context)
{
    auto run = std::make_shared<LargeContentRun>();
    run->name = u"checkLargeContent"_s;
    const int interval = run->declare(u"--audit-large-content");
    run->boundary = kBoundary;
    run->ending = Ending::D;
    run->reportKeys = ReportPassed | ReportError | ReportBoundary;
    run->deadlineText = u"Large content deadline"_s;
    const QStringList arguments = QCoreApplication::arguments();
    run->capture = arguments.contains(u"--capture-large-content"_s);
    run->inspect = run->capture && arguments.contains(u"--inspect-controls"_s);
    StartOptions options;
    options.intervalMs = interval;
    options.resize = true;
    options.frames = true;
    start(run, context, options);
}
