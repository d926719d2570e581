"""What the organizer runs leave in the two instance records."""

import json
import os

TEMPLATE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "profiles", "library-two")


def record(root, instance):
    with open(os.path.join(root, "instances", instance, "instance.json"), encoding="utf-8") as handle:
        return json.load(handle)


def judge(profile):
    """The first record carries the group and colour, the second is as the template made it."""
    first = record(profile, "alpine")
    assert first.get("group") == "Native organizer check" and first.get("color") == "mint", f"first record {first}"
    assert record(profile, "bramble") == record(TEMPLATE, "bramble"), "the second record changed"
    return first
