#include "testorigin.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>

#include <memory>

namespace {

QNetworkAccessManager &network()
{
    static QNetworkAccessManager *manager = [] {
        auto *created = new QNetworkAccessManager(QCoreApplication::instance());
        // Loopback only: no proxy from the environment may stand in between.
        created->setProxy(QNetworkProxy::NoProxy);
        return created;
    }();
    return *manager;
}

} // namespace

QUrl TestOrigin::parse(const QString &value)
{
    static const QRegularExpression form(QStringLiteral("^http://(127\\.0\\.0\\.1|\\[::1\\]):([0-9]{1,5})$"));
    const QRegularExpressionMatch match = form.match(value);
    if (!match.hasMatch())
        return {};
    const int port = match.captured(2).toInt();
    if (port < 1 || port > 65535)
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(match.captured(1) == QLatin1String("[::1]") ? QStringLiteral("::1") : match.captured(1));
    url.setPort(port);
    return url;
}

QUrl TestOrigin::origin(const CoreState &state)
{
    if (!state.testMode)
        return {};
    return parse(qEnvironmentVariable("VYN_CURSEFORGE_TEST_ORIGIN"));
}

std::function<void()> TestOrigin::get(const QUrl &origin, const QString &path, qint64 cap, Done done)
{
    QUrl url = origin;
    url.setPath(path);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(10000);
    QPointer<QNetworkReply> reply = network().get(request);
    auto body = std::make_shared<QByteArray>();
    auto pending = std::make_shared<bool>(true);
    const auto end = [reply, pending, done](const QByteArray &bytes, const QString &error) {
        if (!*pending)
            return;
        *pending = false;
        if (reply) {
            reply->disconnect();
            reply->abort();
            reply->deleteLater();
        }
        done(bytes, error);
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, body, cap, end, url] {
        if (!reply)
            return;
        body->append(reply->readAll());
        if (body->size() > cap)
            end({}, QStringLiteral("The catalogue answer for %1 is larger than %2 bytes").arg(url.path()).arg(cap));
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, body, cap, end, url] {
        if (!reply)
            return;
        body->append(reply->readAll());
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError && status == 0)
            end({}, QStringLiteral("The catalogue could not be reached for %1: %2").arg(url.path(), reply->errorString()));
        else if (status != 200)
            end({}, QStringLiteral("The catalogue answered %1 for %2").arg(status).arg(url.path()));
        else if (body->size() > cap)
            end({}, QStringLiteral("The catalogue answer for %1 is larger than %2 bytes").arg(url.path()).arg(cap));
        else
            end(*body, {});
    });
    return [reply, pending] {
        if (!*pending)
            return;
        *pending = false;
        if (reply) {
            reply->disconnect();
            reply->abort();
            reply->deleteLater();
        }
    };
}
