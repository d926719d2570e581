import QtQuick
import QtTest
import VynLauncher
import "StoreFixture.js" as Fixture
import "../support/QuickFixture.js" as Quick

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
        compare(store.plural("stats.launches", data.count), data.text)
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
        ]
    }

    function test_otherCounts(data) {
        verify(i18n.useCatalogue(data.language))
        compare(store.plural(data.key, data.count), data.text)
    }

    // A text without forms, a missing key and the general form read without a count.
    function test_plainAndMissing() {
        verify(i18n.useCatalogue("ru"))
        compare(store.plural("library.selectedCount", 5), store.t("library.selectedCount").replace("{count}", "5"))
        compare(store.plural("no.such.key", 3), "no.such.key")
        compare(store.t("stats.launches"), "{count} запуска")
        compare(store.plural("copy.minecraftLauncher.projectsSuffix", 21), " проект")
    }
}
