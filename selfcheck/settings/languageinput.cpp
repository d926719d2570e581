#include "settingschecks.h"

#include "checkhelpers.h"
#include "finditem.h"
#include "profilefiles.h"
#include "selfchecktable.h"
#include "synthinput.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace {
using namespace SettingsChecks;

const QString kTag = u"language"_s;
const QString kBoundary = u"Uses the real language controls, the translation service and the "
                          "core's settings writes in an owned profile, including a real file-system obstruction and "
                          "retry; the input is process-local only, with no operating-system focus, accounts, owner "
                          "settings or game; the timings are functional response observations, not perceived frame "
                          "rate and no proof of translation quality."_s;

const QString kRowsCheck = u"All fifteen language rows and packaged flags load with readable badges"_s;
const QString kSwitchCheck = u"All fifteen languages persist and update native Locale/visible heading without restart"_s;
const QString kFailureCheck = u"Actual settings write failure retains active language and displays bounded error"_s;
const QString kRetryCheck = u"Retry commits language and clears the settings error"_s;
const QString kReturnCheck = u"Language workflow returns to the library"_s;

class LanguageRun : public Run
{
public:
    QPointer<QObject> i18n;
    QElapsedTimer phaseClock;
    int index = 0;
    quint64 framesAtSelect = 0;
    QStringList codes;
    QJsonArray changes;

    void step() override;
    void addReportFields(QJsonObject &report) const override { report.insert(u"changes"_s, changes); }
    QString deadlineMessage() const override { return phaseAppended(u"Language input deadline at phase "_s, phase); }

private:
    QString savedLanguage() const { return readProfileSettings(profile).value("language"_L1).toString(); }
    QString activeLanguage() const { return i18n->property("language").toString(); }
    bool selectRow(const QString &code, bool byKey);
    void stepRows();
    void stepVerify();
    void stepLibrary();
};

bool LanguageRun::selectRow(const QString &code, bool byKey)
{
    QQuickItem *row = find("settings-language-"_L1 + code);
    if (!row)
        return false;
    scrollIntoView(row, 190);
    if (!byKey)
        return clickItem(window, row);
    row->forceActiveFocus();
    tapKey(window, Qt::Key_Space);
    return true;
}

void LanguageRun::stepRows()
{
    QStringList found;
    const QVariantList languages = plainProperty(i18n, "languages").toList();
    for (const QVariant &entry : languages) {
        const QVariantMap language = entry.toMap();
        const QString code = language.value(u"id"_s).toString();
        QQuickItem *row = find("settings-language-"_L1 + code);
        QQuickItem *flag = find("language-flag-"_L1 + code);
        QQuickItem *name = find("language-name-"_L1 + code);
        QQuickItem *badge = find("language-badge-"_L1 + code);
        if (!row || !flag || !name || !badge)
            return end("Language row missing: "_L1 + code);
        if (flag->property("status").toInt() != 1)
            return;
        if (!languageRowReadable(name, badge, language.value(u"label"_s).toString()))
            return end("Language name or badge is clipped/unreadable: "_L1 + code);
    }
    codes = languageCodes(languages);
    if (codes.size() != 15)
        return end(u"Expected fifteen selectable base languages"_s);
    recordCheck(kRowsCheck);
    phase = 10;
}

void LanguageRun::stepVerify()
{
    const QString code = codes.value(index);
    if (frames < framesAtSelect + 2)
        return window->update();
    QQuickItem *selection = find(u"settings-navigation-selection"_s);
    QQuickItem *tab = find(u"settings-tab-language"_s);
    if (!selection || !tab)
        return end(u"Settings navigation selection unavailable"_s);
    if (qAbs(sceneY(selection) - sceneY(tab)) > 0.5 || qAbs(selection->height() - tab->height()) > 0.5)
        return window->update();
    if (savedLanguage() != code || activeLanguage() != code)
        return window->update();
    QQuickItem *heading = find(u"language-heading"_s);
    const QVariantMap messages = plainProperty(i18n, "messages").toMap();
    const QString expected = messages.value(u"settings.language"_s, u"settings.language"_s).toString();
    if (!heading || heading->property("text").toString() != expected)
        return end(u"Visible language heading did not retranslate"_s);
    changes.append(QJsonObject{{u"language"_s, code}, {u"elapsedMs"_s, phaseClock.elapsed()}});
    if (code == "de"_L1 || code == "ja"_L1 || code == "zh"_L1)
        saveShot(*this, "language-"_L1 + code + ".png"_L1);
    ++index;
    if (index < codes.size()) {
        phase = 10;
        return;
    }
    recordCheck(kSwitchCheck);
    phase = 20;
}

void LanguageRun::stepLibrary()
{
    QQuickItem *grid = find(u"library-grid"_s);
    if (!grid || !grid->isVisible() || cardsInColumns(grid) < 0)
        return;
    saveShot(*this, u"language-return.png"_s);
    recordCheck(kReturnCheck);
    end(QString());
}

void LanguageRun::step()
{
    if (!root || !window)
        return;
    if (!root->property("captureDone").toBool())
        return;
    if (!i18n)
        return end(u"Native Locale unavailable"_s);
    if (phase == 0) {
        focusWindowLocally(window);
        root->setProperty("settingsSection", u"language"_s);
        root->setProperty("view", u"settings"_s);
        phase = 1;
        return;
    }
    if (phase == 24)
        return stepLibrary();

    QObject *page = plainProperty(root, "settingsPage").value<QObject *>();
    if (!page || !page->property("settled").toBool() || root->property("settingsSaving").toBool())
        return;
    switch (phase) {
    case 1:
        return stepRows();
    case 10:
        framesAtSelect = frames;
        phaseClock.restart();
        if (!selectRow(codes.value(index), index == 0))
            return end(u"Language selection unavailable"_s);
        phase = 11;
        return;
    case 11:
        return stepVerify();
    case 20: {
        auto self = shared_from_this();
        if (!stageSettingsFailure(self, kTag, u"Could not stage isolated language write failure"_s,
                                  u"Could not obstruct isolated settings path"_s))
            return;
        if (!selectRow(u"ru"_s, false))
            return end(u"Language failure input unavailable"_s);
        phase = 21;
        return;
    }
    case 21: {
        if (page->property("error").toString().isEmpty())
            return;
        const QString stored = plainProperty(root, "settings").toMap().value(u"language"_s).toString();
        if (activeLanguage() != "en"_L1 || stored != "en"_L1)
            return end(u"Failed language write changed active Locale"_s);
        if (!restoreStagedSettings(*this))
            return end(u"Could not restore isolated language settings"_s);
        QQuickItem *error = find(u"settings-save-error"_s);
        QQuickItem *scroll = find(u"settings-content-scroll"_s);
        if (!error || !scroll)
            return end(u"Settings save error unavailable"_s);
        scroll->setProperty("contentY", 0);
        phase = 22;
        return;
    }
    case 22: {
        QQuickItem *error = find(u"settings-save-error"_s);
        if (!error || !error->isVisible() || error->height() <= 0 || error->height() > 108 || savedLanguage() != "en"_L1)
            return end(u"Failed language save did not retain settings and bounded error"_s);
        saveShot(*this, u"language-save-error.png"_s);
        recordCheck(kFailureCheck);
        if (!selectRow(u"ru"_s, false))
            return end(u"Language retry unavailable"_s);
        phase = 23;
        return;
    }
    case 23:
        if (savedLanguage() != "ru"_L1 || activeLanguage() != "ru"_L1)
            return;
        if (!page->property("error").toString().isEmpty())
            return end(u"Successful language retry retained error"_s);
        saveShot(*this, u"language-retry.png"_s);
        recordCheck(kRetryCheck);
        root->setProperty("view", u"library"_s);
        phase = 24;
        return;
    default:
        return;
    }
}
} // namespace

void checkLanguageInput(const SelfCheckContext &context)
{
    const QString profile = context.profileDirectory;
    QObject *owner = context.window ? static_cast<QObject *>(context.window) : context.root;
    if (profile.isEmpty() || !QDir::isAbsolutePath(profile) || !QFileInfo::exists(profile + "/.design-fixture"_L1)) {
        qCritical().noquote() << "Language input needs an isolated profile with its marker";
        exitLater(owner, 2);
        return;
    }
    // A run killed while its failure was staged left the obstruction behind.
    if (!healStagedSettings(profile, kTag))
        qWarning().noquote() << "Language input: a staged settings file could not be put back";

    auto run = std::make_shared<LanguageRun>();
    StartOptions options;
    options.intervalMs = run->declare("checkLanguageInput"_L1);
    options.frames = true;
    run->reportKeys = ReportPassed | ReportError | ReportPhase | ReportChecks | ReportBoundary;
    run->boundary = kBoundary;
    run->ending = Ending::C;
    run->restoreOrder = RestoreOrder::FlagFirst;
    run->restoreMessage = u"; isolated settings restoration failed"_s;
    if (context.root) {
        if (QQmlContext *qml = qmlContext(context.root))
            run->i18n = qml->contextProperty(u"i18n"_s).value<QObject *>();
    }
    start(run, context, options);
}
