#!/usr/bin/env python3
"""Real mod jars of our own making, installed into a profile through the core.

Each jar holds a fabric.mod.json and one resource, zipped with fixed
timestamps so the same names always give the same bytes. The jars go into an
offline catalogue of the profile's home, and one session of the stand-in core
installs them into an instance with its own "install" action, so the core's
records hold them exactly as if they had been downloaded.
"""

import hashlib
import io
import json
import os
import subprocess
import sys
import time
import zipfile

FIXED_TIME = (2024, 1, 1, 0, 0, 0)
GAME_VERSION = "1.21.1"
LOADER = "fabric"


def mod_spec(entry):
    """(name, title, description) of a mod given as its name or as {"name", "title"}.
    A titled mod's description names neither, so a search hits only titles."""
    if isinstance(entry, dict):
        return entry["name"], entry["title"], "A small mod of the self-check fixtures."
    return entry, entry.capitalize(), f"Fixture mod {entry}."


def mod_jar(entry):
    """The jar's bytes: fabric.mod.json and a language file, always the same."""
    name, title, description = mod_spec(entry)
    descriptor = {
        "schemaVersion": 1,
        "id": name,
        "version": "1.0.0",
        "name": title,
        "description": description,
        "environment": "*",
        "depends": {"fabricloader": ">=0.15"},
    }
    resource = {f"item.{name}.token": f"{title} token"}
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as archive:
        for path, data in (("fabric.mod.json", descriptor), (f"assets/{name}/lang/en_us.json", resource)):
            entry = zipfile.ZipInfo(path, FIXED_TIME)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.external_attr = 0o644 << 16
            archive.writestr(entry, json.dumps(data, indent=2, sort_keys=True) + "\n")
    return buffer.getvalue()


def store_blob(home, data, stored=None):
    """Keeps `data` in the home's catalogue blobs under its sha1 and returns the
    sha1; `stored`, when given, is what the file holds instead (a damaged blob)."""
    blobs = os.path.join(home, "core", "catalog", "blobs")
    os.makedirs(blobs, exist_ok=True)
    sha1 = hashlib.sha1(data).hexdigest()
    with open(os.path.join(blobs, sha1), "wb") as handle:
        handle.write(data if stored is None else stored)
    return sha1


def write_projects(home, projects):
    """The home's offline catalogue "modrinth" with these projects."""
    with open(os.path.join(home, "core", "catalog", "modrinth.json"), "w", encoding="utf-8") as handle:
        json.dump({"projects": projects}, handle, indent=2)


def write_catalogue(home, names):
    """The offline catalogue "modrinth" of the home, one project per mod."""
    projects = []
    for entry in names:
        name, title, description = mod_spec(entry)
        data = mod_jar(entry)
        sha1 = store_blob(home, data)
        projects.append({
            "project_id": f"fixture-{name}",
            "title": title,
            "project_type": "mod",
            "description": description,
            "versions": [{
                "id": f"fixture-{name}-1",
                "version_number": "1.0.0",
                "name": f"{title} 1.0.0",
                "version_type": "release",
                "game_versions": [GAME_VERSION],
                "loaders": [LOADER],
                "files": [{"filename": f"{name}-1.0.0.jar", "sha1": sha1, "size": len(data)}],
                "dependencies": [],
            }],
        })
    write_projects(home, projects)


def provider_jar(size):
    """A jar of about `size` bytes: a descriptor and one stored, never compressed, resource."""
    descriptor = {"schemaVersion": 1, "id": "fabric-api", "version": "0.100.0", "name": "Fabric API",
                  "environment": "*", "depends": {"fabricloader": ">=0.15"}}
    filler = bytearray()
    block = b"fixture"
    while len(filler) < size:
        block = hashlib.sha256(block).digest()
        filler += block
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_STORED) as archive:
        for path, data in (("fabric.mod.json", (json.dumps(descriptor, indent=2) + "\n").encode()),
                           ("assets/fabric/filler.bin", bytes(filler[:size]))):
            entry = zipfile.ZipInfo(path, FIXED_TIME)
            entry.external_attr = 0o644 << 16
            archive.writestr(entry, data)
    return buffer.getvalue()


def write_provider(home, project_id, size):
    """The canned provider project in the home's "modrinth" catalogue and, from
    the same data, the profile's "live-provider.json"."""
    data = provider_jar(size)
    sha1 = store_blob(home, data)
    version_id = "fixture-provider-1"
    filename = "fabric-api-0.100.0.jar"
    project = {
        "project_id": project_id, "title": "Fabric API", "project_type": "mod",
        "description": "Canned provider project.",
        "versions": [{
            "id": version_id, "version_number": "0.100.0", "name": "Fabric API 0.100.0",
            "version_type": "release", "game_versions": [GAME_VERSION], "loaders": [LOADER],
            "files": [{"filename": filename, "sha1": sha1, "size": len(data)}], "dependencies": [],
        }],
    }
    write_projects(home, [project])
    metadata = {"projectId": project_id, "versionId": version_id, "filename": filename,
                "sha512": hashlib.sha512(data).hexdigest(), "size": len(data),
                "title": project["title"], "description": project["description"]}
    with open(os.path.join(home, "live-provider.json"), "w", encoding="utf-8") as handle:
        json.dump(metadata, handle, indent=2)
    return metadata


SODIUM = "AANobbMI"
SODIUM_INSTALLED = "sodium-0.5.0"


def sodium_catalogue(home, others="releases"):
    """The "modrinth" catalogue of the home with a Sodium project whose 0.5.0
    release is the one to install. Beside it: with `others` "releases" a newer
    and an older release, always a beta, a version for another loader and one
    for another game version; with "betas" only the beta. Returns what to install."""
    def version(number, kind="release", loaders=(LOADER,), games=(GAME_VERSION,)):
        return {"id": f"sodium-{number}", "number": number, "kind": kind,
                "loaders": list(loaders), "games": list(games)}
    wanted = [version("0.5.0"), version("0.6.0-beta.1", "beta")]
    if others == "releases":
        wanted += [version("0.6.0"), version("0.4.0"),
                   version("0.6.0-neoforge", loaders=("neoforge",)),
                   version("0.6.0-old", games=("1.20.1",))]
    versions = []
    # Newest first, as a catalogue lists them.
    for entry in sorted(wanted, key=lambda v: v["number"], reverse=True):
        data = mod_jar(f"sodium{entry['number'].replace('.', '').replace('-', '')}")
        sha1 = store_blob(home, data)
        versions.append({
            "id": entry["id"], "version_number": entry["number"], "name": f"Sodium {entry['number']}",
            "version_type": entry["kind"], "game_versions": entry["games"], "loaders": entry["loaders"],
            "files": [{"filename": f"sodium-fabric-{entry['number']}.jar", "sha1": sha1, "size": len(data)}],
            "dependencies": [],
        })
    project = {"project_id": SODIUM, "slug": "sodium", "title": "Sodium", "project_type": "mod",
               "description": "Canned rendering mod.", "versions": versions}
    write_projects(home, [project])
    return [(SODIUM, SODIUM_INSTALLED)]


def migration_catalogue(home):
    """The "modrinth" catalogue of the home for a loader migration: three Fabric
    mods to install, two of which also publish a NeoForge version, and a
    NeoForge-only mod the model may offer for the third. Returns what to install."""
    projects = []
    for name, loaders in (("lantern", (LOADER, "neoforge")), ("compass", (LOADER, "neoforge")),
                          ("anchor", (LOADER,)), ("beacon", ("neoforge",))):
        versions = []
        for loader in loaders:
            data = mod_jar(f"{name}{loader}")
            sha1 = store_blob(home, data)
            versions.append({
                "id": f"fixture-{name}-{loader}", "version_number": "1.0.0",
                "name": f"{name.capitalize()} 1.0.0 ({loader})", "version_type": "release",
                "game_versions": [GAME_VERSION], "loaders": [loader],
                "files": [{"filename": f"{name}-{loader}-1.0.0.jar", "sha1": sha1, "size": len(data)}],
                "dependencies": [],
            })
        projects.append({"project_id": f"fixture-{name}", "slug": name, "title": name.capitalize(),
                         "project_type": "mod", "description": f"Fixture mod {name}.", "versions": versions})
    write_projects(home, projects)
    return [(f"fixture-{name}", f"fixture-{name}-{LOADER}") for name in ("lantern", "compass", "anchor")]


PLAN_DEPENDENCY = "fixture-toolkit"


def plan_catalogue(home, corrupt=None):
    """The "modrinth" catalogue of the home for an assistant plan: two mods that
    both require one library mod. With `corrupt` "dependency" the library's blob
    keeps its size but not its bytes, so the core's checksum test refuses it.
    Nothing is installed from it beforehand."""
    projects = []
    for name, needs in (("quill", PLAN_DEPENDENCY), ("ledger", PLAN_DEPENDENCY), ("toolkit", None)):
        data = mod_jar(name)
        damaged = corrupt == "dependency" and needs is None
        sha1 = store_blob(home, data, data[:-1] + bytes([data[-1] ^ 0xFF]) if damaged else None)
        dependencies = [{"project_id": needs, "version_id": f"{needs}-1", "dependency_type": "required"}] if needs else []
        projects.append({
            "project_id": f"fixture-{name}", "slug": name, "title": name.capitalize(), "project_type": "mod",
            "description": f"Fixture mod {name}.",
            "versions": [{
                "id": f"fixture-{name}-1", "version_number": "1.0.0", "name": f"{name.capitalize()} 1.0.0",
                "version_type": "release", "game_versions": [GAME_VERSION], "loaders": [LOADER],
                "files": [{"filename": f"{name}-1.0.0.jar", "sha1": sha1, "size": len(data)}],
                "dependencies": dependencies,
            }],
        })
    write_projects(home, projects)


FABRIC_API = "P7dR8mSH"


def fabric_api_catalogue(home):
    """The "modrinth" catalogue of the home with the Fabric API project: one
    version for the fixtures' game version and loader, one for another game
    version. Nothing is installed beforehand."""
    versions = []
    for number, game, data in (("0.102.0", GAME_VERSION, provider_jar(4096)),
                               ("0.92.0", "1.20.1", mod_jar("fabricapi0920"))):
        sha1 = store_blob(home, data)
        versions.append({
            "id": f"fabric-api-{number}", "version_number": f"{number}+{game}",
            "name": f"Fabric API {number}", "version_type": "release",
            "game_versions": [game], "loaders": [LOADER],
            "files": [{"filename": f"fabric-api-{number}.jar", "sha1": sha1, "size": len(data)}],
            "dependencies": [],
        })
    project = {"project_id": FABRIC_API, "slug": "fabric-api", "title": "Fabric API", "project_type": "mod",
               "description": "Canned library mod.", "versions": versions}
    write_projects(home, [project])
    return []


def catalogue_sha1s(home):
    """Every sha1 the home's "modrinth" catalogue offers."""
    with open(os.path.join(home, "core", "catalog", "modrinth.json"), encoding="utf-8") as handle:
        projects = json.load(handle).get("projects", [])
    return {file["sha1"] for project in projects for version in project.get("versions", [])
            for file in version.get("files", [])}


def install(core, home, instance, names, timeout=30):
    """Installs every mod in one core session; raises RuntimeError on any refusal."""
    write_catalogue(home, names)
    ids = [mod_spec(entry)[0] for entry in names]
    install_versions(core, home, instance, [(f"fixture-{name}", f"fixture-{name}-1") for name in ids],
                     timeout)


class CoreSession:
    """One session of the stand-in core on a home, driven through its stdin."""

    def __init__(self, core, home, test_mode=False, timeout=30):
        env = {key: value for key, value in os.environ.items() if key in ("PATH", "LD_LIBRARY_PATH", "LANG")}
        env.update(VYN_QT_HOME=home, QT_QPA_PLATFORM="offscreen")
        if test_mode:
            env["VYN_LAUNCHER_TEST"] = "1"
        self.timeout = timeout
        self.number = 0
        self.process = subprocess.Popen([core], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, env=env, text=True)

    def request(self, command, args, what):
        """The request's result; RuntimeError when it is refused or the core ends."""
        self.number += 1
        self.process.stdin.write(json.dumps({"id": self.number, "command": command, "args": args}) + "\n")
        self.process.stdin.flush()
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError(f"the core ended while {what}")
            reply = json.loads(line)
            if reply.get("id") != self.number:
                continue  # events and readiness
            if reply.get("error"):
                raise RuntimeError(f"{what}: {reply['error']}")
            return reply.get("result")

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.process.stdin.close()
        try:
            self.process.wait(self.timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def install_versions(core, home, instance, versions, timeout=30):
    """Installs each (project, version) of the home's catalogue in one core session."""
    with CoreSession(core, home, timeout=timeout) as session:
        for project, name in versions:
            session.request("minecraft", {"action": "install", "args": {
                "id": instance, "kind": "mod", "projectId": project,
                "versionId": name, "world": ""}}, f"installing {name}")


def sign_in(core, home, timeout=30):
    """Signs the home in to the web account the way the launcher does: a browser
    sign-in started, then polled until the core's simulated browser approves it."""
    with CoreSession(core, home, test_mode=True, timeout=timeout) as session:
        session.request("vyn_account", {"action": "login", "args": {"provider": "google"}}, "signing in")
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            status = session.request("vyn_account", {"action": "poll", "args": {}}, "polling the sign-in")
            if status is not None:
                return status
            time.sleep(0.2)
        raise RuntimeError("the sign-in was not approved")


if __name__ == "__main__":
    # fixture_mods.py <core> <home> <instance> <name>...
    install(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:])
