"""The token planted in the synthetic log never leaves the core: the model's
request carries it masked, and the check's report does not hold it."""

import json
import os

PLANTED = "vyn-planted-fixture-token-7f3e21"


def after(profile, run_dir):
    with open(os.path.join(profile, "instances", "demo", "game", "logs", "latest.log"), encoding="utf-8") as handle:
        assert PLANTED in handle.read(), "the synthetic log lost its planted token"
    with open(os.path.join(profile, "core", "ai", "requests.jsonl"), encoding="utf-8") as handle:
        lines = [json.loads(line) for line in handle if line.strip()]
    assert lines, "no request was sent"
    for line in lines:
        body = json.dumps(line)
        assert PLANTED not in body, "the planted token was sent to the model"
        assert "[masked]" in body, "the request does not show the token masked"
    with open(os.path.join(profile, "ai-log-native.json"), encoding="utf-8") as handle:
        assert PLANTED not in handle.read(), "the report holds the planted token"
