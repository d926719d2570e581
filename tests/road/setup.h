#pragma once

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

class QQmlEngine;

// Files of the run's home, for a test to check what the core wrote.
class RoadHome : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString path READ path CONSTANT)
public:
    explicit RoadHome(const QString &path, QObject *parent = nullptr)
        : QObject(parent)
        , m_path(path)
    {
    }
    QString path() const { return m_path; }
    Q_INVOKABLE bool exists(const QString &relative) const;
    Q_INVOKABLE QVariant readJson(const QString &relative) const;
    Q_INVOKABLE bool writeText(const QString &relative, const QString &text) const;
    // An archive of the texts by name, stored without compression.
    Q_INVOKABLE bool writeZip(const QString &relative, const QVariantMap &texts) const;
    // From now on every Qt message also goes to the file named by VYN_QT_LOG,
    // as the launcher writes it; the test's own output goes on.
    Q_INVOKABLE void keepLog() const;
    // The file's text; empty when there is none.
    Q_INVOKABLE QString readText(const QString &relative) const;
    // The names in a folder of the home, sorted; empty when there is no such folder.
    Q_INVOKABLE QStringList list(const QString &relative) const;
    // The hex sha1 of the text's UTF-8 bytes, as catalogues list files.
    Q_INVOKABLE QString sha1(const QString &text) const;

private:
    QString m_path;
};

// The real host objects, with the bridge starting the stand-in core on a fresh home.
class RoadSetup : public QObject
{
    Q_OBJECT
public:
    RoadSetup();

public Q_SLOTS:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);

private:
    QTemporaryDir m_home;
};
