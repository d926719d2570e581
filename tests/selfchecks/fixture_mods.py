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


def write_catalogue(home, names):
    """The offline catalogue "modrinth" of the home, one project per mod."""
    blobs = os.path.join(home, "core", "catalog", "blobs")
    os.makedirs(blobs, exist_ok=True)
    projects = []
    for entry in names:
        name, title, description = mod_spec(entry)
        data = mod_jar(entry)
        sha1 = hashlib.sha1(data).hexdigest()
        with open(os.path.join(blobs, sha1), "wb") as handle:
            handle.write(data)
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
    with open(os.path.join(home, "core", "catalog", "modrinth.json"), "w", encoding="utf-8") as handle:
        json.dump({"projects": projects}, handle, indent=2)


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
    sha1 = hashlib.sha1(data).hexdigest()
    blobs = os.path.join(home, "core", "catalog", "blobs")
    os.makedirs(blobs, exist_ok=True)
    with open(os.path.join(blobs, sha1), "wb") as handle:
        handle.write(data)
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
    with open(os.path.join(home, "core", "catalog", "modrinth.json"), "w", encoding="utf-8") as handle:
        json.dump({"projects": [project]}, handle, indent=2)
    metadata = {"projectId": project_id, "versionId": version_id, "filename": filename,
                "sha512": hashlib.sha512(data).hexdigest(), "size": len(data),
                "title": project["title"], "description": project["description"]}
    with open(os.path.join(home, "live-provider.json"), "w", encoding="utf-8") as handle:
        json.dump(metadata, handle, indent=2)
    return metadata


def install(core, home, instance, names, timeout=30):
    """Installs every mod in one core session; raises RuntimeError on any refusal."""
    write_catalogue(home, names)
    env = {key: value for key, value in os.environ.items() if key in ("PATH", "LD_LIBRARY_PATH", "LANG")}
    env.update(VYN_QT_HOME=home, QT_QPA_PLATFORM="offscreen")
    process = subprocess.Popen([core], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, env=env, text=True)
    try:
        for number, entry in enumerate(names, start=1):
            name = mod_spec(entry)[0]
            request = {"id": number, "command": "minecraft", "args": {"action": "install", "args": {
                "id": instance, "kind": "mod", "projectId": f"fixture-{name}",
                "versionId": f"fixture-{name}-1", "world": ""}}}
            process.stdin.write(json.dumps(request) + "\n")
            process.stdin.flush()
            while True:
                line = process.stdout.readline()
                if not line:
                    raise RuntimeError(f"the core ended while installing {name}")
                reply = json.loads(line)
                if reply.get("id") != number:
                    continue  # events and readiness
                if reply.get("error"):
                    raise RuntimeError(f"installing {name}: {reply['error']}")
                break
    finally:
        process.stdin.close()
        try:
            process.wait(timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


if __name__ == "__main__":
    # fixture_mods.py <core> <home> <instance> <name>...
    install(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:])
