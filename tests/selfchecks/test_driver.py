#!/usr/bin/env python3
"""The driver judged against a stub launcher that misbehaves on request."""
import json
import os
import shutil
import tempfile
import time
import unittest

import run_check

HERE = os.path.dirname(os.path.abspath(__file__))
STUB = os.path.join(HERE, "stub_launcher.py")


class DriverTest(unittest.TestCase):
    def setUp(self):
        self.top = tempfile.mkdtemp(prefix="selfcheck-driver-")
        self.addCleanup(shutil.rmtree, self.top, True)
        template = os.path.join(self.top, "profiles", "default")
        os.makedirs(template)
        # An old report from an earlier run: it must never count for this one.
        with open(os.path.join(template, "stale.json"), "w") as handle:
            json.dump({"passed": True, "error": ""}, handle)
        old = time.time() - 3600
        os.utime(os.path.join(template, "stale.json"), (old, old))
        os.makedirs(os.path.join(self.top, "cases"))
        self.artifacts = os.path.join(self.top, "artifacts")

    def run_case(self, mode, keep=False, **case):
        case.setdefault("args", ["--check-stub"])
        case.setdefault("report", "stub.json")
        case.setdefault("timeout", 10)
        case.setdefault("env", {})
        case["env"].setdefault("STUB_MODE", mode)
        case["env"].setdefault("STUB_REPORT", case["report"] or "stub.json")
        path = os.path.join(self.top, "cases", f"{mode}.json")
        with open(path, "w") as handle:
            json.dump(case, handle)
        result = run_check.run_case(path, STUB, self.artifacts, keep)
        self.assertLessEqual(result.overhead, 2.0)
        if keep:
            self.addCleanup(shutil.rmtree, result.run_dir, True)
        return result if keep else (result.passed, result.message)

    def test_verdicts(self):
        # (mode, case keys, passes, part of the message)
        table = [
            ("pass", {"checks": ["one", "two"]}, True, "passed"),
            ("pass", {"checks": ["one"]}, False, "checks"),
            ("missing", {}, False, "no report stub.json"),
            ("stale", {"report": "stale.json"}, False, "stale"),
            ("failed", {}, False, "Deadline in phase 2"),
            ("exit3", {}, False, "exit code 3, expected 0"),
            ("exit3", {"exit": 3}, True, "passed"),
            ("hang", {"timeout": 2}, False, "time-out at 2 s"),
            ("missing", {"report": None, "absent": ["stub.json"]}, True, "passed"),
            # A failing run must still leave this run's report behind.
            ("failed-silent", {"exit": 1, "verdict": False}, False, "no report stub.json"),
            ("failed-silent", {"exit": 1, "verdict": False, "report": "stale.json"}, False, "stale"),
        ]
        for mode, keys, passes, text in table:
            with self.subTest(mode=mode, keys=keys):
                passed, message = self.run_case(mode, **keys)
                self.assertEqual(passed, passes, message)
                self.assertIn(text, message)

    def test_failed_run_keeps_its_folder(self):
        passed, message = self.run_case("failed")
        self.assertFalse(passed)
        kept = os.path.join(self.artifacts, "failed")
        self.assertTrue(os.path.isfile(os.path.join(kept, "profile", "stub.json")), message)
        self.assertTrue(os.path.isfile(os.path.join(kept, "profile", ".design-fixture")))

    def test_ending_d_ends_by_pid_after_the_report(self):
        result = self.run_case("census", keep=True, ending="D", verdict=False,
                               fields=[["checks", "==", ["one", "two"]]])
        self.assertTrue(result.passed, result.message)
        profile = os.path.join(result.run_dir, "profile")
        with open(os.path.join(profile, "terminated")) as handle:
            terminated = int(handle.read())
        self.assertGreaterEqual(terminated, os.stat(os.path.join(profile, "stub.json")).st_mtime_ns)

    def test_leftover_child_fails_and_is_ended(self):
        passed, message = self.run_case("leave-child")
        self.assertFalse(passed)
        self.assertIn("outlived the launcher", message)
        with open(os.path.join(self.artifacts, "leave-child", "profile", "child.pid")) as handle:
            child = int(handle.read())
        deadline = time.monotonic() + 3
        while run_check._stat(child) and run_check._stat(child)[2] != "Z" and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertFalse(run_check._stat(child) and run_check._stat(child)[2] != "Z")

    def test_tray_and_sound_server(self):
        passed, message = self.run_case("services", needs=["tray", "audio"])
        self.assertTrue(passed, message)
        # Both ended with the run, by their pids.
        self.assertEqual(run_check._descendants(os.getpid()), [])

    def test_two_process_sequences(self):
        # (case keys, the launcher runs seen on the profile)
        table = [
            ("census", {"ending": "D",
                        "then": {"args": ["--again"], "ending": "exit", "env": {"STUB_MODE": "pass"}}},
             ["--check-stub", "--again"]),
            ("ready-file", {"whenFile": {"file": "ready", "args": ["--second"]}},
             ["--check-stub", "--second"]),
        ]
        for mode, keys, runs in table:
            with self.subTest(mode=mode):
                result = self.run_case(mode, keep=True, **keys)
                self.assertTrue(result.passed, result.message)
                with open(os.path.join(result.run_dir, "profile", "runs.log")) as handle:
                    self.assertEqual(handle.read().split("\n")[:-1], runs)


if __name__ == "__main__":
    unittest.main()
