#include "schemetheme.h"

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformtheme.h>
#include <qpa/qwindowsysteminterface.h>

#include <memory>

namespace {

// Owns the theme it wraps: the application deletes only the one it holds.
class SchemeTheme : public QPlatformTheme
{
public:
    explicit SchemeTheme(QPlatformTheme *inner)
        : m_inner(inner)
    {
    }

    Qt::ColorScheme colorScheme() const override { return m_scheme; }

    void requestColorScheme(Qt::ColorScheme scheme) override
    {
        if (scheme == m_scheme)
            return;
        m_scheme = scheme;
        QWindowSystemInterface::handleThemeChange();
        QWindowSystemInterface::flushWindowSystemEvents();
    }

    const QPalette *palette(Palette type) const override
    {
        return m_inner ? m_inner->palette(type) : QPlatformTheme::palette(type);
    }
    const QFont *font(Font type) const override { return m_inner ? m_inner->font(type) : QPlatformTheme::font(type); }
    QVariant themeHint(ThemeHint hint) const override
    {
        return m_inner ? m_inner->themeHint(hint) : QPlatformTheme::themeHint(hint);
    }
    QList<QKeySequence> keyBindings(QKeySequence::StandardKey key) const override
    {
        return m_inner ? m_inner->keyBindings(key) : QPlatformTheme::keyBindings(key);
    }
    QString standardButtonText(int button) const override
    {
        return m_inner ? m_inner->standardButtonText(button) : QPlatformTheme::standardButtonText(button);
    }

private:
    std::unique_ptr<QPlatformTheme> m_inner;
    Qt::ColorScheme m_scheme = Qt::ColorScheme::Unknown;
};

} // namespace

void installSwitchableColorScheme()
{
    QGuiApplicationPrivate::platform_theme = new SchemeTheme(QGuiApplicationPrivate::platform_theme);
}
