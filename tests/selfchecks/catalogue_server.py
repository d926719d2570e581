#!/usr/bin/env python3
"""The loopback CurseForge catalogue some checks install from.

It serves three paths on 127.0.0.1 (port 0, chosen per run):
  GET /curseforge.json       the catalogue document {categories, projects}
  GET /versions/<id>.json    one version record, the install's metadata request
  GET /blobs/<sha1>          the bytes of a downloadable file or override

Its data is built from the profile's "manual-source.jar": two restricted mods
(cf-12 version cf-12-34 "manual-fixture.jar", cf-13 version cf-13-35
"manual-second.jar", both that file's size and sha1) and a modpack cf-12
whose pack holds the first mod and the override "config/fixture.txt".

Modes: "open" answers everything; "held" creates <profile>/task-metadata-requested
when a /versions/ request arrives and answers it only once
<profile>/task-release-metadata exists; "silent" accepts connections and never
answers anything.
"""

import hashlib
import http.server
import json
import os
import re
import sys
import threading

GAME_VERSION = "1.21.1"
LOADER = "fabric"
OVERRIDE = b"Owned modpack fixture\n"
REQUESTED = "task-metadata-requested"
RELEASED = "task-release-metadata"
SITE = "https://files.example.org/minecraft/mc-mods/fixture/files/"


def _mod(project_id, version_id, title, filename, size, sha1):
    return {
        "project_id": project_id,
        "project_type": "mod",
        "title": title,
        "slug": project_id,
        "author": "Fixture author",
        "description": f"{title}, a restricted file fetched by hand.",
        "downloadAllowed": False,
        "website_url": SITE + version_id.rsplit("-", 1)[-1],
        "categories": [],
        "versions": [{
            "id": version_id,
            "project_id": project_id,
            "version_number": "Fixture 1",
            "version_type": "release",
            "game_versions": [GAME_VERSION],
            "loaders": [LOADER],
            "date_published": "2024-01-01T00:00:00Z",
            "files": [{"filename": filename, "size": size, "sha1": sha1}],
        }],
    }


def catalogue(source_bytes):
    """(document, blobs by sha1) for the restricted file's bytes."""
    size, sha1 = len(source_bytes), hashlib.sha1(source_bytes).hexdigest()
    override = hashlib.sha1(OVERRIDE).hexdigest()
    pack = {
        "project_id": "cf-12",
        "project_type": "modpack",
        "title": "Weekend pack fixture",
        "slug": "weekend-pack-fixture",
        "author": "Fixture author",
        "description": "Owned archive fixture",
        "categories": [],
        "versions": [{
            "id": "cf-12-60",
            "project_id": "cf-12",
            "version_number": "Pack 1",
            "version_type": "release",
            "game_versions": [GAME_VERSION],
            "loaders": [LOADER],
            "date_published": "2024-01-01T00:00:00Z",
            "files": [],
            "pack": {
                "gameVersion": GAME_VERSION,
                "loader": LOADER,
                "mods": [{"project_id": "cf-12", "version_id": "cf-12-34"}],
                "overrides": [{"path": "config/fixture.txt", "sha1": override}],
            },
        }],
    }
    document = {
        "categories": [],
        "projects": [
            _mod("cf-12", "cf-12-34", "Workshop fixture", "manual-fixture.jar", size, sha1),
            _mod("cf-13", "cf-13-35", "Second fixture", "manual-second.jar", size, sha1),
            pack,
        ],
    }
    # Restricted files are never served: only the override is downloadable.
    return document, {override: OVERRIDE}


class _Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A client that gave up on a held answer (a cancelled install) is expected.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


class CatalogueServer:
    """One server per run, on a thread of its own; stop() ends it."""

    def __init__(self, profile, mode="open"):
        if mode not in ("open", "held", "silent"):
            raise ValueError(f"unknown catalogue mode {mode!r}")
        self.profile, self.mode = profile, mode
        with open(os.path.join(profile, "manual-source.jar"), "rb") as handle:
            self.document, self.blobs = catalogue(handle.read())
        self.versions = {}
        for project in self.document["projects"]:
            for version in project["versions"]:
                record = {key: value for key, value in version.items() if key != "pack"}
                self.versions[version["id"]] = record
        self.stopping = threading.Event()
        self.server = _Server(("127.0.0.1", 0), self._handler())
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)

    @property
    def origin(self):
        return f"http://127.0.0.1:{self.server.server_address[1]}"

    def start(self):
        self.thread.start()
        return self.origin

    def stop(self):
        self.stopping.set()
        self.server.shutdown()
        self.server.server_close()
        self.thread.join(5)

    def _wait_release(self):
        open(os.path.join(self.profile, REQUESTED), "w").close()
        released = os.path.join(self.profile, RELEASED)
        while not os.path.exists(released):
            if self.stopping.wait(0.05):
                return False
        return True

    def _handler(self):
        owner = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def _send(self, status, body, kind="application/json"):
                self.send_response(status)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def do_GET(self):
                if owner.mode == "silent":
                    owner.stopping.wait(120)
                    return
                path = self.path
                if path == "/curseforge.json":
                    return self._send(200, json.dumps(owner.document).encode())
                version = re.fullmatch(r"/versions/([A-Za-z0-9._-]+)\.json", path)
                if version and version.group(1) in owner.versions:
                    if owner.mode == "held" and not owner._wait_release():
                        return
                    return self._send(200, json.dumps(owner.versions[version.group(1)]).encode())
                blob = re.fullmatch(r"/blobs/([0-9a-f]{40})", path)
                if blob and blob.group(1) in owner.blobs:
                    return self._send(200, owner.blobs[blob.group(1)], "application/octet-stream")
                self._send(404, b"{}")

        return Handler
