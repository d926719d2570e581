#include "selfcheckrunners.h"

using namespace Qt::StringLiterals;

namespace {
// Each entry notes the runner it calls and what follows root and window.
constexpr SelfCheckEntry kRunners[] = {
    {"--check-library-input"_L1, nullptr},       // checkLibraryInput: profile
    {"--check-task-motion"_L1, nullptr},         // checkTaskMotion: profile
    {"--check-design-workflows"_L1, nullptr},    // DesignWorkflows::run: profile
    {"--check-settings-input"_L1, nullptr},      // checkSettingsInput: bridge, profile
    {"--check-nvidia-settings"_L1, nullptr},     // checkNvidiaSettings: profile
    {"--check-startup-intro"_L1, nullptr},       // checkStartupIntro: profile
    {"--check-migration-live"_L1, nullptr},      // checkMigrationLive: profile
    {"--check-server-import"_L1, nullptr},       // checkServerImport: profile, serverAddress
    {"--check-ai-log-live"_L1, nullptr},         // checkAiLogLive: profile, installRecommendation
    {"--check-log-version"_L1, nullptr},         // checkLogVersion: profile
    {"--check-workshop-workspace"_L1, nullptr},  // checkWorkshopWorkspace: profile
    {"--check-dna-workspace"_L1, nullptr},       // checkDnaWorkspace: profile
    {"--check-catalog-queue"_L1, nullptr},       // checkCatalogQueue: profile
    {"--check-installed-content"_L1, nullptr},   // checkInstalledContent: profile
    {"--check-instance-import"_L1, nullptr},     // checkInstanceImport: profile
    {"--check-vyn-home"_L1, nullptr},            // checkVynHome: profile
    {"--check-vyn-profile"_L1, nullptr},         // checkVynProfile: profile
    {"--check-vyn-content"_L1, nullptr},         // checkVynContent: profile
    {"--capture-mod-version"_L1, nullptr},       // captureModVersion: profile
    {"--capture-provider-settings"_L1, nullptr}, // captureProviderSettings: profile
    {"--check-organizer-apply"_L1, nullptr},     // checkOrganizerApply: profile
    {"--capture-assistant-states"_L1, nullptr},  // captureAssistantStates: profile
    {"--check-log-actions"_L1, nullptr},         // checkLogActions: profile
    {"--check-migration-presence"_L1, nullptr},  // checkMigrationPresence: profile
    {"--check-result-presence"_L1, nullptr},     // checkResultPresence: profile
    {"--check-assistant-install"_L1, nullptr},   // checkAssistantInstall: profile
    {"--check-intro-keyboard"_L1, nullptr},      // checkIntroKeyboard: reportPath
    {"--check-assistant-keyboard"_L1, nullptr},  // checkAssistantKeyboard: reportPath
    {"--audit-tray"_L1, nullptr},                // checkTrayMemory: windowController, bridge, profile
    {"--audit-large-content"_L1, nullptr},       // checkLargeContent: profile
    {"--audit-server-options"_L1, nullptr},      // checkServerOptions: engine, profile
    {"--audit-catalog-cache"_L1, nullptr},       // checkCatalogCache: profile
    {"--audit-button-gallery"_L1, nullptr},      // checkButtonGallery: engine, profile
    {"--audit-version-picker"_L1, nullptr},      // checkVersionPicker: engine, profile
    {"--audit-version-sources"_L1, nullptr},     // checkVersionSources: engine, profile
    {"--audit-large-library"_L1, nullptr},       // checkLargeLibrary: profile
    {"--audit-memory"_L1, nullptr, false},       // auditMemory: root, profile (no window)
    {"--audit-surfaces"_L1, nullptr},            // checkLazySurfaces: profile
    {"--audit-game-exit"_L1, nullptr},           // checkGameExit: profile
    {"--audit-library-interaction"_L1, nullptr}, // checkLibraryInteraction: profile
    {"--check-tooltip"_L1, nullptr},             // checkSharedTooltip: profile
    {"--audit-icon-picker"_L1, nullptr},         // checkIconPicker: profile
};
} // namespace

std::span<const SelfCheckEntry> selfCheckRunners()
{
    return kRunners;
}

SelfCheckRunner findSelfCheckRunner(QStringView option)
{
    for (const SelfCheckEntry &entry : kRunners) {
        if (entry.option == option)
            return entry.run;
    }
    return nullptr;
}

bool selfCheckWritesProfile(QStringView option)
{
    for (const SelfCheckEntry &entry : kRunners) {
        if (entry.option == option)
            return entry.writesProfile;
    }
    return true;
}
