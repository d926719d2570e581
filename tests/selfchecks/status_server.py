#!/usr/bin/env python3
"""A loopback game server that answers the status protocol only.

It picks a free port on 127.0.0.1, writes it to --port-file, and answers each
handshake with next state 1 (status) with a status document of the chosen
game version and loader; a ping is echoed. A handshake for any other state
gets no status and the connection is closed. Every status it served is
counted in --count-file, so a run can prove a real ping happened.
--silent accepts connections and never answers.
"""

import argparse
import json
import os
import socket
import socketserver
import sys
import threading

PROTOCOLS = {"1.20.1": 763, "1.19.2": 760, "1.21.1": 767}


def status_document(version, loader):
    document = {"version": {"name": version, "protocol": PROTOCOLS.get(version, 763)},
                "players": {"max": 20, "online": 0},
                "description": {"text": "Status fixture"}}
    if loader == "forge":
        document["forgeData"] = {"mods": [{"modId": "forge", "modmarker": "47.3.0"},
                                          {"modId": "fixturemod", "modmarker": "1.0.0"}],
                                 "channels": [], "fmlNetworkVersion": 3}
    else:
        document["version"]["name"] = f"fabric {version}"
    return document


def write_varint(value):
    out = bytearray()
    value &= 0xffffffff
    while True:
        byte = value & 0x7f
        value >>= 7
        if value:
            out.append(byte | 0x80)
        else:
            out.append(byte)
            return bytes(out)


def packet(body):
    return write_varint(len(body)) + body


class Reader:
    def __init__(self, connection):
        self.connection, self.buffer = connection, b""

    def _fill(self, size):
        while len(self.buffer) < size:
            chunk = self.connection.recv(4096)
            if not chunk:
                raise EOFError
            self.buffer += chunk

    def varint(self):
        value = 0
        for shift in range(0, 35, 7):
            self._fill(1)
            byte, self.buffer = self.buffer[0], self.buffer[1:]
            value |= (byte & 0x7f) << shift
            if not byte & 0x80:
                return value
        raise ValueError("varint too long")

    def packet(self):
        size = self.varint()
        if size > 65536:
            raise ValueError("packet too large")
        self._fill(size)
        body, self.buffer = self.buffer[:size], self.buffer[size:]
        return body


def read_varint(body, at):
    value = 0
    for shift in range(0, 35, 7):
        byte = body[at]
        at += 1
        value |= (byte & 0x7f) << shift
        if not byte & 0x80:
            return value, at
    raise ValueError("varint too long")


def handshake_state(body):
    packet_id, at = read_varint(body, 0)
    if packet_id != 0:
        raise ValueError("not a handshake")
    _, at = read_varint(body, at)            # protocol
    length, at = read_varint(body, at)
    at += length + 2                         # address and port
    state, _ = read_varint(body, at)
    return state


class StatusServer:
    def __init__(self, version="1.20.1", loader="forge", silent=False, count_file=None):
        self.document = json.dumps(status_document(version, loader)).encode()
        self.silent, self.count_file, self.served = silent, count_file, 0
        self.lock = threading.Lock()
        owner = self

        class Handler(socketserver.BaseRequestHandler):
            def handle(self):
                owner._serve(self.request)

        socketserver.ThreadingTCPServer.allow_reuse_address = True
        self.server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), Handler)
        self.server.daemon_threads = True
        self.port = self.server.server_address[1]

    def _count(self):
        with self.lock:
            self.served += 1
            if self.count_file:
                with open(self.count_file + ".part", "w") as handle:
                    handle.write(f"{self.served}\n")
                os.replace(self.count_file + ".part", self.count_file)

    def _serve(self, connection):
        connection.settimeout(10)
        if self.silent:
            try:
                while connection.recv(4096):
                    pass
            except OSError:
                pass
            return
        reader = Reader(connection)
        try:
            if handshake_state(reader.packet()) != 1:
                return
            while True:
                body = reader.packet()
                packet_id, at = read_varint(body, 0)
                if packet_id == 0:
                    connection.sendall(packet(b"\x00" + write_varint(len(self.document)) + self.document))
                    self._count()
                elif packet_id == 1:
                    connection.sendall(packet(b"\x01" + body[at:at + 8]))
                    return
                else:
                    return
        except (EOFError, ValueError, IndexError, OSError):
            return

    def start(self):
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        return self.port

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--count-file")
    parser.add_argument("--version", default="1.20.1")
    parser.add_argument("--loader", choices=["forge", "fabric"], default="forge")
    parser.add_argument("--silent", action="store_true")
    options = parser.parse_args(argv)
    server = StatusServer(options.version, options.loader, options.silent, options.count_file)
    port = server.start()
    with open(options.port_file + ".part", "w") as handle:
        handle.write(f"{port}\n")
    os.replace(options.port_file + ".part", options.port_file)
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
