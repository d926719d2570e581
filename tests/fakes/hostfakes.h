#pragma once

#include <QJsonObject>
#include <QObject>
#include <QQuickImageProvider>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

// Stand-ins for the host objects that the interface reaches through the root
// context, shared by every QML test runner. Each carries the members the
// interface reads, plus test-only knobs to drive or inspect it. Every call the
// interface makes on them is written to one shared journal, so a test can check
// the order of calls across objects.

class FakeJournal : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList entries READ entries NOTIFY changed)
public:
    using QObject::QObject;
    QStringList entries() const { return m_entries; }
    Q_INVOKABLE void add(const QString &entry);
    Q_INVOKABLE void clear();

public Q_SLOTS:

Q_SIGNALS:
    void changed();

private:
    QStringList m_entries;
};

// The bridge ("core"): requests are recorded and answered only when the test
// releases them; copied text is kept for the test to read.
class FakeCore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool ready READ ready WRITE setReady NOTIFY readyChanged)
    Q_PROPERTY(QString assets READ assets CONSTANT)
    Q_PROPERTY(bool softwareRenderer MEMBER m_softwareRenderer NOTIFY softwareRendererChanged)
    Q_PROPERTY(QVariantList calls READ calls NOTIFY callsChanged)
    Q_PROPERTY(QVariantMap info MEMBER m_info)
    // How many snapshots systemInfo() has handed out since the last reset.
    Q_PROPERTY(int testInfoCalls READ testInfoCalls)
    Q_PROPERTY(QString testCopied READ testCopied NOTIFY testCopiedChanged)
    Q_PROPERTY(int testCopyCount READ testCopyCount NOTIFY testCopiedChanged)
    // When set, copyText throws as a clipboard that refuses would.
    Q_PROPERTY(bool testCopyFails MEMBER m_copyFails)
    Q_PROPERTY(QVariantList iconCatalog READ iconCatalog NOTIFY iconCatalogChanged)
    Q_PROPERTY(QString testPickAnswer MEMBER m_pickAnswer)
    Q_PROPERTY(QStringList testImportPaths MEMBER m_importPaths)
public:
    FakeCore(FakeJournal *journal, const QString &assetsDir, QObject *parent);

    bool ready() const { return m_ready; }
    void setReady(bool ready);
    // The assets folder as a URL with a trailing slash, as the bridge gives it.
    QString assets() const { return m_assets; }
    bool softwareRenderer() const { return m_softwareRenderer; }
    QVariantList calls() const { return m_calls; }
    QString testCopied() const { return m_copied; }
    int testCopyCount() const { return m_copyCount; }

    // As the bridge's: with keepAnswer the call records it, and an object or
    // list reply arrives as a KeptAnswer.
    Q_INVOKABLE int invoke(const QString &command, const QJsonObject &args, bool keepAnswer);
    Q_INVOKABLE int invoke(const QString &command, const QJsonObject &args);
    Q_INVOKABLE QVariantMap systemInfo() const
    {
        ++m_infoCalls;
        return m_info;
    }
    int testInfoCalls() const { return m_infoCalls; }
    Q_INVOKABLE void copyText(const QString &text);
    Q_INVOKABLE QString assetPath(const QString &relative) const;
    Q_INVOKABLE void reply(int id, const QVariant &value, const QString &error = QString());
    Q_INVOKABLE void push(const QString &name, const QVariant &payload = QVariant());
    Q_INVOKABLE void reset();

    // The icon services: the catalogue that ships in the assets (or the test's
    // own), and the bridge's real composer and palette, so their refusals are real.
    QVariantList iconCatalog() const;
    Q_INVOKABLE void testSetIconCatalog(const QVariant &catalog);
    Q_INVOKABLE QVariantMap composeInstanceIcon(const QString &source, const QJsonObject &settings);
    Q_INVOKABLE QVariantList imagePalette(const QString &source);
    // The file choosers answer testPickAnswer ("" as a cancelled choice).
    Q_INVOKABLE QString pickJava(const QString &title);
    Q_INVOKABLE QString pickDirectory(const QString &title);
    Q_INVOKABLE QString pickContentFile(const QString &title);
    // The import chooser: testImportPaths as chosen ("import_files" sent, its id
    // returned), or 0 when it is empty (a cancelled choice).
    Q_INVOKABLE int importFiles(const QString &id, const QString &kind, const QString &title);
    Q_INVOKABLE QString pickImage(const QString &title);
    // Screenshots are journalled ("screenshot:" + path), never written.
    Q_INVOKABLE void screenshot(const QString &path);
    // The colour dialog answers testPickAnswer too; the journal keeps the start colour.
    Q_INVOKABLE QString pickColor(const QString &initial);
    // The chat's save dialog answers testPickAnswer too.
    Q_INVOKABLE QString saveChat(const QString &title);

Q_SIGNALS:
    void iconCatalogChanged();
    void softwareRendererChanged();
    void response(int id, const QVariant &value, const QString &error);
    void event(const QString &name, const QVariant &payload);
    void readyChanged();
    void rendererChanged();
    void callsChanged();
    // Each request as it is sent, for tests that answer without reading `calls`.
    void invoked(int id, const QString &command, const QVariantMap &args);
    // As the bridge announces each request to the self-checks: its id, command and action.
    void requested(int id, const QString &command, const QString &action);
    void testCopiedChanged();

private:
    QString pickAnswer(const QString &chooser, const QString &asked);

    FakeJournal *m_journal;
    QString m_assetsDir;
    QString m_assets;
    bool m_ready = false;
    bool m_softwareRenderer = false;
    int m_lastId = 0;
    QVariantList m_calls;
    QSet<int> m_kept;
    QVariantMap m_info;
    mutable int m_infoCalls = 0;
    QString m_copied;
    int m_copyCount = 0;
    bool m_copyFails = false;
    mutable QVariantList m_shippedCatalog;
    QVariantList m_testCatalog;
    bool m_catalogSet = false;
    QString m_pickAnswer;
    QStringList m_importPaths;
};

// The window controller ("host").
class FakeHost : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool startHidden READ startHidden CONSTANT)
    Q_PROPERTY(bool systemFrame MEMBER m_systemFrame NOTIFY systemFrameChanged)
    Q_PROPERTY(bool closeAnswer MEMBER m_closeAnswer)
    Q_PROPERTY(QVariantMap configured MEMBER m_configured)
    Q_PROPERTY(int configureCount MEMBER m_configureCount)
    // Whether the system has a tray; settable, so that tests can take it away.
    Q_PROPERTY(bool trayAvailable MEMBER m_trayAvailable NOTIFY trayAvailableChanged)
public:
    FakeHost(FakeJournal *journal, QObject *parent)
        : QObject(parent)
        , m_journal(journal)
    {
    }

    bool startHidden() const { return m_startHidden; }
    Q_INVOKABLE void setStartHidden(bool hidden) { m_startHidden = hidden; }
    Q_INVOKABLE void configure(const QJsonObject &settings);
    Q_INVOKABLE bool requestClose();
    Q_INVOKABLE bool startMove(double x, double y);
    Q_INVOKABLE void reset();

Q_SIGNALS:
    void systemFrameChanged();
    void trayAvailableChanged();

private:
    FakeJournal *m_journal;
    bool m_trayAvailable = true;
    bool m_startHidden = false;
    bool m_systemFrame = false;
    bool m_closeAnswer = true;
    QVariantMap m_configured;
    int m_configureCount = 0;
};

// The translations ("i18n"). configure() only records the call, as the host's
// own catalogue is not at stake in these tests; useCatalogue() takes a shipped
// catalogue as the messages (missing keys fall back to English, as in the host).
class FakeLocale : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantMap messages READ messages WRITE setMessages NOTIFY messagesChanged)
    Q_PROPERTY(QString language READ language NOTIFY messagesChanged)
    Q_PROPERTY(int revision READ revision NOTIFY messagesChanged)
    Q_PROPERTY(QString preferred MEMBER m_preferred)
    // The shipped languages.json rows; a test may hand in its own list.
    Q_PROPERTY(QVariantList languages MEMBER m_languages NOTIFY languagesChanged)
public:
    FakeLocale(FakeJournal *journal, const QString &assetsDir, QObject *parent)
        : QObject(parent)
        , m_journal(journal)
        , m_assetsDir(assetsDir)
        , m_languages(shippedLanguages())
    {
    }

    QVariantMap messages() const { return m_messages; }
    void setMessages(const QVariantMap &messages);
    QString language() const { return m_language; }
    int revision() const { return m_revision; }

    Q_INVOKABLE QString text(const QString &key) const;
    Q_INVOKABLE QVariant message(const QString &key) const { return m_messages.value(key); }
    Q_INVOKABLE void configure(const QString &language, bool lolcat = false);
    Q_INVOKABLE QString preferredLanguage() const { return m_preferred; }
    Q_INVOKABLE bool useCatalogue(const QString &language);
    // Replaces the catalogue outright (for tests of missing keys or relabelling).
    Q_INVOKABLE void testSetMessages(const QVariantMap &messages) { setMessages(messages); }
    Q_INVOKABLE void testSetLanguages(const QVariantList &languages);
    Q_INVOKABLE void reset();

Q_SIGNALS:
    void messagesChanged();
    void languagesChanged();

private:
    QVariantMap load(const QString &language) const;
    QVariantList shippedLanguages() const;

    FakeJournal *m_journal;
    QString m_assetsDir;
    QVariantMap m_messages;
    QString m_language = QStringLiteral("en");
    QString m_preferred = QStringLiteral("uk");
    int m_revision = 1;
    QVariantList m_languages;
};

// The sound cues ("audioFeedback").
class FakeAudio : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList testPlayed READ testPlayed NOTIFY testPlayedChanged)
public:
    FakeAudio(FakeJournal *journal, QObject *parent)
        : QObject(parent)
        , m_journal(journal)
    {
    }

    QStringList testPlayed() const { return m_played; }

    Q_INVOKABLE void configure(const QVariantMap &settings);
    Q_INVOKABLE void play(const QString &cue);
    Q_INVOKABLE void prepareIntro() { }
    Q_INVOKABLE void intro(const QString &) { }
    Q_INVOKABLE void stopIntro() { }
    Q_INVOKABLE void quiet() { }
    Q_INVOKABLE void testClear();

Q_SIGNALS:
    void testPlayedChanged();

private:
    FakeJournal *m_journal;
    QStringList m_played;
};

// The motion and transparency preferences ("motionPreferences").
class FakeMotion : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool ready MEMBER m_ready NOTIFY readyChanged)
    Q_PROPERTY(bool reduced MEMBER m_reduced NOTIFY reducedChanged)
    Q_PROPERTY(bool transparencyAllowed MEMBER m_transparency NOTIFY transparencyChanged)
public:
    using QObject::QObject;
    bool transparencyAllowed() const { return m_transparency; }
    Q_INVOKABLE void testSetReduced(bool reduced);
    Q_INVOKABLE void reset();

Q_SIGNALS:
    void readyChanged();
    void reducedChanged();
    void transparencyChanged();

private:
    bool m_ready = true;
    bool m_reduced = false;
    bool m_transparency = true;
};

// The memory reclaimer ("uiMemory").
class FakeMemory : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int testRequests READ testRequests NOTIFY reclaimRequested)
public:
    FakeMemory(FakeJournal *journal, QObject *parent)
        : QObject(parent)
        , m_journal(journal)
    {
    }

    int testRequests() const { return m_requests; }
    Q_INVOKABLE void reclaimLater();

Q_SIGNALS:
    void reclaiming();
    void reclaimRequested();

private:
    FakeJournal *m_journal;
    int m_requests = 0;
};

// Test-only helpers reachable as "testHost".
class TestHost : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString screenshotDirectory READ screenshotDirectory CONSTANT)
public:
    using QObject::QObject;

    QString screenshotDirectory() const;
    // Asks the platform for a colour scheme (0 unknown, 1 light, 2 dark); false when
    // the platform does not follow such a request.
    Q_INVOKABLE bool requestColorScheme(int scheme);
    Q_INVOKABLE bool ensureDirectory(const QString &path) const;
    Q_INVOKABLE bool supportsImageFormat(const QString &format) const;
    // The process's resident memory in bytes (0 where it cannot be read), for benchmarks.
    Q_INVOKABLE double residentMemory() const;
    // Files for tests that read pictures from disk, in a folder of the test run.
    Q_INVOKABLE QString temporaryPath(const QString &name) const;
    // A patterned PNG of the size, padded with zero bytes to `fileBytes` when larger.
    Q_INVOKABLE bool writeImage(const QString &path, int width, int height, qint64 fileBytes = 0) const;
    Q_INVOKABLE bool writeText(const QString &path, const QString &text) const;
    Q_INVOKABLE bool removeFile(const QString &path) const;
    // Stops the clock of every animation of the process while held, so that a
    // state mid-animation stays however slowly the machine runs.
    Q_INVOKABLE void holdAnimations(bool hold);
};

// Puts every fake back between test functions ("fakes").
class FakeHostObjects : public QObject
{
    Q_OBJECT
    // Every address handed to the system's URL handler (Qt.openUrlExternally),
    // whatever its scheme; nothing is opened.
    Q_PROPERTY(QStringList openedUrls READ openedUrls NOTIFY openedUrlsChanged)
public:
    explicit FakeHostObjects(QObject *parent);
    ~FakeHostObjects() override;

    QStringList openedUrls() const { return m_openedUrls; }

    FakeJournal *journal = nullptr;
    FakeCore *core;
    FakeHost *host;
    FakeLocale *locale;
    FakeAudio *audio;
    FakeMotion *motion;
    FakeMemory *memory;

    // Changes one of the start flags of the root context; reset() puts them back.
    Q_INVOKABLE void setStartFlag(const QString &name, const QVariant &value);
    // Types a key into another window than the test case's own, through the
    // window's shortcut map like a real key press.
    Q_INVOKABLE void keyClick(QObject *window, int key, int modifiers = 0);
    // A key press (or, with `autoRepeat`, one of a held key's repeats) to the
    // window's focus item, without its release.
    Q_INVOKABLE void keyPress(QObject *window, int key, int modifiers = 0, bool autoRepeat = false);
    // An input method's composition in `target`: `preedit` shown, or `commit`
    // put into its text, which ends the composition.
    Q_INVOKABLE void inputMethod(QObject *target, const QString &preedit, const QString &commit = QString());
    Q_INVOKABLE void reset();
    // One object census of the window, timed: {ms, objects, surfaces}.
    Q_INVOKABLE QVariantMap census(QObject *root) const;

public slots:
    void recordUrl(const QUrl &url);

signals:
    void openedUrlsChanged();

private:
    QStringList m_openedUrls;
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
