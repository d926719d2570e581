#pragma once

#include <QObject>
#include <QQuickImageProvider>
#include <QStringList>
#include <QVariantMap>

// Small stand-ins for the host objects that the interface reaches through the
// root context. Each carries the members the controls read, plus a few
// test-only knobs (prefixed "test") to drive or inspect them.

class FakeLocale : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantMap messages READ messages NOTIFY messagesChanged)
    Q_PROPERTY(QString language READ language NOTIFY messagesChanged)
    Q_PROPERTY(int revision READ revision NOTIFY messagesChanged)
public:
    explicit FakeLocale(const QString &assetsDir, QObject *parent = nullptr);

    QVariantMap messages() const { return m_messages; }
    QString language() const { return m_language; }
    int revision() const { return m_revision; }

    Q_INVOKABLE QString text(const QString &key) const;
    Q_INVOKABLE void configure(const QString &language, bool lolcat = false);
    Q_INVOKABLE QString preferredLanguage() const { return QStringLiteral("en"); }
    // Replaces the catalogue outright (for tests of missing keys or relabelling).
    Q_INVOKABLE void testSetMessages(const QVariantMap &messages);

Q_SIGNALS:
    void messagesChanged();

private:
    QVariantMap load(const QString &language) const;

    QString m_assetsDir;
    QVariantMap m_messages;
    QString m_language;
    int m_revision = 0;
};

class FakeBridge : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString assets READ assets CONSTANT)
    Q_PROPERTY(bool softwareRenderer READ softwareRenderer CONSTANT)
    Q_PROPERTY(QString testCopied READ testCopied NOTIFY testCopiedChanged)
    Q_PROPERTY(int testCopyCount READ testCopyCount NOTIFY testCopiedChanged)
public:
    explicit FakeBridge(const QString &assetsDir, QObject *parent = nullptr);

    QString assets() const { return m_assets; }
    bool softwareRenderer() const { return false; }
    QString testCopied() const { return m_copied; }
    int testCopyCount() const { return m_copyCount; }

    Q_INVOKABLE void copyText(const QString &text);
    Q_INVOKABLE QString assetPath(const QString &relative) const;

Q_SIGNALS:
    void testCopiedChanged();
    void response(int id, const QVariant &value, const QString &error);
    void event(const QString &name, const QVariant &payload);
    void rendererChanged();

private:
    QString m_assetsDir;
    QString m_assets;
    QString m_copied;
    int m_copyCount = 0;
};

class FakeMotionPreferences : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool reduced READ reduced NOTIFY reducedChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    Q_PROPERTY(bool transparencyAllowed READ transparencyAllowed NOTIFY transparencyChanged)
public:
    using QObject::QObject;

    bool reduced() const { return m_reduced; }
    bool ready() const { return true; }
    bool transparencyAllowed() const { return true; }

    Q_INVOKABLE void testSetReduced(bool reduced);

Q_SIGNALS:
    void reducedChanged();
    void readyChanged();
    void transparencyChanged();

private:
    bool m_reduced = false;
};

class FakeAudioFeedback : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList testPlayed READ testPlayed NOTIFY testPlayedChanged)
public:
    using QObject::QObject;

    QStringList testPlayed() const { return m_played; }

    Q_INVOKABLE void play(const QString &cue);
    Q_INVOKABLE void configure(const QVariantMap &) {}
    Q_INVOKABLE void prepareIntro() {}
    Q_INVOKABLE void intro(const QString &) {}
    Q_INVOKABLE void stopIntro() {}
    Q_INVOKABLE void quiet() {}
    Q_INVOKABLE void testClear();

Q_SIGNALS:
    void testPlayedChanged();

private:
    QStringList m_played;
};

class FakeUiMemory : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int testRequests READ testRequests NOTIFY reclaimRequested)
public:
    using QObject::QObject;

    int testRequests() const { return m_requests; }
    Q_INVOKABLE void reclaimLater();

Q_SIGNALS:
    void reclaiming();
    void reclaimRequested();

private:
    int m_requests = 0;
};

// The "glyph" image provider of the tests: the real icon file when the assets
// hold one (recoloured the way the host does it), else a plain dot in the
// requested colour so that screenshots still show where each glyph sits.
class FakeGlyphs : public QQuickImageProvider
{
public:
    explicit FakeGlyphs(const QString &assetsDir);
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

private:
    QString m_assetsDir;
};

// Test-only helpers reachable as "testHost".
class TestHost : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString screenshotDirectory READ screenshotDirectory CONSTANT)
public:
    explicit TestHost(QObject *parent = nullptr);

    QString screenshotDirectory() const;
    // Asks the platform for a colour scheme (0 unknown, 1 light, 2 dark); false when
    // the platform does not follow such a request.
    Q_INVOKABLE bool requestColorScheme(int scheme);
    Q_INVOKABLE bool ensureDirectory(const QString &path) const;
    Q_INVOKABLE bool supportsImageFormat(const QString &format) const;
};
