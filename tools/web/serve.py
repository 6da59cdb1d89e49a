#!/usr/bin/env python3
"""Serves the built page (build/web/page) over HTTP, the way any static web host would.

    serve.py [--dir DIR] [--bind ADDR] [--port N] [--mount /PREFIX/=DIR ...] [--port-file FILE]

Prints the address to open. --bind 0.0.0.0 lets a phone on the same network play it (open the
machine's address with the port shown). --mount serves another folder under a path prefix (the
browser test puts its scenario scripts there). --port 0 picks a free port; --port-file writes the
port chosen, for a program that starts the server.
"""

import argparse
import functools
import http.server
import os
import socket
import sys
import urllib.parse


class PageHandler(http.server.SimpleHTTPRequestHandler):
    mounts = {}

    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".json": "application/json",
        ".webmanifest": "application/manifest+json",
        ".scn": "text/plain; charset=utf-8",
    }

    def translate_path(self, path):
        clean = urllib.parse.unquote(urllib.parse.urlsplit(path).path)
        for prefix, folder in self.mounts.items():
            if clean.startswith(prefix):
                rest = clean[len(prefix):]
                parts = [p for p in rest.split("/") if p and p not in (".", "..")]
                return os.path.join(folder, *parts)
        return super().translate_path(path)

    def end_headers(self):
        # A developer's rebuild shows at the next reload.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        if os.environ.get("SG_SERVE_LOG"):
            super().log_message(fmt, *args)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default_dir = os.path.join(here, "..", "..", "build", "web", "page")
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--dir", default=default_dir)
    ap.add_argument("--bind", default="127.0.0.1")
    ap.add_argument("--port", type=int, default=8080)
    ap.add_argument("--mount", action="append", default=[], metavar="/PREFIX/=DIR")
    ap.add_argument("--port-file")
    a = ap.parse_args()

    folder = os.path.abspath(a.dir)
    if not os.path.isfile(os.path.join(folder, "index.html")):
        print(f"serve: no page in {folder} (build it with ./dev web)", file=sys.stderr)
        return 1
    mounts = {}
    for m in a.mount:
        prefix, sep, target = m.partition("=")
        if not sep or not prefix.startswith("/"):
            print(f"serve: --mount wants /PREFIX/=DIR, not {m}", file=sys.stderr)
            return 2
        mounts[prefix if prefix.endswith("/") else prefix + "/"] = os.path.abspath(target)
    PageHandler.mounts = mounts

    handler = functools.partial(PageHandler, directory=folder)
    family = socket.AF_INET6 if ":" in a.bind else socket.AF_INET
    http.server.ThreadingHTTPServer.address_family = family
    server = http.server.ThreadingHTTPServer((a.bind, a.port), handler)
    port = server.server_address[1]
    if a.port_file:
        with open(a.port_file, "w", encoding="utf-8") as f:
            f.write(str(port))
    print(f"serving {folder}")
    if a.bind in ("0.0.0.0", "::"):
        # Every address: a phone on the same network opens one of this machine's.
        try:
            names = sorted(set(socket.gethostbyname_ex(socket.gethostname())[2]))
        except OSError:
            names = []
        names = [n for n in names if not n.startswith("127.")]
        for name in names:
            print(f"open http://{name}:{port}/")
        if not names:
            print(f"open http://THIS-MACHINE'S-ADDRESS:{port}/ (hostname -I shows it)")
        sys.stdout.flush()
    else:
        shown = "localhost" if a.bind in ("127.0.0.1", "::1", "localhost") else a.bind
        print(f"open http://{shown}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
