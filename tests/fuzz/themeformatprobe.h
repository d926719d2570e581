#pragma once

#include <QByteArray>
#include <QString>

class QObject;
class QQmlEngine;

// Runs the theme code reader of the interface module on one input and checks
// what it gives back: a success must be a complete record that the checker
// accepts and that survives writing and reading again unchanged.
class ThemeFormatProbe
{
public:
    ThemeFormatProbe();
    ~ThemeFormatProbe();

    // "ok" or "rejected"; anything else names a broken invariant.
    QString run(const QByteArray &input);
    // The code written for the default appearance, a seed for the mutations.
    QString defaultCode();
    // Processor time of the slowest call so far, in milliseconds.
    double slowestMs() const { return m_slowestMs; }

private:
    QQmlEngine *m_engine = nullptr;
    QObject *m_probe = nullptr;
    double m_slowestMs = 0;
};
