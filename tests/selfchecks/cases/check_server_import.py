"""A new instance on 1.20.1 Forge named after the address, and a real status ping."""

import json
import os


def instances(profile):
    found = {}
    root = os.path.join(profile, "instances")
    for name in os.listdir(root):
        path = os.path.join(root, name, "instance.json")
        if os.path.isfile(path):
            with open(path, encoding="utf-8") as handle:
                found[name] = json.load(handle)
    return found


def served(run_dir):
    try:
        with open(os.path.join(run_dir, "status-count"), encoding="utf-8") as handle:
            return int(handle.read().strip())
    except (OSError, ValueError):
        return 0


def after(profile, run_dir):
    with open(os.path.join(run_dir, "status-port"), encoding="utf-8") as handle:
        address = f"127.0.0.1:{int(handle.read().strip())}"
    assert served(run_dir) >= 1, "the status server served no status"
    created = {key: value for key, value in instances(profile).items() if key != "demo"}
    assert len(created) == 1, f"created instances {sorted(created)}"
    record = next(iter(created.values()))
    assert (record.get("name"), record.get("gameVersion"), record.get("loader")) == (address, "1.20.1", "forge"), \
        f"created record {record}"
