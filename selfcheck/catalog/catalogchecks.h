#pragma once

#include "content/contentrun.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointF>
#include <QPointer>
#include <QProcessEnvironment>
#include <QString>
#include <QVariant>
#include <QVariantList>

class QQuickItem;
struct SelfCheckContext;

// Checks of the content catalogue, its queue and the task dock. Each wires
// its run on the event loop and returns at once.

// A provider project installed through the catalogue and the real core
// (a sub-check of --check-library-input).
void checkLiveProviderInput(const SelfCheckContext &context);
// The task dock's press and collapse motion at one fixed point.
void checkTaskMotion(const SelfCheckContext &context);
// Query, scroll, cached results and queue across hiding the catalogue.
void checkCatalogCache(const SelfCheckContext &context);
// Identity and disclosure of the catalogue's queue rows.
void checkCatalogQueue(const SelfCheckContext &context);

namespace LiveProvider {

constexpr qint64 kSizeLimit = 4194304;

// The fixture as the entry reads it; `valid` is false when any entry
// condition fails (the process then ends with 2 and writes no report).
struct Fixture
{
    bool valid = false;
    QJsonObject metadata;
};
Fixture readFixture(const QString &profile, const QProcessEnvironment &env);

// The bytes match the fixture exactly: size and lowercase hexadecimal SHA-512.
bool bytesMatch(const QByteArray &bytes, const QJsonObject &metadata);

class Run : public ContentRun
{
public:
    QJsonObject metadata;
    int progressEvents = 0;
    bool progressCaptured = false;

    void step() override;
    void onCoreEvent(const QString &name, const QVariant &payload) override;
    void addReportFields(QJsonObject &report) const override;
    QString deadlineMessage() const override { return phaseAppended(deadlineText, phase); }
    // The fixed sentence only when every catalogue answer came from Modrinth.
    QString boundaryText() const override;

private:
    void openProject();
    void installAndClose(QObject *catalogue);
    void transferResult(QObject *catalogue, QObject *review);
    void installedShown();
};

} // namespace LiveProvider

namespace TaskMotion {

class Run : public ContentRun
{
public:
    QElapsedTimer phaseClock;
    bool sampling = false;
    QPointF target;
    QVariant savedSettings;
    double expandedHeight = 0;
    bool ambientBeforeHide = false;
    double maxControlDrift = 0;
    quint64 framesAtHide = 0;
    int hiddenFrames = 0;
    quint64 framesAtShow = 0;
    QJsonArray samples;

    void step() override;
    void addReportFields(QJsonObject &report) const override;
    QString deadlineMessage() const override { return phaseAppended(deadlineText, phase); }
    void advance(int next);
    // Window-system mouse input at `target`.
    void send(QEvent::Type type, Qt::MouseButtons buttons, Qt::MouseButton button);
    void click();
    void capture(const char *name);

private:
    QQuickItem *item(const char *name) const;
};

// The dock's diagnostics for the report; empty without a dock.
QJsonObject dockState(QQuickItem *dock, QQuickItem *effect);
qint64 deadlineMs(const QProcessEnvironment &env);

} // namespace TaskMotion

namespace CatalogCache {

// Authored hit i of the cache.
QVariantMap authoredHit(int index);

class Run : public ContentRun
{
public:
    int hitCount = 48;
    bool captureWhenPassed = false;
    QElapsedTimer returnClock;
    bool awaitingReturn = false;
    double firstReturnFrameMs = 0;
    QPointer<QObject> catalogue;
    QPointer<QQuickItem> grid;
    QString query;
    QVariantList hits;
    double scroll = 0;
    QJsonArray rows;

    void step() override;
    void onFrame() override;
    void addReportFields(QJsonObject &report) const override;
    QString deadlineMessage() const override { return phasePlaced(deadlineText, phase); }
    void stop(const QString &error);

private:
    bool remember();
    void appendRow(bool viewPresent);
};

} // namespace CatalogCache

namespace CatalogQueue {

// The catalogue's updateQueue(key, {"status": status}) through the
// meta-object system; false when the call could not be made.
bool setTaskStatus(QObject *catalogue, const QString &key, const QString &status);

class Run : public ContentRun
{
public:
    double savedContentY = 0;
    QPointer<QQuickItem> firstTask;
    QPointer<QQuickItem> catalogItem;

    void step() override;

private:
    QQuickItem *item(const QString &name) const;
    bool click(const QString &name);
};

} // namespace CatalogQueue
