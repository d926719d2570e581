#include "catalogchecks.h"

#include "checkhelpers.h"
#include "finditem.h"
#include "profilefiles.h"
#include "synthinput.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>

using namespace Qt::StringLiterals;

namespace LiveProvider {
namespace {
constexpr auto kProjectId = "P7dR8mSH"_L1;
const QByteArray kSentinel = QByteArrayLiteral("Owned sentinel\n");

QString text(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1StringView(key)).toString();
}

bool sizeAccepted(const QJsonValue &value)
{
    if (!value.isDouble())
        return false;
    const double size = value.toDouble();
    return size == std::floor(size) && size >= 1 && size <= double(kSizeLimit);
}

QString instanceId(QObject *root)
{
    return plainProperty(root, "current").toMap().value(u"id"_s).toString();
}

// Every path built from the store's id or the fixture's file name goes
// through profileFile: one component each, inside the profile.
QString instanceFile(const QString &profile, const QString &id, const QStringList &rest)
{
    return profileFile(profile, QStringList{u"instances"_s, id, u"game"_s} + rest);
}
} // namespace

Fixture readFixture(const QString &profile, const QProcessEnvironment &env)
{
    Fixture fixture;
    if (!QDir::isAbsolutePath(profile) || !QFileInfo::exists(profile + "/.design-fixture"_L1)
        || env.contains(u"VYN_CURSEFORGE_TEST_ORIGIN"_s))
        return fixture;
    fixture.metadata = readSmallObject(profile + "/live-provider.json"_L1);
    const QJsonObject &data = fixture.metadata;
    const QString filename = text(data, "filename");
    fixture.valid = text(data, "projectId") == kProjectId && !text(data, "versionId").isEmpty() && !filename.isEmpty()
        && QFileInfo(filename).fileName() == filename && !filename.contains(u'\\') && text(data, "sha512").size() == 128
        && sizeAccepted(data.value("size"_L1));
    return fixture;
}

bool bytesMatch(const QByteArray &bytes, const QJsonObject &metadata)
{
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha512).toHex());
    return bytes.size() == metadata.value("size"_L1).toInteger(-1) && digest == text(metadata, "sha512");
}

void Run::addReportFields(QJsonObject &report) const
{
    report.insert(u"progressEvents"_s, progressEvents);
    report.insert(u"metadata"_s, metadata);
}

QString Run::boundaryText() const
{
    if (answers.servedOnlyBy(AnswerSources::Kind::Catalogue, {AnswerSources::Modrinth}))
        return boundary;
    return u"The run is an actual isolated interface-and-core use of the project versions and an "
           "install of the Fabric API, with native install and close input, a rendered progress "
           "event and a verified return to the installed file; %1, so no public provider transfer "
           "is claimed, and the metadata written before start-up describes that source's file; no "
           "seeded download cache, game, archive execution, owner profile, account, clipboard or "
           "operating-system input or focus is involved; the screenshots do not establish motion as "
           "perceived in the foreground."_s.arg(answers.clause());
}

void Run::onCoreEvent(const QString &name, const QVariant &payload)
{
    if (phase != 2 || name != "progress"_L1)
        return;
    ++progressEvents;
    if (progressCaptured)
        return;
    const QVariant stage = plainVariant(payload).toMap().value(u"stage"_s);
    if (stage.typeId() == QMetaType::QString && !stage.toString().isEmpty() && root->property("busy").toBool()) {
        saveShot(*this, u"live-provider-progress.png"_s);
        progressCaptured = true;
    }
}

void Run::openProject()
{
    // The fixture's texts reach the catalogue as values, never as script text.
    const QVariantMap project{
        {u"project_id"_s, text(metadata, "projectId")},    {u"title"_s, text(metadata, "title")}, {u"provider"_s, u"modrinth"_s},
        {u"description"_s, text(metadata, "description")}, {u"categories"_s, QVariantList{}},     {u"icon_url"_s, QString()},
    };
    QObject *catalogue = invokeFunction(root, "ensureCatalog").value.value<QObject *>();
    if (!catalogue)
        return end(u"Could not open actual provider project"_s);
    catalogue->setProperty("active", false);
    catalogue->setProperty("kind", u"mod"_s);
    if (!invokeFunction(catalogue, "openProject", {QVariant(project)}).called)
        return end(u"Could not open actual provider project"_s);
    phase = 1;
}

void Run::installAndClose(QObject *catalogue)
{
    if (catalogue->property("error").toString() != QString())
        return end("Public version metadata failed: "_L1 + catalogue->property("error").toString());
    const QString versionId = text(metadata, "versionId");
    bool listed = false;
    for (const QVariant &version : plainProperty(catalogue, "projectVersions").toList())
        listed = listed || version.toMap().value(u"id"_s).toString() == versionId;
    if (!listed)
        return end(u"Selected public version missing from real compatible metadata"_s);
    catalogue->setProperty("chosenVersion", versionId);

    const QString id = instanceId(root);
    const QString folder = instanceFile(profile, id, {u"config"_s});
    const QString marker = instanceFile(profile, id, {u"config"_s, u"live-preserve.txt"_s});
    if (folder.isEmpty() || marker.isEmpty() || !QDir().mkpath(folder) || !writeFileBytes(marker, kSentinel))
        return end(u"Could not create owned preservation marker"_s);

    if (!scrollAndClick(window, findByName(window, u"catalog-project-install"_s), 10))
        return end(u"Native public install action unavailable"_s);
    phase = 2;
    recordCheck(u"Actual compatible public version metadata and native project installation action"_s);
    if (!scrollAndClick(window, findByName(window, u"catalog-project-close"_s), 10))
        return end(u"Active project close unavailable"_s);
}

void Run::transferResult(QObject *catalogue, QObject *review)
{
    const QVariantMap installation = plainProperty(catalogue, "projectInstallation").toMap();
    const QString status = installation.value(u"status"_s).toString();
    if (status == "error"_L1)
        return end("Public transfer failed: "_L1 + installation.value(u"error"_s).toString());
    if (root->property("busy").toBool() || status != "done"_L1)
        return;
    if (progressEvents <= 0 || !progressCaptured)
        return end(u"Real transfer produced no native progress capture"_s);

    const QString id = installation.value(u"instanceId"_s).toString();
    const QString installed = instanceFile(profile, id, {u"mods"_s, text(metadata, "filename")});
    const QString marker = instanceFile(profile, id, {u"config"_s, u"live-preserve.txt"_s});
    QFile file(installed);
    const bool opened = !installed.isEmpty() && file.open(QIODevice::ReadOnly);
    QFile kept(marker);
    if (!opened || !bytesMatch(file.readAll(), metadata) || marker.isEmpty() || !kept.open(QIODevice::ReadOnly)
        || kept.readAll() != kSentinel)
        return end(u"Installed bytes or unrelated configuration differ"_s);
    if (!checks.contains(
            u"Public transfer progress is rendered and exact provider size/SHA512 installed without changing configuration"_s))
        recordCheck(
            u"Public transfer progress is rendered and exact provider size/SHA512 installed without changing configuration"_s);

    if (review && review->property("visible").toBool())
        return;
    if (!evaluateExpression(root, u"view='library';detail=true;content.fileKind='mod';reloadFiles()"_s))
        return end(u"Could not return to installed content"_s);
    phase = 3;
}

void Run::installedShown()
{
    const QString filename = text(metadata, "filename");
    bool listed = false;
    for (const QVariant &entry : plainProperty(root, "files").toList()) {
        const QVariantMap file = entry.toMap();
        listed = listed
            || (file.value(u"filename"_s).toString() == filename
                && file.value(u"projectId"_s).toString() == text(metadata, "projectId")
                && file.value(u"versionId"_s).toString() == text(metadata, "versionId"));
    }
    if (!listed)
        return;
    QQuickItem *row = findByName(window, u"installed-file-row"_s);
    if (!row || !row->isVisible() || root->property("pendingEntrances").toInt() > 0)
        return;
    for (QQuickItem *item = row; item; item = item->parentItem()) {
        if (item->opacity() < 0.999)
            return;
    }
    saveShot(*this, u"live-provider-installed.png"_s);
    recordCheck(u"Native installed-file return shows real provider project/version metadata after project close"_s);
    end(QString());
}

void Run::step()
{
    if (!root || !window || !root->property("captureDone").toBool())
        return;
    if (phase == 0)
        return openProject();
    QObject *catalogue = findByName(window, u"content-catalog"_s);
    if (!catalogue)
        return;
    QObject *review = findObject(root, window->contentItem(), u"catalog-project-review"_s);
    switch (phase) {
    case 1:
        if (catalogue->property("loadingVersions").toBool() || catalogue->property("checkingInstalled").toBool() || !review
            || !review->property("opened").toBool() || review->property("presenting").toBool())
            return;
        return installAndClose(catalogue);
    case 2:
        return transferResult(catalogue, review);
    case 3:
        return installedShown();
    default:
        return;
    }
}

} // namespace LiveProvider

void checkLiveProviderInput(const SelfCheckContext &context)
{
    const LiveProvider::Fixture fixture = LiveProvider::readFixture(context.profileDirectory,
                                                                    QProcessEnvironment::systemEnvironment());
    if (!fixture.valid) {
        exitLater(context.window ? static_cast<QObject *>(context.window) : context.root, 2);
        return;
    }
    auto run = std::make_shared<LiveProvider::Run>();
    run->name = u"checkLiveProviderInput"_s;
    run->metadata = fixture.metadata;
    int interval = 40;
    for (const SubCheckRow &row : subCheckRows()) {
        if (row.entry == "checkLiveProviderInput"_L1) {
            interval = row.timerMs;
            run->deadlineMs = qint64(row.deadlineS) * 1000;
            run->reportName = QString(row.report);
        }
    }
    run->ending = Ending::C;
    run->reportKeys = ReportPassed | ReportError | ReportPhase | ReportChecks | ReportBoundary;
    run->deadlineText = u"Live provider deadline at phase "_s;
    run->boundary = u"The run is an actual isolated interface-and-core use of the project versions and a "
                    "public Modrinth transfer of the Fabric API, with native install and close input, a "
                    "rendered progress event and a verified return to the installed file; the metadata was "
                    "fetched from the public provider before start-up; no proxied or mocked provider, seeded "
                    "download cache, game, archive execution, owner profile, account, clipboard or "
                    "operating-system input or focus is involved; the screenshots do not establish motion as "
                    "perceived in the foreground."_s;
    start(run, context, {.intervalMs = interval, .coreEvents = true, .observeCore = true});
}
