import QtQuick
import QtTest
import VynLauncher
import "../StoreFixture.js" as Fixture
import "../../support/QuickFixture.js" as Quick
import ".."

// Counts through the shipped catalogues: each language's plural rule picks
// its form, so 21 is plural in Portuguese, Dutch and Polish and singular in
// Russian and Ukrainian; a plain text stands for every count.
TestCase {
    name: "Plurals"
    when: windowShown

    KitStandIn { id: kit }

    property var store: null

    function initTestCase() {
        fakes.reset()
        store = Fixture.createStore(kit)
    }

    function cleanupTestCase() {
        i18n.useCatalogue("en")
        store.destroy()
        store = null
    }

    function test_launches_data() {
        const rows = []
        const table = {
            en: { 0: "0 launches", 1: "1 launch", 2: "2 launches", 21: "21 launches" },
            de: { 1: "1 Start", 21: "21 Starts" },
            fr: { 0: "0 lancement", 1: "1 lancement", 2: "2 lancements" },
            pt: { 0: "0 inicialização", 1: "1 inicialização", 21: "21 inicializações" },
            nl: { 1: "1 keer gestart", 21: "21 keer gestart" },
            es: { 1: "1 inicio", 21: "21 inicios" },
            it: { 1: "1 avvio", 21: "21 avvii" },
            tr: { 1: "1 başlatma", 21: "21 başlatma" },
            cs: { 1: "1 spuštění", 3: "3 spuštění", 21: "21 spuštění" },
            pl: { 1: "1 uruchomienie", 2: "2 uruchomienia", 5: "5 uruchomień", 12: "12 uruchomień",
                  21: "21 uruchomień", 22: "22 uruchomienia", 112: "112 uruchomień" },
            ru: { 1: "1 запуск", 2: "2 запуска", 5: "5 запусков", 11: "11 запусков", 21: "21 запуск",
                  22: "22 запуска", 111: "111 запусков", 101: "101 запуск" },
            uk: { 1: "1 запуск", 3: "3 запуски", 11: "11 запусків", 21: "21 запуск", 24: "24 запуски" },
            ja: { 1: "起動回数: 1 回", 21: "起動回数: 21 回" },
            ko: { 1: "실행 1회" },
            zh: { 2: "启动 2 次" }
        }
        for (const language in table) {
            for (const count in table[language])
                rows.push({ tag: language + " " + count, language: language, count: Number(count),
                            text: table[language][count] })
        }
        return rows
    }

    function test_launches(data) {
        verify(i18n.useCatalogue(data.language))
        compare(store.requests.plural("stats.launches", data.count), data.text)
    }

    function test_otherCounts_data() {
        return [
            { tag: "en one file", language: "en", key: "storage.files", count: 1, text: "1 file" },
            { tag: "pt 21 files", language: "pt", key: "storage.files", count: 21, text: "21 arquivos" },
            { tag: "nl 21 instances", language: "nl", key: "instances.count", count: 21, text: "21 instanties" },
            { tag: "ru up to 1 player", language: "ru", key: "lan.playerLimit", count: 1, text: "До 1 игрока" },
            { tag: "ru up to 5 players", language: "ru", key: "lan.playerLimit", count: 5, text: "До 5 игроков" },
            { tag: "en apply to 1", language: "en", key: "copy.libraryOrganizer.applyTo", count: 1,
              text: "Apply to 1 instance" },
            { tag: "pl apply to 21", language: "pl", key: "copy.libraryOrganizer.applyTo", count: 21,
              text: "Zastosuj do 21 instancji" },
            { tag: "ru 1 new", language: "ru", key: "community.new", count: 1, text: "1 новый" },
            { tag: "ru 3 new", language: "ru", key: "community.new", count: 3, text: "3 новых" },
            { tag: "fr 2 new", language: "fr", key: "community.new", count: 2, text: "2 nouveaux" },
            { tag: "ru 1 failed", language: "ru", key: "catalog.queueErrors", count: 1, text: "1 ошибка" },
            { tag: "ru 3 failed", language: "ru", key: "catalog.queueErrors", count: 3, text: "3 ошибки" },
            { tag: "ru 11 failed", language: "ru", key: "catalog.queueErrors", count: 11, text: "11 ошибок" },
            { tag: "es 1 failed", language: "es", key: "catalog.queueErrors", count: 1, text: "1 fallida" },
            { tag: "en 2 failed", language: "en", key: "catalog.queueErrors", count: 2, text: "2 failed" },
            // Bare words after a number the page writes itself.
            { tag: "ru 1 file", language: "ru", key: "interface.fileCountUnit", count: 1, text: "файл" },
            { tag: "ru 3 files", language: "ru", key: "interface.fileCountUnit", count: 3, text: "файла" },
            { tag: "ru 25 files", language: "ru", key: "interface.fileCountUnit", count: 25, text: "файлов" },
            { tag: "cs 4 files", language: "cs", key: "interface.fileCountUnit", count: 4, text: "soubory" },
            { tag: "pl of 22 files", language: "pl", key: "copy.launchProgress.filesOf", count: 22, text: "plików" },
            { tag: "en 1 needs attention", language: "en", key: "interface.needAttention", count: 1, text: "needs attention" },
            { tag: "ru 2 need attention", language: "ru", key: "interface.needAttention", count: 2, text: "требуют внимания" },
            { tag: "uk 1 needs attention", language: "uk", key: "interface.needAttention", count: 1, text: "потребує уваги" },
        ]
    }

    function test_otherCounts(data) {
        verify(i18n.useCatalogue(data.language))
        compare(store.requests.plural(data.key, data.count), data.text)
    }

    // A count written the page's way ("1,234") still takes its form from the
    // number; every language's forms of the figures' lines.
    function test_shownCount_data() {
        const sessions = "community.sessions"
        const found = "assistant.modsCount"
        return [
            { tag: "ru 1 session", language: "ru", key: sessions, count: 1, text: "1 сессия с {date}" },
            { tag: "ru 2 sessions", language: "ru", key: sessions, count: 2, text: "2 сессии с {date}" },
            { tag: "ru 5 sessions", language: "ru", key: sessions, count: 5, text: "5 сессий с {date}" },
            { tag: "ru 21 sessions", language: "ru", key: sessions, count: 21, text: "21 сессия с {date}" },
            { tag: "ru 1,234 sessions", language: "ru", key: sessions, count: 1234, shown: "1 234", text: "1 234 сессии с {date}" },
            { tag: "ru 1,235 sessions", language: "ru", key: sessions, count: 1235, shown: "1 235", text: "1 235 сессий с {date}" },
            { tag: "ru 1,221 sessions", language: "ru", key: sessions, count: 1221, shown: "1 221", text: "1 221 сессия с {date}" },
            { tag: "uk 3 sessions", language: "uk", key: sessions, count: 3, text: "3 сесії з {date}" },
            { tag: "pl 22 sessions", language: "pl", key: sessions, count: 22, text: "22 sesje od {date}" },
            { tag: "pl 1,225 sessions", language: "pl", key: sessions, count: 1225, shown: "1 225", text: "1 225 sesji od {date}" },
            { tag: "cs 1 session", language: "cs", key: sessions, count: 1, text: "1 relace od {date}" },
            { tag: "en 1 session", language: "en", key: sessions, count: 1, text: "1 session since {date}" },
            { tag: "en 1,001 sessions", language: "en", key: sessions, count: 1001, shown: "1,001", text: "1,001 sessions since {date}" },
            { tag: "fr 0 session", language: "fr", key: sessions, count: 0, text: "0 session depuis le {date}" },
            { tag: "ja 1 session", language: "ja", key: sessions, count: 1, text: "{date} 以降 1 セッション" },
            // The form follows the mods found; the total asked for stays for the page.
            { tag: "ru 1 mod of", language: "ru", key: found, count: 1, text: "1 мод из {total}" },
            { tag: "ru 12 mods of", language: "ru", key: found, count: 12, text: "12 модов из {total}" },
            { tag: "ru 21 mods of", language: "ru", key: found, count: 21, text: "21 мод из {total}" },
            { tag: "ru 24 mods of", language: "ru", key: found, count: 24, text: "24 мода из {total}" },
            { tag: "en 1 mod of", language: "en", key: found, count: 1, text: "1 mod of {total}" },
            { tag: "en 12 mods of", language: "en", key: found, count: 12, text: "12 mods of {total}" },
            { tag: "pl 5 mods of", language: "pl", key: found, count: 5, text: "5 modów z {total}" },
        ]
    }

    function test_shownCount(data) {
        verify(i18n.useCatalogue(data.language))
        compare(store.requests.plural(data.key, data.count, data.shown), data.text)
    }

    // A text without forms, a missing key and the general form read without a count.
    function test_plainAndMissing() {
        verify(i18n.useCatalogue("ru"))
        compare(store.requests.plural("library.selectedCount", 5), store.t("library.selectedCount").replace("{count}", "5"))
        compare(store.requests.plural("no.such.key", 3), "no.such.key")
        compare(store.t("stats.launches"), "{count} запуска")
        compare(store.requests.plural("copy.minecraftLauncher.projectsSuffix", 21), " проект")
    }
}
