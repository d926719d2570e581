// One authored recent server walked through loading, online, refresh and
// offline in the library's quick launch: each state has a label and the row
// fills its container. Nothing is pinged; the states go into the store.
#include "designworkflows.h"
#include "ownedrun.h"

#include "checkframe.h"
#include "checkhelpers.h"
#include "checkreport.h"
#include "finditem.h"
#include "selfchecktable.h"
#include "synthinput.h"

#include <QDateTime>
#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>

using namespace Qt::StringLiterals;

namespace DesignWorkflows {

namespace {
const QString kInstance = u"11111111-1111-4111-8111-000000000001"_s;
const QString kAddress = u"play.example.com:25565"_s;
constexpr QLatin1StringView kStates[] = {"loading"_L1, "online"_L1, "refresh"_L1, "offline"_L1};

QVariantMap onlineStatus()
{
    const QVariantMap extra{{u"text"_s, u"\nA world with friends"_s}, {u"color"_s, u"green"_s}};
    return {
        {u"online"_s, true},
        {u"players"_s, 0},
        {u"maximum"_s, 20},
        {u"motdComponent"_s,
         QVariantMap{{u"text"_s, u"Weekend server"_s}, {u"color"_s, u"gold"_s}, {u"extra"_s, QVariantList{extra}}}},
    };
}
} // namespace

QString recentServerKey()
{
    return kInstance + u'|' + kAddress;
}

QVariantMap recentServerStatesFor(int phase)
{
    switch (phase) {
    case 2:
        return {{recentServerKey(), onlineStatus()}};
    case 3: {
        QVariantMap refresh = onlineStatus();
        refresh.insert(u"pending"_s, true);
        return {{recentServerKey(), refresh}};
    }
    case 4:
        return {{recentServerKey(), QVariantMap{{u"online"_s, false}}}};
    default:
        return {}; // loading: no status yet
    }
}

namespace {
class RecentServersRun : public OwnedRun
{
public:
    RecentServersRun()
    {
        name = u"checkRecentServerStates"_s;
        reportName = u"design-workflows.json"_s;
        ending = Ending::C;
        reportKeys = ReportPassed | ReportError | ReportChecks | ReportBoundary;
        deadlineMs = 15000;
        deadlineText = u"Recent server review deadline phase"_s;
        boundary = u"Authored loading, online, refresh and offline states in the actual Qt library at "
                   "1920x1080; no network ping, game, operating-system input or focus, or owner "
                   "profile. Launch dispatch and the busy guard are proven separately by QML tests "
                   "with callback doubles."_s;
    }

    QString deadlineMessage() const override { return phaseAppended(deadlineText, phase); }
    void addReportFields(QJsonObject &report) const override { report.insert(u"recentServers"_s, true); }
    void step() override;
};

void RecentServersRun::step()
{
    QObject *top = root.data();
    if (!top || !top->property("captureDone").toBool())
        return;
    if (phase == 0) {
        if (!scrollAndClick(window, findByName(window, u"theme-cancel"_s), 190))
            return fail(u"Initial theme overlay could not close"_s);
        // Fresh: the store does not ask the core for its own rows meanwhile.
        top->setProperty("recentServersChecked", QDateTime::currentMSecsSinceEpoch());
        const QVariantMap row{{u"instanceId"_s, kInstance},
                              {u"name"_s, u"Weekend server"_s},
                              {u"address"_s, kAddress},
                              {u"lastPlayed"_s, 9999999999999.0}};
        top->setProperty("recentServerRows", QVariantList{row});
        top->setProperty("recentServerStates", recentServerStatesFor(1));
        top->setProperty("view", u"library"_s);
        phase = 1;
        return;
    }
    if (phase < 1 || phase > 4)
        return;
    QObject *studio = findObject(top, window ? window->contentItem() : nullptr, u"theme-studio"_s);
    if (studio && studio->property("visible").toBool())
        return;
    QQuickItem *entry = findByName(window, u"recent-entry-"_s + recentServerKey());
    if (!entry || !entry->isVisible() || entry->height() < 70)
        return;
    QQuickItem *status = findItem(entry, u"recent-server-status"_s);
    if (!status)
        return;
    const QString text = status->property("text").toString();
    if (phase == 2 && text != "0 / 20"_L1)
        return fail(u"Actual online count lost zero players"_s);
    if (phase != 2 && text.isEmpty())
        return fail(u"Recent server state has no label"_s);
    const QQuickItem *container = entry->parentItem();
    if (!container || std::abs(entry->width() - container->width()) > 1)
        return fail(u"Server row does not fill quick launch"_s);
    const QString state = kStates[phase - 1];
    saveShot(*this, u"recent-server-"_s + state + u".png"_s);
    checks.append(u"Native "_s + state + u" state is labeled and fills quick launch"_s);
    if (phase == 4) {
        pass();
        return;
    }
    top->setProperty("recentServerStates", recentServerStatesFor(phase + 1));
    ++phase;
}
} // namespace

void checkRecentServerStates(const SelfCheckContext &context)
{
    auto run = std::make_shared<RecentServersRun>();
    StartOptions options;
    options.intervalMs = 80;
    start(run, context, options);
}

} // namespace DesignWorkflows
