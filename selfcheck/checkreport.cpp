#include "checkreport.h"

#include "checkframe.h"
#include "profilefiles.h"

#include <QCoreApplication>
#include <QDebug>
#include <QImage>
#include <QJsonDocument>
#include <QQuickWindow>
#include <QSaveFile>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace {
struct ShotRow
{
    QLatin1StringView check;
    QLatin1StringView failure;
    QLatin1StringView final;
    bool finalOnlyWhenPassed;
};

constexpr ShotRow kShots[] = {
    {"DesignWorkflows"_L1, "design-workflows-failure.png"_L1, {}, false},
    {"checkThemeControlsInput"_L1, "theme-controls-failure.png"_L1, {}, false},
    {"checkComparisonInput"_L1, "comparison-input-failure.png"_L1, {}, false},
    {"checkCustomIconPicker"_L1, "custom-icon-failure.png"_L1, {}, false},
    {"checkIconPicker"_L1, "icon-picker-failure.png"_L1, {}, false},
    {"checkSettingsInput"_L1, "input-failure.png"_L1, {}, false},
    {"checkLibraryInput"_L1, "library-input-failure.png"_L1, {}, false},
    {"checkLibraryToolbarInput"_L1, "toolbar-failure.png"_L1, {}, false},
    {"checkContextMenuInput"_L1, "context-menu-failure.png"_L1, {}, false},
    {"checkErrorSurfaces"_L1, "error-surfaces-failure.png"_L1, {}, false},
    {"checkLiveProviderInput"_L1, "live-provider-failure.png"_L1, {}, false},
    {"checkQueueLifecycle"_L1, "queue-lifecycle-failure.png"_L1, {}, false},
    {"checkJournalInput"_L1, "journal-input-failure.png"_L1, {}, false},
    {"checkManualDownloadInput"_L1, "manual-failure.png"_L1, {}, false},
    {"checkTaskLifecycleInput"_L1, "task-lifecycle-failure.png"_L1, {}, false},
    {"checkLanguageInput"_L1, "language-input-failure.png"_L1, {}, false},
    {"checkDnaWorkspace"_L1, "dna-failure.png"_L1, {}, false},
    {"checkResultPresence"_L1, "failure.png"_L1, {}, false},
    {"checkTaskMotion"_L1, "motion-failure.png"_L1, {}, false},
    {"checkVersionSources"_L1, {}, "version-sources-final.png"_L1, false},
    {"checkLauncherFeedback"_L1, {}, "feedback-final.png"_L1, false},
    {"checkLibraryInteraction"_L1, {}, "library-interaction-final.png"_L1, true},
};

void requestExit(CheckRun &run, int code)
{
    QObject *context = run.window ? static_cast<QObject *>(run.window) : run.root.data();
    QList<QObject *> waited;
    for (QObject *object : {run.exitAfter.data(), run.deleteBeforeExit.data()}) {
        if (object)
            waited.append(object);
    }
    if (!waited.isEmpty()) {
        // Deleted from the event loop, never inside the slot that finished:
        // their transitions and late answers may still be running. The
        // process leaves only once every one of them has gone.
        auto left = std::make_shared<int>(int(waited.size()));
        for (QObject *object : std::as_const(waited)) {
            QObject::connect(object, &QObject::destroyed, QCoreApplication::instance(), [left, code]() {
                if (--*left == 0)
                    QCoreApplication::exit(code);
            });
            object->deleteLater();
        }
        return;
    }
    // Inside the entry the loop is not running yet: an exit now would be lost.
    if (run.wiring)
        exitLater(context, code);
    else
        QCoreApplication::exit(code);
}
} // namespace

bool saveShot(CheckRun &run, const QString &name)
{
    if (!run.window || name.isEmpty())
        return false;
    const QString path = profileFile(run.profile, {name});
    return !path.isEmpty() && run.window->grabWindow().save(path);
}

FinishShots finishShotsFor(const QString &checkName)
{
    for (const ShotRow &row : kShots) {
        if (row.check == checkName)
            return {row.failure, row.final, row.finalOnlyWhenPassed};
    }
    return {};
}

QByteArray reportJson(const QJsonObject &report)
{
    return QJsonDocument(report).toJson(QJsonDocument::Indented);
}

ReportWrite writeReport(const QString &path, const QJsonObject &report)
{
    ReportWrite result;
    if (path.isEmpty())
        return result;
    QSaveFile file(path);
    result.opened = file.open(QIODevice::WriteOnly);
    if (!result.opened)
        return result;
    file.write(reportJson(report));
    result.committed = file.commit();
    return result;
}

int endingCode(const CheckRun &run, bool passed, const ReportWrite &write)
{
    if (run.ending == Ending::D)
        return -1;
    // Every exiting ending demands its committed report: a run whose report
    // is missing or stale exits 3, never 0.
    if (!write.opened || !write.committed)
        return 3;
    return passed ? 0 : 1;
}

void finish(const std::shared_ptr<CheckRun> &run, const QString &error)
{
    finish(run, error.isEmpty(), error);
}

void finish(const std::shared_ptr<CheckRun> &run, bool passed, const QString &error)
{
    if (run->finished)
        return;
    run->finished = true;
    if (run->timer)
        run->timer->stop();

    QString message = error;
    run->undoFixtures();
    if (!restoreStagedSettings(*run)) {
        message += run->restoreMessage;
        passed = false;
    }

    const FinishShots shots = finishShotsFor(run->name);
    if (!passed)
        saveShot(*run, shots.failure);
    if (!shots.finalOnlyWhenPassed || passed)
        saveShot(*run, shots.final);

    QJsonObject report;
    run->addReportFields(report);
    const unsigned keys = run->reportKeys;
    if (keys & ReportPassed)
        report.insert(u"passed"_s, passed);
    if (keys & ReportError)
        report.insert(u"error"_s, passed ? QString() : message);
    if (keys & ReportPhase)
        report.insert(u"phase"_s, run->phase);
    if (keys & ReportChecks)
        report.insert(u"checks"_s, run->checks);
    if (keys & ReportElapsed)
        report.insert(u"elapsedMs"_s, qint64(run->elapsed.elapsed()));
    if (keys & ReportBoundary)
        report.insert(u"boundary"_s, run->boundaryText());

    const QString path = run->reportPath.isEmpty() ? profileFile(run->profile, {run->reportName}) : run->reportPath;
    const ReportWrite write = writeReport(path, report);
    // A run that requests no exit has only the log to tell of a lost report.
    if (!write.committed)
        qWarning().noquote() << "Self-check report could not be written:" << (path.isEmpty() ? run->reportName : path);
    const int code = endingCode(*run, passed, write);
    if (code >= 0)
        requestExit(*run, code);
}

bool saveCaptureState(CheckRun &run, const QString &state, const QJsonObject &record, QJsonArray &states)
{
    if (!saveShot(run, "qt-"_L1 + state + ".png"_L1))
        return false;
    states.append(record);
    return true;
}
