// The manual-download road of a restricted file: the dialog's first scan
// refuses a wrong file, a rescan takes the exact one, a long error leaves the
// footer usable and continuing resumes the install through the core.

#include "taskchecks.h"

#include "checkhelpers.h"
#include "finditem.h"
#include "selfchecktable.h"
#include "synthinput.h"

#include <QDebug>
#include <QProcessEnvironment>
#include <QQuickItem>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace {

const QString kInstalled = u"instances/11111111-1111-4111-8111-000000000001/game/mods/manual-fixture.jar"_s;

// Fixed text: the download folder reaches the dialog as a value, never as script.
constexpr auto kStartScript =
    "showManualDownloads({files:[{versionId:'cf-12-34',title:'Workshop fixture',"
    "filename:'manual-fixture.jar',url:'https://files.example.org/minecraft/mc-mods/fixture/files/34'}]},"
    "function(){mc('install',{id:'11111111-1111-4111-8111-000000000001',kind:'mod',projectId:'cf-12',"
    "versionId:'cf-12-34'},function(){progress={manualCheck:'done'}},function(message){"
    "progress={manualCheck:'error',message:message}});return true})"_L1;

constexpr auto kBoundary = "Actual isolated interface-and-core manual scan with checksum cache, native retry and continue "
                           "clicks, and a restricted-file installation that uses authored loopback CurseForge metadata; "
                           "the long error is authored for visual review; no external download, browser or file picker, "
                           "owner download folder or profile, clipboard, operating-system focus or input, or game is "
                           "involved."_L1;

class ManualDownload : public TaskChecks::TaskRun
{
public:
    void step() override;
    QString deadlineMessage() const override { return phaseAppended(u"Manual download deadline at phase "_s, phase); }

private:
    void open();
    bool pointDialog();
};

void ManualDownload::open()
{
    const QString origin = QProcessEnvironment::systemEnvironment().value(u"VYN_CURSEFORGE_TEST_ORIGIN"_s);
    if (profileBytes(u"manual-source.jar"_s).isEmpty() || !origin.startsWith("http://127.0.0.1:"_L1)) {
        fail(u"Owned manual fixture or loopback origin missing"_s);
        return;
    }
    takeFocus();
    const QString error = evaluate(kStartScript);
    if (!error.isEmpty())
        qWarning().noquote() << "Manual download start script:" << error;
    else if (!pointDialog())
        qWarning().noquote() << "Manual download: the dialog's folder could not be set";
    phase = 1;
}

// The dialog scans the profile's folder instead of the owner's download folder.
bool ManualDownload::pointDialog()
{
    QObject *loader = root->property("manualDownloadsLoader").value<QObject *>();
    QObject *dialog = loader ? loader->property("item").value<QObject *>() : nullptr;
    return dialog && dialog->setProperty("directory", profile + "/manual-downloads"_L1);
}

void ManualDownload::step()
{
    if (!root || !root->property("captureDone").toBool())
        return;
    if (phase == 0) {
        open();
        return;
    }
    QObject *dialog = object(u"manual-downloads-dialog"_s);
    if (!dialog)
        return;
    switch (phase) {
    case 1: {
        if (!dialog->property("opened").toBool() || dialog->property("scanning").toBool())
            return;
        if (!dialog->property("error").toString().isEmpty() || dialog->property("remaining").toInt() != 1) {
            fail(u"Wrong file was accepted or initial scan failed"_s);
            return;
        }
        recordCheck(u"Initial opened scan rejects the wrong checksum without completing the file"_s);
        shot(u"manual-missing.png"_s);
        if (!writeProfileFile(u"manual-downloads/manual-fixture.jar"_s, profileBytes(u"manual-source.jar"_s))) {
            fail(u"Could not place owned downloaded file"_s);
            return;
        }
        if (clickItem(window, item(u"manual-scan"_s)))
            phase = 2;
        else
            fail(u"Native rescan control unavailable"_s);
        return;
    }
    case 2:
        if (dialog->property("scanning").toBool())
            return;
        if (dialog->property("remaining").toInt() != 0 || !dialog->property("error").toString().isEmpty()) {
            fail(u"Exact downloaded file was not accepted"_s);
            return;
        }
        recordCheck(u"Native rescan verifies the exact file and enables continuation"_s);
        shot(u"manual-ready.png"_s);
        dialog->setProperty("error", u"Download could not complete. Check the selected file and retry.\n"_s.repeated(36));
        phase = 3;
        return;
    case 3: {
        // Judged once: the layout must have caught up by the next tick.
        QQuickItem *error = item(u"manual-error"_s);
        QQuickItem *proceed = item(u"manual-continue"_s);
        if (!error || !error->isVisible() || error->height() > 153 || !proceed || !proceed->isEnabled()) {
            fail(u"Long manual error obscured the continuation action"_s);
            return;
        }
        recordCheck(u"Long error is bounded while the footer remains available"_s);
        shot(u"manual-error.png"_s);
        dialog->setProperty("error", QString());
        phase = 4;
        return;
    }
    case 4:
        if (clickItem(window, item(u"manual-continue"_s)))
            phase = 5;
        else
            fail(u"Native continuation control unavailable"_s);
        return;
    case 5: {
        const QVariantMap progress = storeValue("progress").toMap();
        const QString outcome = progress.value(u"manualCheck"_s).toString();
        if (outcome == "error"_L1) {
            fail("Actual core resume failed: "_L1 + progress.value(u"message"_s).toString());
            return;
        }
        if (outcome != "done"_L1 || dialog->property("visible").toBool())
            return;
        const QByteArray source = profileBytes(u"manual-source.jar"_s);
        if (source.isEmpty() || profileBytes(kInstalled) != source) {
            fail(u"Installed restricted file differs from the authored download"_s);
            return;
        }
        recordCheck(u"Real core resumes restricted installation from the verified cache and closes the dialog"_s);
        shot(u"manual-return.png"_s);
        pass();
        return;
    }
    default:
        return;
    }
}

} // namespace

void checkManualDownloadInput(const SelfCheckContext &context)
{
    auto run = std::make_shared<ManualDownload>();
    run->name = u"checkManualDownloadInput"_s;
    run->tag = u"QT_MANUAL_DOWNLOAD"_s;
    run->reportName = u"manual-input.json"_s;
    run->boundary = kBoundary;
    run->ending = Ending::C;
    run->deadlineMs = 30000;
    StartOptions options;
    options.intervalMs = 40;
    start(run, context, options);
}
