"""Key parity of the message catalogues.

English decides which keys exist; every language the launcher offers holds the
same keys in the same files, the same placeholders per key, and plural sets
(object values) with the categories its language needs. Playful variants
(<language>.lolcat) only override texts, so they may hold fewer keys but none
English lacks.
"""

import json
import os
import re

ENGLISH = "en"
VARIANT_SUFFIX = ".lolcat"

CLDR_CATEGORIES = {"zero", "one", "two", "few", "many", "other"}

# Categories each language needs, and the ones it may add.
PLURAL_RULES = {
    **{lang: ({"one", "other"}, set()) for lang in ("en", "de", "es", "fr", "it", "nl", "pt", "tr")},
    "cs": ({"one", "few", "other"}, {"many"}),
    **{lang: ({"one", "few", "many", "other"}, set()) for lang in ("pl", "ru", "uk")},
    **{lang: ({"other"}, set()) for lang in ("ja", "ko", "zh")},
}

PLACEHOLDER = re.compile(r"%L?\d+|\{[A-Za-z_][A-Za-z0-9_.]*\}")


def placeholders(text):
    return sorted(set(PLACEHOLDER.findall(text)))


def _no_duplicates(pairs):
    seen = {}
    for key, value in pairs:
        if key in seen:
            raise ValueError("key %s appears twice" % key)
        seen[key] = value
    return seen


def read_catalogue(path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f, object_pairs_hook=_no_duplicates)
    if not isinstance(data, dict):
        raise ValueError("not a JSON object")
    return data


def read_folder(folder):
    """{file name: {key: value}} of one language folder; problems are raised."""
    files = {}
    for name in sorted(os.listdir(folder)):
        if name.endswith(".json"):
            files[name] = read_catalogue(os.path.join(folder, name))
    return files


def value_placeholders(value):
    if isinstance(value, dict):
        found = set()
        for form in value.values():
            if isinstance(form, str):
                found.update(placeholders(form))
        return sorted(found)
    return placeholders(value) if isinstance(value, str) else []


def check_value(language, where, key, value, wanted):
    """Problems of one translated value against the English placeholders."""
    problems = []
    if isinstance(value, str):
        if not value.strip():
            problems.append("%s: key %s is empty" % (where, key))
        elif placeholders(value) != wanted:
            problems.append("%s: key %s has placeholders %s, English has %s"
                            % (where, key, placeholders(value), wanted))
        return problems
    if not isinstance(value, dict):
        return ["%s: key %s is neither a text nor a plural set" % (where, key)]
    needed, optional = PLURAL_RULES.get(language.split(".")[0], ({"other"}, CLDR_CATEGORIES))
    categories = set(value)
    unknown = categories - CLDR_CATEGORIES
    if unknown:
        problems.append("%s: key %s has plural categories that do not exist: %s"
                        % (where, key, sorted(unknown)))
    missing = needed - categories
    if missing:
        problems.append("%s: key %s lacks plural forms %s" % (where, key, sorted(missing)))
    extra = categories - needed - optional - unknown
    if extra:
        problems.append("%s: key %s has plural forms the language does not use: %s"
                        % (where, key, sorted(extra)))
    for category in sorted(categories & CLDR_CATEGORIES):
        form = value[category]
        if not isinstance(form, str) or not form.strip():
            problems.append("%s: key %s, form %s is not a text" % (where, key, category))
            continue
        found = placeholders(form)
        # A form may leave the number out ("one mod"), never bring a new one;
        # "other" stands for every number and carries them all.
        if not set(found) <= set(wanted) or (category == "other" and found != wanted):
            problems.append("%s: key %s, form %s has placeholders %s, English has %s"
                            % (where, key, category, found, wanted))
    return problems


def check_language(language, folder, english, complete):
    """Problems of one language folder against English ({file: {key: value}})."""
    try:
        own = read_folder(folder)
    except (OSError, ValueError) as error:
        return ["%s: cannot be read: %s" % (language, error)]
    problems = []
    for name in sorted(set(english) | set(own)):
        where = "%s/%s" % (language, name)
        if name not in english:
            problems.append("%s: file English lacks" % where)
            continue
        if name not in own:
            if complete:
                problems.append("%s: missing file" % where)
            continue
        base, texts = english[name], own[name]
        if complete:
            for key in sorted(set(base) - set(texts)):
                problems.append("%s: missing key %s" % (where, key))
        for key in sorted(set(texts) - set(base)):
            problems.append("%s: extra key %s" % (where, key))
        for key in sorted(set(texts) & set(base)):
            problems.extend(check_value(language, where, key, texts[key], value_placeholders(base[key])))
    return problems


def offered_languages(assets):
    with open(os.path.join(assets, "languages.json"), encoding="utf-8") as f:
        return [entry["id"] for entry in json.load(f)]


def check_tree(assets):
    """Every problem of the catalogues under assets/translations, as sentences."""
    root = os.path.join(assets, "translations")
    try:
        english = read_folder(os.path.join(root, ENGLISH))
    except (OSError, ValueError) as error:
        return ["%s: cannot be read: %s" % (ENGLISH, error)]
    problems = []
    for name, texts in sorted(english.items()):
        for key, value in sorted(texts.items()):
            problems.extend(check_value(ENGLISH, "%s/%s" % (ENGLISH, name), key, value, value_placeholders(value)))
    folders = {name for name in os.listdir(root) if os.path.isdir(os.path.join(root, name))}
    languages = offered_languages(assets)
    for language in languages:
        if language not in folders:
            problems.append("%s: the language is offered but has no catalogue folder" % language)
    for language in sorted(folders - {ENGLISH}):
        variant = language.endswith(VARIANT_SUFFIX)
        if not variant and language not in languages:
            problems.append("%s: a catalogue folder for a language that is not offered" % language)
        problems.extend(check_language(language, os.path.join(root, language), english, complete=not variant))
    return problems


if __name__ == "__main__":
    import sys
    found = check_tree(sys.argv[1] if len(sys.argv) > 1 else "assets")
    print("\n".join(found))
    sys.exit(1 if found else 0)
