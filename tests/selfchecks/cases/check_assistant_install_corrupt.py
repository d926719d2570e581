import json
import os


def after(profile, run_dir):
    """The damaged dependency failed both rows: the new instance holds no mod
    file and no record of one."""
    instances = os.path.join(profile, "instances")
    created = [name for name in os.listdir(instances) if name != "demo"]
    assert len(created) == 1, f"expected one new instance, found {created}"
    folder = os.path.join(instances, created[0])
    mods = os.path.join(folder, "game", "mods")
    left = os.listdir(mods) if os.path.isdir(mods) else []
    assert not left, f"files were committed: {left}"
    records = os.path.join(folder, "content.json")
    if os.path.isfile(records):
        with open(records, encoding="utf-8") as handle:
            text = handle.read()
        assert "fixture-" not in text, "content records were committed"
