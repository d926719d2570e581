"""The mod left the mods folder for the instance's trash, bytes unchanged."""

import os

FIXTURE = b"VYN log-action fixture\n"


def after(profile, run_dir):
    instance = os.path.join(profile, "instances", "demo")
    mods = os.listdir(os.path.join(instance, "game", "mods"))
    assert not {"logged-fixture.jar", "logged-fixture.jar.disabled"} & set(mods), f"mods still hold {mods}"
    trash = os.path.join(instance, ".trash")
    kept = [name for name in os.listdir(trash) if name.endswith("-logged-fixture.jar.disabled")]
    assert len(kept) == 1, f"trash holds {os.listdir(trash)}"
    with open(os.path.join(trash, kept[0]), "rb") as handle:
        assert handle.read() == FIXTURE, "the trashed file lost its bytes"
