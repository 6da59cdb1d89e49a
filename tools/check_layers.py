#!/usr/bin/env python3
"""Checks the include rules of docs/ARCHITECTURE.md ("Layers") over src/: every include in
quotes resolves to a file of a layer the including file may use, and SDL, OpenGL, ImGui and
emscripten appear only where they may. Prints each include that breaks a rule with its file and
line and exits 1; exits 0 when there is none."""

import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SRC = os.path.join(ROOT, "src")

GAME_MODULES = {"core", "input", "store", "customers", "checkout", "ordering", "frontend", "ads"}
# A layer may include itself and the layers listed for it.
MAY_USE = {
    "engine": {"engine"},
    "game": {"engine", "game"},
    "scenes": {"engine", "game", "scenes"},
    "app": {"engine", "game", "scenes", "app", "render"},
    "render": {"engine", "render"},
}
# The outside libraries that only some folders may include (by the include's first path part or
# name), and those folders (relative to src/).
CONFINED = [
    (re.compile(r"^(SDL2?/|SDL[_.])"), ("platform/render",)),
    (re.compile(r"^(GL/|GLES|glad|KHR/)"), ("platform/render",)),
    (re.compile(r"^imgui"), ("platform/render",)),
    (re.compile(r"^emscripten"), ("platform/", "app")),
]
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(rel):
    """rel: a path under src/ with forward slashes."""
    top = rel.split("/", 1)[0]
    if top == "platform":
        return "render" if rel.startswith("platform/render/") else "engine"
    if top in GAME_MODULES:
        return "game"
    if top in ("scenes", "app"):
        return top
    return None


def check(src=SRC):
    faults = []
    for folder, _, names in os.walk(src):
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            mine = layer_of(rel)
            if mine is None:
                faults.append(f"src/{rel}: a folder of no layer (add it to tools/check_layers.py)")
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                lines = f.readlines()
            for number, line in enumerate(lines, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                quoted, target = m.group(1) == '"', m.group(2)
                close = '"' if quoted else ">"
                where = f"src/{rel}:{number}: #include {m.group(1)}{target}{close}"
                for pattern, allowed in CONFINED:
                    if pattern.match(target) and not rel.startswith(allowed):
                        faults.append(f"{where}: only {', '.join(allowed)} may include it")
                if not quoted or not os.path.exists(os.path.join(src, target)):
                    continue  # a library's header, or one beside the file
                theirs = layer_of(target)
                if theirs not in MAY_USE[mine]:
                    faults.append(f"{where}: the {mine} layer may not include the {theirs} layer")
                elif mine == "game" and rel.endswith(".h") and theirs == "game" and \
                        target.split("/", 1)[0] != rel.split("/", 1)[0]:
                    faults.append(f"{where}: a game module's header includes only the engine "
                                  "layer and its own module (the other modules: in the .cpp)")
    return faults


def self_test():
    """The check on a small tree with one fault of each kind beside includes that are fine."""
    import tempfile
    files = {
        "platform/object/World.h": '#include "platform/math/Vec.h"\n',
        "platform/math/Vec.h": "#include <cmath>\n",
        "platform/render/Display.cpp": '#include <SDL.h>\n#include "imgui.h"\n',
        "app/Main.cpp": '#include <SDL2/SDL.h>\n',
        "core/Hub.h": '#include "platform/object/World.h"\n#include "core/Step.h"\n',
        "core/Step.h": "",
        "core/Hub.cpp": '#include "store/Shelf.h"\n',
        "store/Shelf.h": '#include "core/Hub.h"\n',
        "store/Shelf.cpp": '#include "scenes/Builder.h"\n',
        "scenes/Builder.h": '#include "store/Shelf.h"\n#include <GL/gl.h>\n',
        "app/App.cpp": '#include "platform/render/Display.cpp"\n#include "scenes/Builder.h"\n',
        "platform/persist/Store.cpp": '#include "core/Hub.h"\n#include "imgui.h"\n',
        "extra/Thing.cpp": "",
    }
    want = [
        "src/app/Main.cpp:1: #include <SDL2/SDL.h>: only platform/render",
        "src/extra/Thing.cpp: a folder of no layer",
        "src/platform/persist/Store.cpp:1: #include \"core/Hub.h\": the engine layer may not",
        "src/platform/persist/Store.cpp:2: #include \"imgui.h\": only platform/render",
        "src/scenes/Builder.h:2: #include <GL/gl.h>: only platform/render",
        "src/store/Shelf.cpp:1: #include \"scenes/Builder.h\": the game layer may not",
        "src/store/Shelf.h:1: #include \"core/Hub.h\": a game module's header",
    ]
    with tempfile.TemporaryDirectory() as src:
        for rel, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(src, rel)), exist_ok=True)
            with open(os.path.join(src, rel), "w") as f:
                f.write(text)
        got = sorted(check(src))
    ok = len(got) == len(want) and all(g.startswith(w) for g, w in zip(got, want))
    if not ok:
        print("layers self-test FAILED; found:\n  " + "\n  ".join(got))
        return 1
    print("layers self-test: ok")
    return 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    faults = check(sys.argv[1] if len(sys.argv) > 1 else SRC)
    for f in faults:
        print(f)
    print(f"layers: {len(faults)} include(s) out of place" if faults else "layers: ok")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
