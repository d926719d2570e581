"""The shipped catalogues keep key parity, and the check names what breaks it."""

import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import parity  # noqa: E402

ASSETS = os.environ.get("VYN_ASSETS_SOURCE",
                        os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets"))


def write(root, relative, data):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(data if isinstance(data, str) else json.dumps(data, ensure_ascii=False))


class ShippedCatalogues(unittest.TestCase):
    def test_every_offered_language_holds_the_english_keys(self):
        self.assertEqual(len(parity.offered_languages(ASSETS)), 15)
        problems = parity.check_tree(ASSETS)
        self.assertEqual(problems, [], "\n" + "\n".join(problems))


class Faults(unittest.TestCase):
    """A small tree with one fault of each kind; each is named by language, file and key."""

    def tree(self, languages, files):
        """A temporary assets folder: languages.json and the given catalogue files."""
        root = tempfile.mkdtemp(prefix="vyn-parity-")
        self.addCleanup(lambda: __import__("shutil").rmtree(root))
        write(root, "languages.json", [{"id": lang} for lang in languages])
        for relative, data in files.items():
            write(root, "translations/" + relative, data)
        return root

    ENGLISH = {
        "en/a.json": {"a.one": "One", "a.count": "{count} mods", "a.pct": "%1 of %2"},
        "en/b.json": {"b.name": "Hello, {name}"},
    }

    def test_faults_are_named(self):
        cases = [
            ("missing key", {"de/a.json": {"a.one": "Eins", "a.count": "{count} Mods"}},
             ["de/a.json: missing key a.pct"]),
            ("extra key", {"de/a.json": {"a.one": "Eins", "a.count": "{count} Mods", "a.pct": "%1 von %2",
                                         "a.stale": "Alt"}},
             ["de/a.json: extra key a.stale"]),
            ("key in the wrong file", {"de/a.json": {"a.one": "Eins", "a.count": "{count} Mods", "a.pct": "%1 von %2",
                                                     "b.name": "Hallo, {name}"}, "de/b.json": {}},
             ["de/a.json: extra key b.name", "de/b.json: missing key b.name"]),
            ("lost placeholder", {"de/a.json": {"a.one": "Eins", "a.count": "Mods", "a.pct": "%1 von %2"}},
             ["de/a.json: key a.count has placeholders [], English has ['{count}']"]),
            ("renamed placeholder", {"de/a.json": {"a.one": "Eins", "a.count": "{Anzahl} Mods", "a.pct": "%1 von %3"}},
             ["de/a.json: key a.count has placeholders ['{Anzahl}'], English has ['{count}']",
              "de/a.json: key a.pct has placeholders ['%1', '%3'], English has ['%1', '%2']"]),
            ("empty text", {"de/a.json": {"a.one": " ", "a.count": "{count} Mods", "a.pct": "%1 von %2"}},
             ["de/a.json: key a.one is empty"]),
            ("missing file", {"de/a.json": {"a.one": "Eins", "a.count": "{count} Mods", "a.pct": "%1 von %2"},
                              "de/b.json": None, "de/c.json": {}},
             ["de/b.json: missing file", "de/c.json: file English lacks"]),
            ("unreadable file", {"de/a.json": '{"a.one": "Eins", "a.one": "Zwei"}'},
             ["de: cannot be read: key a.one appears twice"]),
        ]
        for name, files, expected in cases:
            with self.subTest(name):
                tree = dict(self.ENGLISH)
                tree.setdefault("de/b.json", {"b.name": "Hallo, {name}"})
                tree.update(files)
                tree = {path: data for path, data in tree.items() if data is not None}
                problems = parity.check_tree(self.tree(["en", "de"], tree))
                self.assertEqual(problems, expected)

    def test_plural_sets(self):
        english = {"en/a.json": {"a.count": {"one": "{count} mod", "other": "{count} mods"}}}
        cases = [
            ("en", {"one": "{count} mod", "other": "{count} mods"}, []),
            ("de", {"one": "ein Mod", "other": "{count} Mods"}, []),
            ("de", {"other": "{count} Mods"}, ["de/a.json: key a.count lacks plural forms ['one']"]),
            ("de", {"one": "{count} Mod", "few": "{count} Mods", "other": "{count} Mods"},
             ["de/a.json: key a.count has plural forms the language does not use: ['few']"]),
            ("de", {"one": "{count} Mod", "plenty": "{count} Mods", "other": "{count} Mods"},
             ["de/a.json: key a.count has plural categories that do not exist: ['plenty']"]),
            ("de", {"one": "{count} Mod", "other": "Mods"},
             ["de/a.json: key a.count, form other has placeholders [], English has ['{count}']"]),
            ("de", {"one": "{n} Mod", "other": "{count} Mods"},
             ["de/a.json: key a.count, form one has placeholders ['{n}'], English has ['{count}']"]),
            ("de", {"one": 1, "other": "{count} Mods"}, ["de/a.json: key a.count, form one is not a text"]),
            ("cs", {"one": "{count} mod", "few": "{count} mody", "other": "{count} modů"}, []),
            ("cs", {"one": "{count} mod", "few": "{count} mody", "many": "{count} modu", "other": "{count} modů"}, []),
            ("cs", {"one": "{count} mod", "other": "{count} modů"}, ["cs/a.json: key a.count lacks plural forms ['few']"]),
            ("pl", {"one": "{count} mod", "few": "{count} mody", "other": "{count} modów"},
             ["pl/a.json: key a.count lacks plural forms ['many']"]),
            ("pl", {"one": "{count} mod", "few": "{count} mody", "many": "{count} modów", "other": "{count} moda"}, []),
            ("ja", {"other": "{count} 個の MOD"}, []),
            ("ja", {"one": "{count} 個", "other": "{count} 個"},
             ["ja/a.json: key a.count has plural forms the language does not use: ['one']"]),
            ("ja", ["{count}"], ["ja/a.json: key a.count is neither a text nor a plural set"]),
        ]
        for language, value, expected in cases:
            with self.subTest(language=language, value=value):
                tree = dict(english)
                if language != "en":
                    tree["%s/a.json" % language] = {"a.count": value}
                else:
                    tree["en/a.json"] = {"a.count": value}
                languages = ["en"] if language == "en" else ["en", language]
                self.assertEqual(parity.check_tree(self.tree(languages, tree)), expected)

    def test_offered_languages_and_variants(self):
        tree = dict(self.ENGLISH)
        tree["de/a.json"] = {"a.one": "Eins", "a.count": "{count} Mods", "a.pct": "%1 von %2"}
        tree["de/b.json"] = {"b.name": "Hallo, {name}"}
        # A playful variant overrides some texts only, but never invents a key.
        tree["en.lolcat/a.json"] = {"a.one": "WUN", "a.lol": "LOL"}
        tree["xx/a.json"] = {}
        problems = parity.check_tree(self.tree(["en", "de", "fr"], tree))
        self.assertEqual(problems, [
            "fr: the language is offered but has no catalogue folder",
            "en.lolcat/a.json: extra key a.lol",
            "xx: a catalogue folder for a language that is not offered",
            "xx/a.json: missing key a.count",
            "xx/a.json: missing key a.one",
            "xx/a.json: missing key a.pct",
            "xx/b.json: missing file",
        ])


if __name__ == "__main__":
    unittest.main(verbosity=2)
