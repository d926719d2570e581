#!/usr/bin/env python3
"""Fixtures of the shared-pack checks, made on the spot rather than stored.

configs: small authored config files under an instance's game/config, in
folders of their own plus loose files (the picker's group "other"); the last
loose file has a space and non-ASCII letters in its name, so the checks type
such a path for real.

workshop: a workshop review fixture whose pack lists N manifest files,
"fixture-0" to "fixture-<N-1>", titled "Fixture content <n>", written as
compact JSON because the launcher reads at most 131072 bytes of it.
"""

import json
import os
import sys

WORKSHOP_LIMIT = 131072
LOOSE_LAST = "özel ayar.json"


def write_configs(instance_dir, folders, per_folder, loose):
    """Writes folders x per_folder files plus `loose` files; returns their count."""
    root = os.path.join(instance_dir, "game", "config")
    written = 0
    for folder in range(folders):
        group = os.path.join(root, f"fixture-group-{folder:02d}")
        os.makedirs(group, exist_ok=True)
        for index in range(per_folder):
            with open(os.path.join(group, f"setting-{index:02d}.toml"), "w", encoding="utf-8") as handle:
                handle.write(f"# fixture group {folder}, file {index}\nvalue = {index}\n")
            written += 1
    os.makedirs(root, exist_ok=True)
    names = [f"loose-{index}.json" for index in range(max(0, loose - 1))] + ([LOOSE_LAST] if loose else [])
    for name in names:
        with open(os.path.join(root, name), "w", encoding="utf-8") as handle:
            json.dump({"fixture": name}, handle, ensure_ascii=False)
        written += 1
    return written


def workshop_fixture(files):
    """The review fixture: one owned pack whose manifest holds `files` mods."""
    owner = "fixture-owner"
    manifest_files = [{"projectId": f"fixture-{n}", "versionId": f"fixture-{n}-1", "kind": "mod", "enabled": True,
                       "title": f"Fixture content {n}"} for n in range(files)]
    return {"pack": {
        "id": "fixture-pack", "name": "Fixture pack", "owner": owner, "role": "owner",
        "gameVersion": "1.21.1", "loader": "fabric", "packRevision": 1,
        "manifest": {"files": manifest_files, "missing": [], "gameVersion": "1.21.1", "loader": "fabric"},
        "members": [{"id": owner, "name": "Fixture owner", "username": "fixture-owner", "role": "owner"}],
    }}


def write_workshop(path, files):
    text = json.dumps(workshop_fixture(files), separators=(",", ":"))
    if len(text.encode("utf-8")) >= WORKSHOP_LIMIT:
        raise ValueError(f"workshop fixture of {files} files exceeds {WORKSHOP_LIMIT} bytes")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as handle:
        handle.write(text)


if __name__ == "__main__":
    # fixture_packs.py configs <instance dir> <folders> <per folder> <loose>
    # fixture_packs.py workshop <path> <files>
    if sys.argv[1] == "configs":
        print(write_configs(sys.argv[2], *map(int, sys.argv[3:6])))
    else:
        write_workshop(sys.argv[2], int(sys.argv[3]))
