#pragma once

#include "corestate.h"

#include <QHash>
#include <QString>

// The one table from command (and, inside an envelope command, action) to its handler.
class Dispatcher
{
public:
    void add(const QString &command, Handler handler);
    // An action of an envelope command such as "minecraft", whose arguments are {action, args}.
    void addAction(const QString &command, const QString &action, Handler handler);

    // Envelope commands carry {action, args} instead of plain arguments.
    static bool isEnvelope(QAnyStringView command);

    // Every request gets an answer: an unknown name is answered with an error.
    Outcome dispatch(CoreState &state, const QString &command, const Args &args) const;
    // The same for a name as a request line holds it, plain ASCII, looked up where it lies.
    Outcome dispatch(CoreState &state, QLatin1StringView command, const Args &args) const;

private:
    template<typename Name>
    Outcome dispatchTo(CoreState &state, Name command, const Args &args) const;

    QHash<QString, Handler> m_commands;
    QHash<QString, QHash<QString, Handler>> m_actions;
};

// The handlers, one file per domain.
void addSettingsHandlers(Dispatcher &dispatcher);
void addSessionHandlers(Dispatcher &dispatcher);
void addLibraryHandlers(Dispatcher &dispatcher);
void addRecoveryHandlers(Dispatcher &dispatcher);
void addComparisonHandlers(Dispatcher &dispatcher);
void addActivityHandlers(Dispatcher &dispatcher);
void addContentHandlers(Dispatcher &dispatcher);
void addPictureHandlers(Dispatcher &dispatcher);
void addAccountHandlers(Dispatcher &dispatcher);
void addSkinHandlers(Dispatcher &dispatcher);
void addLinkHandlers(Dispatcher &dispatcher);
void addInstanceHandlers(Dispatcher &dispatcher);
void addVersionHandlers(Dispatcher &dispatcher);
void addPlaytimeHandlers(Dispatcher &dispatcher);
void addRecentServerHandlers(Dispatcher &dispatcher);
void addNewsHandlers(Dispatcher &dispatcher);
void addCatalogHandlers(Dispatcher &dispatcher);
void addPackUpdateHandlers(Dispatcher &dispatcher);
void addLauncherUpdateHandlers(Dispatcher &dispatcher);
void addServerInstanceHandlers(Dispatcher &dispatcher);
void addGameHandlers(Dispatcher &dispatcher);
void addCancelHandlers(Dispatcher &dispatcher);
void addSystemHandlers(Dispatcher &dispatcher);
void addWebAccountHandlers(Dispatcher &dispatcher);
void addStorageHandlers(Dispatcher &dispatcher);
void addRegionHandlers(Dispatcher &dispatcher);
void addPresenceHandlers(Dispatcher &dispatcher);
void addInstallHandlers(Dispatcher &dispatcher);
void addImportHandlers(Dispatcher &dispatcher);
void addInstanceStorageHandlers(Dispatcher &dispatcher);
void addJournalHandlers(Dispatcher &dispatcher);
void addModVersionHandlers(Dispatcher &dispatcher);
void addProductHandlers(Dispatcher &dispatcher);
void addLanHandlers(Dispatcher &dispatcher);
void addLocalServerHandlers(Dispatcher &dispatcher);

// The id of the signed-in web account, empty when nobody is signed in.
QString webAccountId(const CoreState &state);
void addManualDownloadHandlers(Dispatcher &dispatcher);
void addAiHandlers(Dispatcher &dispatcher);
void addDnaHandlers(Dispatcher &dispatcher);
void addSocialHandlers(Dispatcher &dispatcher);
// A test scenario's step of another person toward the signed-in owner (social.cpp).
void applySocialStep(CoreState &state, const QJsonObject &step);
void addChatHandlers(Dispatcher &dispatcher);
// A test scenario's step of the simulated friend in a chat (chat.cpp); false when the step is not one.
bool applyChatStep(CoreState &state, const QString &owner, const QString &peer, const QJsonObject &step);
void addAiMigrationHandlers(Dispatcher &dispatcher);
void addAiPackHandlers(Dispatcher &dispatcher);
void addAiLogHandlers(Dispatcher &dispatcher);
void addAiOrganizeHandlers(Dispatcher &dispatcher);
void addServerImportHandlers(Dispatcher &dispatcher);
void addWorkshopHandlers(Dispatcher &dispatcher);
