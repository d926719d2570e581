#include "motionpreferences.h"

#include <QGuiApplication>
#include <QStyleHints>

MotionPreferences::MotionPreferences(QObject *parent)
    : MotionPreferences(&currentDesktopPreferences, parent)
{
}

MotionPreferences::MotionPreferences(Reader reader, QObject *parent)
    : QObject(parent)
    , m_reader(std::move(reader))
{
    // Desktop settings are read again whenever the user comes back to the
    // program and when the platform theme reports a change of the desktop's look.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                refresh();
        });
        connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this, &MotionPreferences::refresh);
    }
    refresh();
}

MotionPreferences::~MotionPreferences() = default;

void MotionPreferences::refresh()
{
    const DesktopPreferences desktop = m_reader ? m_reader() : DesktopPreferences();
    const bool allowed = desktop.transparency && !desktop.highContrast;
    if (allowed != m_transparencyAllowed) {
        m_transparencyAllowed = allowed;
        Q_EMIT transparencyChanged();
    }
    const bool reduced = !desktop.animations;
    if (reduced != m_reduced) {
        m_reduced = reduced;
        Q_EMIT reducedChanged();
    }
    if (!m_ready) {
        m_ready = true;
        Q_EMIT readyChanged();
    }
}
