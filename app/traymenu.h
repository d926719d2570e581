#pragma once

#include <QString>

#include <memory>

class Locale;
class QAction;
class QMenu;
class QSystemTrayIcon;
class WindowController;

// The tray icon with its "Open" and "Exit" menu: brings back a window that is
// hidden in the tray and ends the program without a window.
class TrayMenu
{
public:
    TrayMenu(WindowController *controller, Locale *locale);
    ~TrayMenu();

    QSystemTrayIcon *icon() const { return m_icon.get(); }
    QMenu *menu() const { return m_menu.get(); }
    QAction *openAction() const { return m_open; }
    QAction *exitAction() const { return m_exit; }

private:
    void retranslate();

    // Declared in creation order: the menu goes first at destruction.
    std::unique_ptr<QSystemTrayIcon> m_icon;
    std::unique_ptr<QMenu> m_menu;
    QAction *m_open = nullptr;
    QAction *m_exit = nullptr;
    Locale *m_locale;
};

// The locale's text for the key, or the fallback when its catalogue lacks the key.
QString trayText(const Locale *locale, const QString &key, const QString &fallback);
