#pragma once

#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <QVariant>

// Stand-ins for the host's root-context objects. Every call the store makes on
// them is written to one shared journal, so a test can check the order of calls
// across objects.
class FakeJournal : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList entries READ entries NOTIFY changed)
public:
    using QObject::QObject;
    QStringList entries() const { return m_entries; }
    Q_INVOKABLE void add(const QString &entry);
    Q_INVOKABLE void clear();

Q_SIGNALS:
    void changed();

private:
    QStringList m_entries;
};

// The bridge: requests are recorded and answered only when the test releases them.
class FakeCore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool ready READ ready WRITE setReady NOTIFY readyChanged)
    Q_PROPERTY(QString assets READ assets CONSTANT)
    Q_PROPERTY(QVariantList calls READ calls NOTIFY callsChanged)
    Q_PROPERTY(QVariantMap info MEMBER m_info)
public:
    FakeCore(FakeJournal *journal, const QString &assets, QObject *parent);

    bool ready() const { return m_ready; }
    void setReady(bool ready);
    QString assets() const { return m_assets; }
    QVariantList calls() const { return m_calls; }

    Q_INVOKABLE int invoke(const QString &command, const QJsonObject &args);
    Q_INVOKABLE QVariantMap systemInfo() const { return m_info; }
    Q_INVOKABLE void reply(int id, const QVariant &value, const QString &error = QString());
    Q_INVOKABLE void push(const QString &name, const QVariant &payload = QVariant());
    Q_INVOKABLE void reset();

Q_SIGNALS:
    void response(int id, const QVariant &value, const QString &error);
    void event(const QString &name, const QVariant &payload);
    void readyChanged();
    void rendererChanged();
    void callsChanged();

private:
    FakeJournal *m_journal;
    QString m_assets;
    bool m_ready = false;
    int m_lastId = 0;
    QVariantList m_calls;
    QVariantMap m_info;
};

class FakeHost : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool startHidden READ startHidden CONSTANT)
    Q_PROPERTY(bool systemFrame MEMBER m_systemFrame NOTIFY systemFrameChanged)
    Q_PROPERTY(bool closeAnswer MEMBER m_closeAnswer)
    Q_PROPERTY(QVariantMap configured MEMBER m_configured)
    Q_PROPERTY(int configureCount MEMBER m_configureCount)
public:
    FakeHost(FakeJournal *journal, QObject *parent) : QObject(parent), m_journal(journal) {}

    bool startHidden() const { return m_startHidden; }
    Q_INVOKABLE void setStartHidden(bool hidden) { m_startHidden = hidden; }
    Q_INVOKABLE void configure(const QJsonObject &settings);
    Q_INVOKABLE bool requestClose();
    Q_INVOKABLE bool startMove(double x, double y);
    Q_INVOKABLE void reset();

Q_SIGNALS:
    void systemFrameChanged();

private:
    FakeJournal *m_journal;
    bool m_startHidden = false;
    bool m_systemFrame = false;
    bool m_closeAnswer = true;
    QVariantMap m_configured;
    int m_configureCount = 0;
};

class FakeLocale : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantMap messages READ messages WRITE setMessages NOTIFY messagesChanged)
    Q_PROPERTY(QString language READ language NOTIFY messagesChanged)
    Q_PROPERTY(int revision READ revision NOTIFY messagesChanged)
    Q_PROPERTY(QString preferred MEMBER m_preferred)
public:
    FakeLocale(FakeJournal *journal, const QString &assets, QObject *parent)
        : QObject(parent), m_journal(journal), m_assets(assets) {}

    QVariantMap messages() const { return m_messages; }
    void setMessages(const QVariantMap &messages);
    QString language() const { return m_language; }
    int revision() const { return m_revision; }

    Q_INVOKABLE QString text(const QString &key) const;
    Q_INVOKABLE void configure(const QString &language, bool lolcat);
    Q_INVOKABLE QString preferredLanguage() const { return m_preferred; }
    // Takes the shipped catalogue of a language as the messages.
    Q_INVOKABLE bool useCatalogue(const QString &language);
    Q_INVOKABLE void reset();

Q_SIGNALS:
    void messagesChanged();

private:
    FakeJournal *m_journal;
    QString m_assets;
    QVariantMap m_messages;
    QString m_language = QStringLiteral("en");
    QString m_preferred = QStringLiteral("uk");
    int m_revision = 1;
};

class FakeAudio : public QObject
{
    Q_OBJECT
public:
    FakeAudio(FakeJournal *journal, QObject *parent) : QObject(parent), m_journal(journal) {}

    Q_INVOKABLE void configure(const QVariantMap &settings);
    Q_INVOKABLE void play(const QString &cue);
    Q_INVOKABLE void prepareIntro() {}
    Q_INVOKABLE void intro(const QString &) {}
    Q_INVOKABLE void stopIntro() {}

private:
    FakeJournal *m_journal;
};

class FakeMotion : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool ready MEMBER m_ready NOTIFY readyChanged)
    Q_PROPERTY(bool reduced MEMBER m_reduced NOTIFY reducedChanged)
    Q_PROPERTY(bool transparencyAllowed READ transparencyAllowed CONSTANT)
public:
    using QObject::QObject;
    bool transparencyAllowed() const { return true; }
    Q_INVOKABLE void reset();

Q_SIGNALS:
    void readyChanged();
    void reducedChanged();

private:
    bool m_ready = true;
    bool m_reduced = false;
};

class FakeMemory : public QObject
{
    Q_OBJECT
public:
    FakeMemory(FakeJournal *journal, QObject *parent) : QObject(parent), m_journal(journal) {}
    Q_INVOKABLE void reclaimLater();

private:
    FakeJournal *m_journal;
};

// Resets every fake between test functions.
class FakeHostObjects : public QObject
{
    Q_OBJECT
public:
    FakeHostObjects(QObject *parent, FakeJournal *journal, FakeCore *core, FakeHost *host,
                    FakeLocale *locale, FakeMotion *motion);
    // Changes one of the start flags of the root context; reset() puts them back.
    Q_INVOKABLE void setStartFlag(const QString &name, const QVariant &value);
    // Types a key into another window than the test case's own, through the
    // window's shortcut map like a real key press.
    Q_INVOKABLE void keyClick(QObject *window, int key, int modifiers = 0);
    Q_INVOKABLE void reset();

private:
    FakeJournal *m_journal;
    FakeCore *m_core;
    FakeHost *m_host;
    FakeLocale *m_locale;
    FakeMotion *m_motion;
};
