#pragma once

#include "desktoppreferences.h"

#include <QObject>

#include <functional>

// The desktop's reduced-motion and transparency preferences, kept current
// while the program runs.
class MotionPreferences : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool reduced READ reduced NOTIFY reducedChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    Q_PROPERTY(bool transparencyAllowed READ transparencyAllowed NOTIFY transparencyChanged)
public:
    using Reader = std::function<DesktopPreferences()>;

    explicit MotionPreferences(QObject *parent = nullptr);
    explicit MotionPreferences(Reader reader, QObject *parent = nullptr);
    ~MotionPreferences() override;

    bool reduced() const { return m_reduced; }
    bool ready() const { return m_ready; }
    bool transparencyAllowed() const { return m_transparencyAllowed; }

    // Reads the desktop again and announces what changed.
    void refresh();

Q_SIGNALS:
    void reducedChanged();
    void readyChanged();
    void transparencyChanged();

private:
    Reader m_reader;
    bool m_reduced = false;
    bool m_ready = false;
    bool m_transparencyAllowed = true;
};
