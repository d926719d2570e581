#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <memory>

class CheckRun;

// Ends a run: stop the timer, restore staged settings, failure and final
// screenshots, the report, then the run's ending. Only the first call acts.
void finish(const std::shared_ptr<CheckRun> &run, bool passed, const QString &error);
// The run passed exactly when the error is empty.
void finish(const std::shared_ptr<CheckRun> &run, const QString &error);

// The report as written: indented, keys in ascending order, whole numbers
// without a fraction.
QByteArray reportJson(const QJsonObject &report);

struct ReportWrite
{
    bool opened = false;
    bool committed = false;
};
// Through a save file: an earlier report is replaced only on a successful commit.
ReportWrite writeReport(const QString &path, const QJsonObject &report);

// The exit code of an ending; -1 for the ending that requests none.
int endingCode(const CheckRun &run, bool passed, const ReportWrite &write);

// Screenshots taken by finish, by check name.
struct FinishShots
{
    QString failure; // only when the run failed
    QString final; // every run
    bool finalOnlyWhenPassed = false;
};
FinishShots finishShotsFor(const QString &checkName);

// Grabs the window into the named file under the profile; false when it could
// not be saved (a finish ignores that, some steps fail on it).
bool saveShot(CheckRun &run, const QString &name);

// Grabs the window into "qt-<state>.png" under the profile and appends the
// record to `states`; false when the image could not be saved.
bool saveCaptureState(CheckRun &run, const QString &state, const QJsonObject &record, QJsonArray &states);
