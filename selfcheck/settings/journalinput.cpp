#include "settingschecks.h"

#include "checkhelpers.h"
#include "finditem.h"
#include "selfchecktable.h"
#include "synthinput.h"

#include <QJSValue>
#include <QQuickItem>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace {
using namespace SettingsChecks;

const QString kBoundary = u"Reads and refreshes the real journal of the isolated core, opens the "
                          "journal from the settings action and the file details with a native click, and checks "
                          "Escape and the return of focus; the populated rows and the long error are authored for "
                          "visual review; the file details read an owned local JAR; no external folder opener, "
                          "clipboard, owner profile, operating-system input or focus, and no game are involved."_s;

const QString kOpener = u"settings-journal-open"_s;
const QString kFileButton = u"file-details-open-sample.jar"_s;

// Reaches the fixture instance's detail view; the id is the fixed literal.
const QString kOpenDetail = "view='library';selectInstance(instances.find(function(row){return row.id==='"_L1 + kFixtureId
    + "'}));openDetail()"_L1;

QVariantList authoredRows()
{
    QVariantList rows;
    for (int i = 0; i < 80; ++i)
        rows.append(u"[%1] Prepared local instance; <plain text> entry"_s.arg(i));
    return rows;
}

bool emptyList(const QObject *object, const char *name)
{
    const QVariant value = plainProperty(object, name);
    return value.metaType() == QMetaType::fromType<QVariantList>() && value.toList().isEmpty();
}

class JournalRun : public Run
{
public:
    void step() override;
    void addReportFields(QJsonObject &report) const override
    {
        const QQuickItem *focus = window ? window->activeFocusItem() : nullptr;
        report.insert(u"focusName"_s, focus ? focus->objectName() : QString());
    }
    QString deadlineMessage() const override { return phaseAppended(u"Journal input deadline at phase "_s, phase); }

private:
    void stepDialog(QObject *journal);
    // The file list before the detail view asked for it again: a reply that
    // lands between a click's press and release would rebuild the row under it.
    QJSValue filesBefore;
};

void JournalRun::stepDialog(QObject *journal)
{
    switch (phase) {
    case 2:
        if (!journal || !journal->property("opened").toBool() || journal->property("loading").toBool())
            return;
        if (!journal->property("error").toString().isEmpty())
            return end(u"Actual core journal could not load"_s);
        if (!emptyList(journal, "rows"))
            return end(u"Disposable journal expected no launch events"_s);
        recordCheck(u"Actual settings action opens the empty journal from core"_s);
        saveShot(*this, u"journal-empty.png"_s);
        journal->setProperty("rows", authoredRows());
        journal->setProperty("error", u"Could not read the journal. Check the selected source and retry.\n"_s.repeated(70));
        phase = 3;
        return;
    case 3: {
        // Judged as laid out now: a control pushed away must not get time to come back.
        if (!journalControlsHeld(find(u"journal-error"_s), find(u"journal-refresh"_s), find(u"journal-folder"_s)))
            return end(u"Journal error displaced its controls"_s);
        recordCheck(u"Populated journal retains its text beside a bounded long error"_s);
        saveShot(*this, u"journal-error.png"_s);
        if (!clickItem(window, find(u"journal-refresh"_s)))
            return end(u"Native journal refresh unavailable"_s);
        phase = 4;
        return;
    }
    case 4:
        if (!journal || journal->property("loading").toBool())
            return;
        if (!journal->property("error").toString().isEmpty() || !emptyList(journal, "rows"))
            return end(u"Real refresh did not replace authored journal state"_s);
        recordCheck(u"Native refresh accepts the actual current core journal"_s);
        pressEscape(window);
        phase = 5;
        return;
    case 5: {
        if (shown(journal) || !focused(find(kOpener)))
            return;
        recordCheck(u"Journal Escape restores the originating settings action"_s);
        filesBefore = root->property("files").value<QJSValue>();
        QString error;
        if (!evaluateExpression(root, kOpenDetail, &error))
            qWarning().noquote() << "Journal input: the detail view expression failed:" << error;
        phase = 6;
        return;
    }
    default:
        return;
    }
}

void JournalRun::step()
{
    if (!root || !window)
        return;
    if (!root->property("captureDone").toBool())
        return;
    if (phase == 0) {
        focusWindowLocally(window);
        root->setProperty("settingsSection", u"advanced"_s);
        root->setProperty("view", u"settings"_s);
        phase = 1;
        return;
    }
    QObject *journal = object(u"launcher-journal"_s);
    switch (phase) {
    case 1: {
        QObject *page = plainProperty(root, "settingsPage").value<QObject *>();
        QQuickItem *opener = find(kOpener);
        if (!page || !page->property("settled").toBool() || !opener)
            return;
        if (!scrollAndClick(window, opener, 190))
            return end(u"Settings journal opener unavailable"_s);
        phase = 2;
        return;
    }
    case 2:
    case 3:
    case 4:
    case 5:
        return stepDialog(journal);
    case 6: {
        QQuickItem *button = find(kFileButton);
        if (!button || root->property("files").value<QJSValue>().strictlyEquals(filesBefore)
            || root->property("pendingEntrances").toInt() > 0)
            return;
        if (!scrollAndClick(window, button, 190))
            return end(u"Local file detail opener unavailable"_s);
        phase = 7;
        return;
    }
    case 7: {
        QObject *dialog = object(u"file-details-dialog"_s);
        if (!dialog || !dialog->property("opened").toBool())
            return;
        const QVariantMap file = plainProperty(dialog, "file").toMap();
        bool sized = false;
        const double size = file.value(u"size"_s).toDouble(&sized);
        if (file.value(u"filename"_s).toString() != "sample.jar"_L1 || !sized || size < 1)
            return end(u"File details lost actual local metadata"_s);
        recordCheck(u"Native file action opens actual local JAR metadata"_s);
        saveShot(*this, u"file-detail.png"_s);
        pressEscape(window);
        phase = 8;
        return;
    }
    case 8: {
        QObject *dialog = object(u"file-details-dialog"_s);
        if (shown(dialog) || !focused(find(kFileButton)))
            return;
        if (!root->property("detail").toBool() || root->property("view").toString() != "library"_L1)
            return end(u"Closing file details changed its parent context"_s);
        recordCheck(u"File detail Escape returns focus and preserves instance context"_s);
        saveShot(*this, u"file-detail-return.png"_s);
        end(QString());
        return;
    }
    default:
        return;
    }
}
} // namespace

void checkJournalInput(const SelfCheckContext &context)
{
    auto run = std::make_shared<JournalRun>();
    StartOptions options;
    options.intervalMs = run->declare("checkJournalInput"_L1);
    run->tag = u"QT_JOURNAL_INPUT"_s;
    run->boundary = kBoundary;
    run->ending = Ending::C;
    start(run, context, options);
}
