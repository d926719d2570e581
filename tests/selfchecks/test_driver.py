#!/usr/bin/env python3
"""The driver judged against a stub launcher that misbehaves on request."""
import hashlib
import json
import os
import shutil
import socket
import tempfile
import threading
import time
import unittest
import urllib.error
import urllib.request

import catalogue_server
import run_check
import status_server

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
            ("pass", {"texts": {"runs.log": "--check-stub\n"}}, True, "passed"),
            ("pass", {"texts": {"runs.log": "--check-stub"}}, False, "runs.log holds"),
            ("pass", {"fixtures": {"list.json": {"items": [{"a": 1}]}},
                      "fileIncludes": {"list.json": [["items", "a", 1]]}}, True, "passed"),
            ("pass", {"fixtures": {"list.json": {"items": [{"a": 1}]}},
                      "fileIncludes": {"list.json": [["items", "a", 2]]}}, False, "no items element"),
            # A failing run must still leave this run's report behind.
            ("failed-silent", {"exit": 1, "verdict": False}, False, "no report stub.json"),
            ("failed-silent", {"exit": 1, "verdict": False, "report": "stale.json"}, False, "stale"),
        ]
        for mode, keys, passes, text in table:
            with self.subTest(mode=mode, keys=keys):
                passed, message = self.run_case(mode, **keys)
                self.assertEqual(passed, passes, message)
                self.assertIn(text, message)

    def test_time_factor(self):
        # (VYN_TEST_TIME_FACTOR, the factor the launcher is given); None: measured
        table = [("2.5", 2.5), ("0.3", 1.0), ("40", 10.0), ("2.04", 2.0), ("slow", None), ("inf", None), (None, None)]
        saved = os.environ.get("VYN_TEST_TIME_FACTOR")
        self.addCleanup(lambda: os.environ.__setitem__("VYN_TEST_TIME_FACTOR", saved) if saved is not None
                        else os.environ.pop("VYN_TEST_TIME_FACTOR", None))
        for given, expected in table:
            if given is None:
                os.environ.pop("VYN_TEST_TIME_FACTOR", None)
            else:
                os.environ["VYN_TEST_TIME_FACTOR"] = given
            factor = run_check.time_factor()
            if expected is None:
                self.assertTrue(1.0 <= factor <= 10.0, (given, factor))
            else:
                self.assertEqual(factor, expected, given)

    def test_launcher_environment(self):
        # The platform's and the sanitizer runtimes' variables reach the launcher; the caller's others do not.
        table = [("ASAN_OPTIONS", True), ("LSAN_OPTIONS", True), ("UBSAN_OPTIONS", True), ("QT_QPA_PLATFORM", True),
                 ("VYN_SANITIZE", False), ("STUB_MODE", False), ("MY_ASAN_OPTIONS", False)]
        for name, kept in table:
            saved = os.environ.get(name)
            self.addCleanup(lambda name=name, saved=saved: os.environ.__setitem__(name, saved) if saved is not None
                            else os.environ.pop(name, None))
            os.environ[name] = "log_path=/nonexistent/x"
        env = run_check.platform_env(self.top)
        for name, kept in table:
            self.assertEqual(env.get(name) == "log_path=/nonexistent/x", kept, name)

    def test_wall_clock_case_is_skipped_on_a_loaded_machine(self):
        path = os.path.join(self.top, "cases", "timed.json")
        with open(path, "w") as handle:
            json.dump({"wallClock": True, "args": ["--check-stub"], "report": "stub.json", "timeout": 10,
                       "env": {"STUB_MODE": "pass", "STUB_REPORT": "stub.json"}}, handle)
        saved = os.environ.get("VYN_TEST_TIME_FACTOR")
        self.addCleanup(lambda: os.environ.__setitem__("VYN_TEST_TIME_FACTOR", saved) if saved is not None
                        else os.environ.pop("VYN_TEST_TIME_FACTOR", None))
        argv = [path, "--launcher", STUB, "--artifacts", self.artifacts]
        # (factor, exit code): skipped past the limit, run and judged up to it
        for factor, code in [("3.0", run_check.SKIPPED), ("2.1", run_check.SKIPPED), ("2.0", 0), ("1", 0)]:
            os.environ["VYN_TEST_TIME_FACTOR"] = factor
            self.assertEqual(run_check.main(argv), code, factor)

    def test_case_left_out_of_a_sanitizer_build(self):
        # (case keys, VYN_SANITIZE, exit code): only a case that says so, and only in a sanitizer build
        saved = {name: os.environ.get(name) for name in ("VYN_SANITIZE", "VYN_TEST_TIME_FACTOR")}
        for name, value in saved.items():
            self.addCleanup(lambda name=name, value=value: os.environ.__setitem__(name, value) if value is not None
                            else os.environ.pop(name, None))
        os.environ["VYN_TEST_TIME_FACTOR"] = "1"
        table = [({"sanitized": False}, "1", run_check.SKIPPED), ({"sanitized": False}, None, 0),
                 ({"sanitized": False, "wallClock": True}, "1", run_check.SKIPPED), ({}, "1", 0),
                 ({"sanitized": True}, "1", 0)]
        for keys, sanitize, code in table:
            path = os.path.join(self.top, "cases", "deadlines.json")
            with open(path, "w") as handle:
                json.dump({**keys, "args": ["--check-stub"], "report": "stub.json", "timeout": 10,
                           "env": {"STUB_MODE": "pass", "STUB_REPORT": "stub.json"}}, handle)
            if sanitize is None:
                os.environ.pop("VYN_SANITIZE", None)
            else:
                os.environ["VYN_SANITIZE"] = sanitize
            argv = [path, "--launcher", STUB, "--artifacts", self.artifacts]
            self.assertEqual(run_check.main(argv), code, (keys, sanitize))

    def test_folders(self):
        result = self.run_case("pass", keep=True, folders=["empty-import", "deeper/empty"])
        self.assertTrue(result.passed, result.message)
        for name in ("empty-import", "deeper/empty"):
            self.assertEqual(os.listdir(os.path.join(result.run_dir, "profile", name)), [])
        passed, message = self.run_case("pass", folders=["../outside"])
        self.assertFalse(passed)
        self.assertIn("outside the profile", message)

    def test_after_hook_and_status_server(self):
        # The hook sees the profile and the run folder, where the responder wrote its port.
        hook = os.path.join(self.top, "cases", "disk.py")
        with open(hook, "w") as handle:
            handle.write("import os\n"
                         "def after(profile, run_dir):\n"
                         "    assert os.path.isfile(os.path.join(run_dir, 'status-port')), 'no port'\n"
                         "    assert os.path.isfile(os.path.join(profile, 'gone.txt')), 'disk is wrong'\n")
        table = [({}, False, "after disk.py: disk is wrong"),
                 ({"fixtures": {"gone.txt": "x"}}, True, "passed")]
        for keys, passes, text in table:
            with self.subTest(keys=keys):
                passed, message = self.run_case("pass", after="disk.py", needs=["statusServer"], **keys)
                self.assertEqual(passed, passes, message)
                self.assertIn(text, message)
        passed, message = self.run_case("pass", after="none.py")
        self.assertIn("no after hook none.py", message)

    def test_failed_run_keeps_its_folder(self):
        passed, message = self.run_case("failed")
        self.assertFalse(passed)
        kept = os.path.join(self.artifacts, "failed")
        self.assertTrue(os.path.isfile(os.path.join(kept, "profile", "stub.json")), message)
        self.assertTrue(os.path.isfile(os.path.join(kept, "profile", ".design-fixture")))

    def test_failed_run_with_a_socket_says_why_first(self):
        # The channel's socket cannot be copied: the folder is kept without it,
        # and the failure is told before the copy.
        told = []
        path = os.path.join(self.top, "cases", "failed-channel.json")
        with open(path, "w") as handle:
            json.dump({"args": ["--check-stub"], "report": "stub.json", "timeout": 10,
                       "env": {"STUB_MODE": "failed-channel"}}, handle)
        result = run_check.run_case(path, STUB, self.artifacts, announce=told.append)
        self.assertFalse(result.passed)
        self.assertEqual(len(told), 1)
        self.assertIn("Deadline in phase 7", told[0])
        runtime = os.path.join(self.artifacts, "failed-channel", "runtime")
        self.assertEqual(result.kept, f"run folder kept in {os.path.dirname(runtime)}")
        self.assertEqual(sorted(os.listdir(runtime)), ["note"])

    def test_interface_warnings_in_the_log(self):
        baseline = os.path.join(self.top, "baseline.txt")
        with open(baseline, "w") as handle:
            handle.write("# a comment\n\nkit/Known.qml:3: known -- a reason\n")
        saved = run_check.LOG_BASELINE
        run_check.LOG_BASELINE = baseline
        self.addCleanup(setattr, run_check, "LOG_BASELINE", saved)
        qrc = "qrc:/qt/qml/VynLauncher/qml/kit/"
        # (log lines, passes)
        table = [
            (["2026-01-01T00:00:00Z 4 UI font: Onest"], True),
            ([f"1 {qrc}Choice.qml:560: QML Connections: Detected function \"onOptionsChanged\" in Connections "
              "element. This is probably intended to be a signal handler but no signal of the target matches "
              "the name."], False),
            (["1 TypeError: Cannot read property 'x' of null"], False),
            (["1 ReferenceError: store is not defined"], False),
            ([f"1 {qrc}Row.qml:9:5: QML Row: Binding loop detected for property \"width\""], False),
            ([f"1 {qrc}Known.qml:3: known"], True),
        ]
        for lines, passes in table:
            with self.subTest(lines=lines):
                passed, message = self.run_case("warns", env={"STUB_LOG": json.dumps(lines)})
                self.assertEqual(passed, passes, message)
                if not passes:
                    self.assertIn("interface warnings:\n" + lines[0], message)
        # A run that fails for another reason still names them.
        line = f"1 {qrc}Choice.qml:9: TypeError: Cannot read property 'x' of null"
        passed, message = self.run_case("warns", env={"STUB_LOG": json.dumps([line])}, checks=["one"])
        self.assertFalse(passed)
        self.assertIn("checks", message.splitlines()[0])
        self.assertIn(f"the launcher's log also warned: {line}", message)
        with open(baseline, "a") as handle:
            handle.write("kit/Other.qml:1: other\n")
        passed, message = self.run_case("warns", env={"STUB_LOG": "[]"})
        self.assertFalse(passed)
        self.assertIn("baseline.txt:4: an exception needs its text and, after ' -- ', its reason", message)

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
            ({"last": [["phases", "phase", "==", "complete"]]}, True),
            ({"last": [["phases", "phase", "==", "hidden"]]}, False),
            ({"last": [["missing", "phase", "==", "complete"]]}, False),
        ]
        for keys, passes in table:
            with self.subTest(keys=keys):
                try:
                    run_check.judge_records(keys, report, "r.json")
                    passed = True
                except run_check.Failure:
                    passed = False
                self.assertEqual(passed, passes)

    def test_inner_and_bounded_fields(self):
        profile = os.path.join(self.top, "inner")
        os.makedirs(profile)
        with open(os.path.join(profile, "r.json"), "w") as handle:
            json.dump({"passed": True, "error": "", "hiddenFrames": 2, "dock": {"shaderFailed": False},
                       "boundary": "answers came from the offline catalogue"}, handle)
        # (case keys, passes)
        table = [
            ({"fields": [["hiddenFrames", "<=", 2]], "inner": [["dock", "shaderFailed", "==", False]]}, True),
            ({"fields": [["hiddenFrames", "<=", 1]]}, False),
            ({"inner": [["dock", "shaderFailed", "==", True]]}, False),
            ({"inner": [["missing", "shaderFailed", "==", False]]}, False),
            ({"fields": [["boundary", "contains", "offline catalogue"], ["boundary", "lacks", "Modrinth"]]}, True),
            ({"fields": [["boundary", "contains", "scripted provider"]]}, False),
            ({"fields": [["boundary", "lacks", "offline"]]}, False),
            ({"fields": [["hiddenFrames", "contains", "2"]]}, False),
            ({"keys": ["boundary", "dock", "error", "hiddenFrames", "passed"]}, True),
            ({"keys": ["error", "passed"]}, False),
        ]
        for keys, passes in table:
            with self.subTest(keys=keys):
                try:
                    run_check.judge_report({"report": "r.json", **keys}, profile, 0)
                    passed = True
                except run_check.Failure:
                    passed = False
                self.assertEqual(passed, passes)

    def test_screenshot_size(self):
        profile = os.path.join(self.top, "shots")
        os.makedirs(profile)
        for name, width, height in [("wide.png", 1920, 1080), ("small.png", 10, 10)]:
            with open(os.path.join(profile, name), "wb") as handle:
                handle.write(b"\x89PNG\r\n\x1a\n" + (13).to_bytes(4, "big") + b"IHDR"
                             + width.to_bytes(4, "big") + height.to_bytes(4, "big") + bytes(5))
        with open(os.path.join(profile, "text.png"), "w") as handle:
            handle.write("not an image at all, but long enough")
        # (screenshots, passes)
        table = [(["wide.png"], True), (["wide.png", "small.png"], False), (["text.png"], False)]
        for shots, passes in table:
            with self.subTest(shots=shots):
                try:
                    run_check.judge_files({"screenshots": shots, "shotSize": [1920, 1080]}, profile, self.top)
                    passed = True
                except run_check.Failure:
                    passed = False
                self.assertEqual(passed, passes)

    def test_canned_provider_matches_its_fixture(self):
        import hashlib
        import fixture_mods
        home = os.path.join(self.top, "provider")
        metadata = fixture_mods.write_provider(home, "P7dR8mSH", 300 * 1024)
        with open(os.path.join(home, "live-provider.json"), encoding="utf-8") as handle:
            self.assertEqual(json.load(handle), metadata)
        with open(os.path.join(home, "core", "catalog", "modrinth.json"), encoding="utf-8") as handle:
            project = json.load(handle)["projects"][0]
        self.assertEqual(project["project_id"], "P7dR8mSH")
        version = project["versions"][0]
        self.assertEqual(version["id"], metadata["versionId"])
        entry = version["files"][0]
        with open(os.path.join(home, "core", "catalog", "blobs", entry["sha1"]), "rb") as handle:
            data = handle.read()
        self.assertTrue(200 * 1024 <= len(data) <= 400 * 1024)
        self.assertEqual((entry["filename"], entry["size"]), (metadata["filename"], len(data)))
        self.assertEqual(hashlib.sha512(data).hexdigest(), metadata["sha512"])
        self.assertEqual(hashlib.sha1(data).hexdigest(), entry["sha1"])
    def test_instance_files_against_the_catalogue(self):
        import fixture_mods
        profile = os.path.join(self.top, "jars")
        fixture_mods.sodium_catalogue(profile)
        mods = os.path.join(profile, "instances", "demo", "game", "mods")
        trash = os.path.join(profile, "instances", "demo", ".trash")
        os.makedirs(mods)
        os.makedirs(trash)
        blob = sorted(fixture_mods.catalogue_sha1s(profile))[0]
        shutil.copy(os.path.join(profile, "core", "catalog", "blobs", blob), os.path.join(mods, "a.jar"))
        open(os.path.join(trash, "20260101T000000000Z-old.jar"), "w").close()
        open(os.path.join(mods, "notes.txt"), "w").write("not a jar")
        run_check.judge_instance_files({"jars": ["demo"], "trashed": {"demo": ["old.jar"]}}, profile)
        # (case keys, file written into the mods folder, part of the message)
        table = [
            ({"jars": ["demo"]}, ("b.jar", b"tampered"), "b.jar holds bytes the catalogue does not offer"),
            ({"jars": ["*"]}, ("b.jar", b"tampered"), "demo: b.jar holds bytes the catalogue does not offer"),
            ({"trashed": {"demo": ["a.jar"]}}, None, "a.jar is not in the trash"),
            ({"jars": ["../demo"]}, None, "outside the profile"),
        ]
        for case, written, message in table:
            with self.subTest(case=case):
                if written:
                    with open(os.path.join(mods, written[0]), "wb") as handle:
                        handle.write(written[1])
                with self.assertRaises(run_check.Failure) as failure:
                    run_check.judge_instance_files(case, profile)
                self.assertIn(message, str(failure.exception))
                if written:
                    os.remove(os.path.join(mods, written[0]))

    def test_library_builder(self):
        profile = os.path.join(self.top, "built")
        run_check.write_library({"count": 12, "name": "Library fixture {n}"}, profile)
        folders = sorted(os.listdir(os.path.join(profile, "instances")))
        self.assertEqual(len(folders), 12)
        self.assertEqual(folders[0], "library-fixture-0000")
        with open(os.path.join(profile, "instances", folders[-1], "instance.json")) as handle:
            self.assertEqual(json.load(handle), {"createdAt": 1700000000, "name": "Library fixture 11"})
        run_check.write_library({"count": 12, "name": "Library fixture {n}", "named": 10}, profile)
        with open(os.path.join(profile, "instances", folders[-1], "instance.json")) as handle:
            self.assertEqual(json.load(handle)["name"], "Library filler 11")
        for bad in ({"count": "12"}, {"count": -1}, {"count": 2, "name": 7}, {"count": 2, "named": -1}):
            with self.subTest(bad=bad), self.assertRaises(run_check.Failure):
                run_check.write_library(bad, profile)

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


class CatalogueServerTest(unittest.TestCase):
    """The loopback catalogue the download task cases install from."""

    def setUp(self):
        self.profile = tempfile.mkdtemp(prefix="selfcheck-catalogue-")
        self.addCleanup(shutil.rmtree, self.profile, True)
        with open(os.path.join(self.profile, "manual-source.jar"), "wb") as handle:
            handle.write(b"restricted bytes")

    def serve(self, mode):
        server = catalogue_server.CatalogueServer(self.profile, mode)
        origin = server.start()
        self.addCleanup(server.stop)
        return origin

    def get(self, url, timeout=5):
        with urllib.request.urlopen(url, timeout=timeout) as reply:
            return reply.read()

    def test_paths(self):
        origin = self.serve("open")
        document = json.loads(self.get(origin + "/curseforge.json"))
        kinds = [(project["project_id"], project["project_type"]) for project in document["projects"]]
        self.assertEqual(kinds, [("cf-12", "mod"), ("cf-13", "mod"), ("cf-12", "modpack")])
        file = document["projects"][0]["versions"][0]["files"][0]
        self.assertEqual((file["size"], file["sha1"]),
                         (16, hashlib.sha1(b"restricted bytes").hexdigest()))
        self.assertEqual(json.loads(self.get(origin + "/versions/cf-13-35.json"))["id"], "cf-13-35")
        override = hashlib.sha1(b"Owned modpack fixture\n").hexdigest()
        self.assertEqual(self.get(origin + "/blobs/" + override), b"Owned modpack fixture\n")
        # Restricted bytes come only from the verified cache, never from here.
        with self.assertRaises(urllib.error.HTTPError):
            self.get(origin + "/blobs/" + file["sha1"])
        self.assertFalse(os.path.exists(os.path.join(self.profile, "task-metadata-requested")))

    def test_held_metadata_waits_for_the_release(self):
        origin = self.serve("held")
        answers = []
        thread = threading.Thread(target=lambda: answers.append(self.get(origin + "/versions/cf-12-34.json")))
        thread.start()
        requested = os.path.join(self.profile, "task-metadata-requested")
        deadline = time.monotonic() + 5
        while not os.path.exists(requested) and time.monotonic() < deadline:
            time.sleep(0.02)
        self.assertTrue(os.path.exists(requested))
        thread.join(0.3)
        self.assertEqual(answers, [])
        open(os.path.join(self.profile, "task-release-metadata"), "w").close()
        thread.join(5)
        self.assertEqual(json.loads(answers[0])["id"], "cf-12-34")

    def test_silent_never_answers(self):
        origin = self.serve("silent")
        with self.assertRaises((socket.timeout, urllib.error.URLError)):
            self.get(origin + "/curseforge.json", timeout=0.5)


class StatusServerTest(unittest.TestCase):
    """The loopback game server the server import cases ping."""

    def serve(self, **options):
        count = os.path.join(tempfile.mkdtemp(prefix="selfcheck-status-"), "count")
        self.addCleanup(shutil.rmtree, os.path.dirname(count), True)
        server = status_server.StatusServer(count_file=count, **options)
        port = server.start()
        self.addCleanup(server.stop)
        return port, count

    def exchange(self, port, state, *packets, timeout=2):
        connection = socket.create_connection(("127.0.0.1", port), timeout=timeout)
        self.addCleanup(connection.close)
        address = b"127.0.0.1"
        handshake = (b"\x00" + status_server.write_varint(-1) + status_server.write_varint(len(address))
                     + address + port.to_bytes(2, "big") + status_server.write_varint(state))
        connection.sendall(status_server.packet(handshake) + b"".join(map(status_server.packet, packets)))
        return status_server.Reader(connection)

    def test_status_and_ping(self):
        port, count = self.serve()
        reader = self.exchange(port, 1, b"\x00", b"\x01" + (1234567).to_bytes(8, "big"))
        body = reader.packet()
        packet_id, at = status_server.read_varint(body, 0)
        length, at = status_server.read_varint(body, at)
        document = json.loads(body[at:at + length])
        self.assertEqual(packet_id, 0)
        self.assertEqual(document["version"], {"name": "1.20.1", "protocol": 763})
        self.assertEqual(document["forgeData"]["mods"][0]["modId"], "forge")
        self.assertEqual(reader.packet(), b"\x01" + (1234567).to_bytes(8, "big"))
        with open(count) as handle:
            self.assertEqual(handle.read().strip(), "1")

    def test_login_handshake_gets_no_status(self):
        port, count = self.serve()
        reader = self.exchange(port, 2, b"\x00")
        with self.assertRaises(EOFError):
            reader.packet()
        self.assertFalse(os.path.exists(count))

    def test_silent_and_fabric(self):
        port, _ = self.serve(silent=True)
        with self.assertRaises(socket.timeout):
            self.exchange(port, 1, b"\x00", timeout=0.5).packet()
        port, _ = self.serve(version="1.19.2", loader="fabric")
        body = self.exchange(port, 1, b"\x00").packet()
        self.assertIn(b'"fabric 1.19.2"', body)
        self.assertNotIn(b"forgeData", body)


if __name__ == "__main__":
    unittest.main()
