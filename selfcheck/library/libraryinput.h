#pragma once

#include "checkframe.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointF>
#include <QPointer>
#include <QProcessEnvironment>
#include <QString>
#include <QVariantList>

#include <memory>

class QQuickItem;
class QQuickWindow;
struct SelfCheckContext;
struct SubCheckRow;

// The library input check behind --check-library-input, and the dispatcher
// of the checks that share its option.
void checkLibraryInput(const SelfCheckContext &context);

namespace LibraryInput {

// What VYN_QT_TEST_WORKSPACE selects; the comparisons are exact and the
// first that matches wins.
struct Variant
{
    int firstPhase = 0;
    bool workspaceRun = false; // the variable is non-empty
    bool reopenRun = false; // it begins with "resume"
    bool persistRun = false; // it is "vyn-persist"
};
Variant variantFor(const QString &value);

// The sub-check chosen by a set variable, and that variable; no row when
// the dispatcher runs its own check.
struct Dispatch
{
    const SubCheckRow *row = nullptr;
    QString variable;
};
Dispatch dispatchFor(const QProcessEnvironment &env);

// The first run's report as read by the reopening run. The file is outside
// data: more than 1 MiB or anything but an object reads as empty.
struct Receipt
{
    bool opened = false;
    qint64 processId = 0;
    QJsonObject vynBefore;
    QJsonObject minecraftBefore;
    bool vynPersistence = false;
};
Receipt readReceipt(const QString &path);

// The product-mode block keys, in the order every walk uses.
extern const char *const kBlockKeys[5];

class State : public CheckRun
{
public:
    Variant variant;
    int blockIndex = 0;
    // Since the click whose settings write the next phase waits for.
    QElapsedTimer writeWait;
    QJsonObject vynBefore;
    QJsonObject minecraftBefore;
    QVariantList instanceIds;
    QPointer<QQuickItem> retainedCard;
    QPointer<QQuickItem> cardHolder;
    double savedHeight = 0;
    QPointF dragStart;
    QPointF dropPoint;

    // Shared by the phase files.
    std::weak_ptr<State> self;
    QObject *store() const { return root; }
    QQuickItem *find(const QString &name) const;
    QObject *editor() const;
    bool editorBusy() const;
    bool pageSettled() const;
    void takeFocus() const;
    void tap(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const;
    void sendMouse(QPointF point, Qt::MouseButtons buttons, Qt::MouseButton button, int type) const;
    void shot(const QString &name) const;
    void fail(const QString &message);
    void pass();
    void setStore(const char *name, const QVariant &value) const;
    QJsonObject liveLayouts() const;
    QVariantList readInstanceIds() const;

    void step() override;
    void addReportFields(QJsonObject &report) const override;
    QString deadlineMessage() const override;

private:
    void stepCards();
    void stepWorkspace();
    void stepMinecraftWorkspace();
    void stepReopen();
    void stepLaunchDock();
    void stepVynEditor();
    void stepVynReopen();
};

// A recursive search of every descendant object, visual or not; null when none.
QObject *findObjectDeep(QObject *start, const QString &objectName);

// The geometry tests, each over what the window shows now.
bool libraryGridAligned(QQuickWindow *window, const QVariantList &ids);
bool togglesSettled(QQuickWindow *window);
// True when every knob rests on its end stop; then the samples are written to
// the indicator file of `on` under the profile.
bool indicatorsMatch(QQuickWindow *window, const QString &profile, bool on);

} // namespace LibraryInput
