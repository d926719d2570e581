#include "traymenu.h"

#include "i18nlocale.h"
#include "windowcontroller.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>

namespace {
bool trayAvailable(const WindowController *controller)
{
    // The controller's answer when it gives one; it asks the platform too.
    const QVariant available = controller ? controller->property("trayAvailable") : QVariant();
    return available.isValid() ? available.toBool() : QSystemTrayIcon::isSystemTrayAvailable();
}
} // namespace

QString trayText(const Locale *locale, const QString &key, const QString &fallback)
{
    if (!locale)
        return fallback;
    const QVariant messages = locale->property("messages");
    if (messages.isValid()) {
        const QVariantMap map = messages.toMap();
        const auto it = map.constFind(key);
        return it == map.constEnd() ? fallback : it->toString();
    }
    // Without a message map, text() answers a missing key with the key itself.
    const QString text = locale->text(key);
    return text == key ? fallback : text;
}

TrayMenu::TrayMenu(WindowController *controller, Locale *locale)
    : m_icon(std::make_unique<QSystemTrayIcon>(QApplication::windowIcon()))
    , m_menu(std::make_unique<QMenu>())
    , m_locale(locale)
{
    m_open = m_menu->addAction(QString());
    QObject::connect(m_open, &QAction::triggered, controller, &WindowController::showWindow);
    m_exit = m_menu->addAction(QString());
    QObject::connect(m_exit, &QAction::triggered, qApp, &QCoreApplication::quit);

    if (locale)
        QObject::connect(locale, &Locale::messagesChanged, m_menu.get(), [this]() { retranslate(); });
    retranslate();

    m_icon->setContextMenu(m_menu.get());
    m_icon->setToolTip(QStringLiteral("VYN Launcher Qt"));
    // Decided once: a tray that appears later does not bring the icon.
    if (trayAvailable(controller)) {
        m_icon->show();
        if (controller)
            controller->setTrayShown(true);
    }

    QObject::connect(m_icon.get(), &QSystemTrayIcon::activated, qApp, [controller](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            controller->showWindow();
    });
}

TrayMenu::~TrayMenu()
{
    m_menu.reset();
    m_icon.reset();
}

void TrayMenu::retranslate()
{
    m_open->setText(trayText(m_locale, QStringLiteral("common.open"), QStringLiteral("Open")));
    m_exit->setText(trayText(m_locale, QStringLiteral("common.exit"), QStringLiteral("Exit")));
}
