// The product's web account and its social status. This core does not go on
// the network: a browser sign-in is simulated, in test mode only, and the
// signed-in account is kept in "core/web-session.json" as a plain record
// ({"account": {"id", "name", "avatar", "providers"}}); no token exists and none
// is written. The account's friends are the social service's (social.cpp).

#include "dispatcher.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <optional>

namespace {

// How long a browser sign-in stays open, and when the simulated browser approves it.
constexpr int SignInSeconds = 120;
constexpr qint64 ApprovalMs = 1000;
constexpr int LinkCodeSeconds = 600;

const QStringList &providers()
{
    static const QStringList known{QStringLiteral("google"), QStringLiteral("discord")};
    return known;
}

struct Pending
{
    QString provider;
    bool link = false;
    QElapsedTimer started;
};

// The browser sign-in in progress; memory only.
std::optional<Pending> &pending()
{
    static std::optional<Pending> current;
    return current;
}

// The game profile link code last handed out: memory only, never logged. The
// game server that would redeem it is not part of this core.
struct LinkCode
{
    QString code;
    QString account;
    QElapsedTimer issued;
};

std::optional<LinkCode> &linkCode()
{
    static std::optional<LinkCode> current;
    return current;
}

QString sessionPath(const CoreState &state)
{
    return state.home() + QStringLiteral("/core/web-session.json");
}

QJsonValue storedAccount(const CoreState &state)
{
    const QJsonObject account = JsonFile::read(sessionPath(state)).value(QLatin1String("account")).toObject();
    if (account.value(QLatin1String("id")).toString().isEmpty())
        return QJsonValue::Null;
    return account;
}

QString accountId(const CoreState &state)
{
    return storedAccount(state).toObject().value(QLatin1String("id")).toString();
}

QJsonObject status(const CoreState &state)
{
    return QJsonObject{
        {QStringLiteral("account"), storedAccount(state)},
        {QStringLiteral("providers"),
         QJsonObject{
             {QStringLiteral("google"), state.testMode},
             {QStringLiteral("discord"), state.testMode},
         }},
    };
}

// The account a sign-in ends in: named after the player, the same id for the
// same name on every sign-in.
QJsonObject signedInAccount(const CoreState &state, const QString &provider)
{
    QString name = JsonFile::read(state.settingsPath()).value(QLatin1String("name")).toString().trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Player");
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QJsonObject{
        {QStringLiteral("id"), QStringLiteral("vyn-") + QString::fromLatin1(digest.left(16))},
        {QStringLiteral("name"), name},
        {QStringLiteral("avatar"), QString()},
        {QStringLiteral("providers"), QJsonArray{provider}},
    };
}

Outcome statusAction(CoreState &state, const Args &)
{
    return Outcome::ok(status(state));
}

Outcome login(CoreState &state, const Args &args)
{
    if (!state.testMode)
        return Outcome::fail(QStringLiteral("VYN sign-in is not available in this build"));
    const QString provider = args.value(QLatin1String("provider")).toString();
    if (!providers().contains(provider))
        return Outcome::fail(QStringLiteral("Unknown sign-in provider \"%1\"").arg(provider));
    const bool link = args.value(QLatin1String("link")).toBool();
    if (link && accountId(state).isEmpty())
        return Outcome::fail(QStringLiteral("Sign in to VYN first"));
    Pending next{provider, link, {}};
    next.started.start();
    pending() = next;
    return Outcome::ok(QJsonObject{{QStringLiteral("expiresIn"), SignInSeconds}});
}

Outcome poll(CoreState &state, const Args &)
{
    std::optional<Pending> &current = pending();
    if (!current)
        return Outcome::fail(QStringLiteral("No sign-in is waiting"));
    const qint64 elapsed = current->started.elapsed();
    if (elapsed >= qint64(SignInSeconds) * 1000) {
        current.reset();
        return Outcome::fail(QStringLiteral("The sign-in has expired"));
    }
    if (elapsed < ApprovalMs)
        return Outcome::ok(QJsonValue::Null);

    QJsonObject account;
    if (current->link) {
        account = storedAccount(state).toObject();
        if (account.isEmpty()) {
            current.reset();
            return Outcome::fail(QStringLiteral("Sign in to VYN first"));
        }
        QJsonArray linked = account.value(QLatin1String("providers")).toArray();
        if (!linked.contains(current->provider))
            linked.append(current->provider);
        account.insert(QStringLiteral("providers"), linked);
    } else {
        account = signedInAccount(state, current->provider);
    }
    current.reset();
    QString error;
    if (!JsonFile::write(sessionPath(state), QJsonObject{{QStringLiteral("account"), account}}, &error))
        return Outcome::fail(error);
    return Outcome::ok(status(state));
}

Outcome cancel(CoreState &state, const Args &)
{
    pending().reset();
    return Outcome::ok(status(state));
}

Outcome logout(CoreState &state, const Args &)
{
    pending().reset();
    linkCode().reset();
    QString error;
    if (!JsonFile::write(sessionPath(state), QJsonObject{{QStringLiteral("account"), QJsonValue::Null}}, &error))
        return Outcome::fail(error);
    return Outcome::ok(status(state));
}

Outcome minecraftCode(CoreState &state, const Args &)
{
    const QString account = accountId(state);
    if (account.isEmpty())
        return Outcome::fail(QStringLiteral("Sign in to VYN first"));
    static const QString letters = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString code;
    for (int i = 0; i < 8; ++i)
        code.append(letters.at(QRandomGenerator::system()->bounded(int(letters.size()))));
    LinkCode next{code, account, {}};
    next.issued.start();
    linkCode() = next;
    return Outcome::ok(QJsonObject{
        {QStringLiteral("code"), code},
        {QStringLiteral("expiresIn"), LinkCodeSeconds},
    });
}

} // namespace

QString webAccountId(const CoreState &state)
{
    return accountId(state);
}

void addWebAccountHandlers(Dispatcher &dispatcher)
{
    const QString command = QStringLiteral("vyn_account");
    dispatcher.addAction(command, QStringLiteral("status"), statusAction);
    dispatcher.addAction(command, QStringLiteral("login"), login);
    dispatcher.addAction(command, QStringLiteral("poll"), poll);
    dispatcher.addAction(command, QStringLiteral("cancel"), cancel);
    dispatcher.addAction(command, QStringLiteral("logout"), logout);
    dispatcher.addAction(command, QStringLiteral("minecraft_code"), minecraftCode);
}
