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
            ("pass", {"files": {"stub.json": {"passed": True, "error": "", "checks": ["one", "two"]}}},
             True, "passed"),
            ("pass", {"files": {"stub.json": {"passed": False}}}, False, "stub.json holds"),
            ("pass", {"files": {"none.json": []}}, False, "none.json unreadable"),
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

    def test_time_out_ends_own_pids_and_tells_the_report(self):
        passed, message = self.run_case("hang-helper", timeout=2)
        self.assertFalse(passed)
        self.assertIn("time-out at 2 s", message)
        self.assertIn("Deadline in phase 4", message)
        with open(os.path.join(self.artifacts, "hang-helper", "profile", "child.pid")) as handle:
            helper = int(handle.read())
        self.assertFalse(run_check._stat(helper) and run_check._stat(helper)[2] != "Z")

    def test_tray_and_sound_server(self):
        passed, message = self.run_case("services", needs=["tray", "audio"])
        self.assertTrue(passed, message)
        # Both ended with the run, by their pids.
        self.assertEqual(run_check._descendants(os.getpid()), [])

    def test_game_sessions_end_as_the_receipts_ask(self):
        result = self.run_case("sessions", keep=True, ending="D", sleepers=2, checks=["first", "last"])
        self.assertTrue(result.passed, result.message)
        self.assertEqual(run_check._descendants(os.getpid()), [])

    def test_report_records(self):
        report = {"phases": [{"phase": "hidden", "passed": True, "path": "game-hide"},
                             {"phase": "returned-frame"}, {"phase": "complete", "passed": False}]}
        # (case keys, passes)
        table = [
            ({"sequence": ["phases", "phase", ["hidden", "returned-frame", "complete"]]}, True),
            ({"sequence": ["phases", "phase", ["hidden", "complete"]]}, False),
            ({"items": [["phases", "path", "==", "game-hide"]]}, True),
            ({"items": [["phases", "passed", "==", True]]}, False),
            ({"includes": [["phases", "phase", "complete"]]}, True),
            ({"includes": [["phases", "phase", "show"]]}, False),
        ]
        for keys, passes in table:
            with self.subTest(keys=keys):
                try:
                    run_check.judge_records(keys, report, "r.json")
                    passed = True
                except run_check.Failure:
                    passed = False
                self.assertEqual(passed, passes)

    def test_two_process_sequences(self):
        # (case keys, the launcher runs seen on the profile)
        table = [
            ("census", {"ending": "D",
                        "then": {"args": ["--again"], "ending": "exit", "env": {"STUB_MODE": "pass"}}},
             ["--check-stub", "--again"]),
            ("ready-file", {"whenFile": {"file": "ready", "args": ["--second"]}},
             ["--check-stub", "--second"]),
            ("ready-file", {"whenFile": {"file": "ready", "args": ["--second", "--exit", "4"], "exit": 4}},
             ["--check-stub", "--second --exit 4"]),
            ("pass", {"whenFile": {"file": "ready", "args": ["--second"], "started": False}},
             ["--check-stub"]),
        ]
        for mode, keys, runs in table:
            with self.subTest(mode=mode):
                result = self.run_case(mode, keep=True, **keys)
                self.assertTrue(result.passed, result.message)
                profile = os.path.join(result.run_dir, "profile")
                with open(os.path.join(profile, "runs.log")) as handle:
                    self.assertEqual(handle.read().split("\n")[:-1], runs)
                if "whenFile" in keys and len(runs) > 1:
                    # Nothing of the test's environment reaches the second launcher.
                    with open(os.path.join(profile, "second.env")) as handle:
                        self.assertEqual(handle.read(), "")
                    with open(os.path.join(result.run_dir, "second-exit")) as handle:
                        self.assertEqual(int(handle.read()), keys["whenFile"].get("exit", 0))

    def test_second_launcher_failures(self):
        # (mode, whenFile, part of the message)
        table = [
            ("pass", {"file": "ready", "args": ["--second"]}, "ready never showed"),
            ("ready-file", {"file": "ready", "args": ["--second", "--exit", "4"]},
             "ended with 4, expected 0"),
            ("ready-file", {"file": "ready", "args": ["--second"], "started": False}, "ready showed"),
        ]
        for mode, when, text in table:
            with self.subTest(mode=mode, when=when):
                passed, message = self.run_case(mode, whenFile=when)
                self.assertFalse(passed)
                self.assertIn(text, message)

    def test_second_launcher_is_ended_by_pid(self):
        grace = run_check.SECOND_GRACE
        run_check.SECOND_GRACE = 1.0
        self.addCleanup(setattr, run_check, "SECOND_GRACE", grace)
        passed, message = self.run_case("ready-file", whenFile={"file": "ready", "args": ["--second", "--hang"]})
        self.assertFalse(passed)
        self.assertIn("did not end within 1 s", message)
        with open(os.path.join(self.artifacts, "ready-file", "profile", "second.pid")) as handle:
            pid = int(handle.read())
        self.assertIsNone(run_check._stat(pid))


if __name__ == "__main__":
    unittest.main()
