#!/usr/bin/env python3
"""Prints deb-src lines for the Debian suites the machine's apt already uses.

Reads the system's sources (one-line .list files and deb822 .sources files) and writes, for each
"deb" entry of this release's suites (the codename of /etc/os-release, e.g. bookworm,
bookworm-updates, bookworm-security), the same entry as "deb-src". Nothing is written to the
system: the web build hands this list to apt-get alone.
"""

import glob
import os
import sys


def codename():
    try:
        with open("/etc/os-release", encoding="utf-8") as f:
            for line in f:
                key, _, value = line.strip().partition("=")
                if key == "VERSION_CODENAME":
                    return value.strip('"')
    except OSError:
        pass
    return ""


def one_line_entries(path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            words = line.split("#", 1)[0].split()
            if len(words) < 3 or words[0] != "deb":
                continue
            words = words[1:]
            if words[0].startswith("["):  # options such as [signed-by=...]
                while words and not words[0].endswith("]"):
                    words.pop(0)
                words.pop(0)
            if len(words) >= 3:
                yield words[0], [words[1]], words[2:]


def deb822_entries(path):
    with open(path, encoding="utf-8") as f:
        stanzas = f.read().split("\n\n")
    for stanza in stanzas:
        fields = {}
        for line in stanza.splitlines():
            if line.startswith("#") or ":" not in line or line[0].isspace():
                continue
            key, _, value = line.partition(":")
            fields[key.strip().lower()] = value.split()
        if "deb" not in fields.get("types", []):
            continue
        if fields.get("enabled", ["yes"])[0].lower() == "no":
            continue
        for uri in fields.get("uris", []):
            yield uri, fields.get("suites", []), fields.get("components", [])


def main():
    name = codename()
    if not name:
        print("deb_src_list: no VERSION_CODENAME in /etc/os-release", file=sys.stderr)
        return 1
    entries = []
    if os.path.exists("/etc/apt/sources.list"):
        entries += one_line_entries("/etc/apt/sources.list")
    for path in sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
        entries += one_line_entries(path)
    for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
        entries += deb822_entries(path)
    seen = set()
    for uri, suites, components in entries:
        for suite in suites:
            if suite != name and not suite.startswith(name + "-"):
                continue
            line = f"deb-src {uri} {suite} {' '.join(components)}"
            if line not in seen:
                seen.add(line)
                print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
