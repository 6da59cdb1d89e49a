#!/usr/bin/env bash
# The libraries of the web build, compiled for WebAssembly from Debian's source packages.
#   tools/web/deps.sh DIR
# DIR/src holds the unpacked sources (fetched once with apt-get source through a private list of
# deb-src entries for the suites the machine already uses; the system's own lists are not
# touched), DIR/build the libraries' build folders and DIR/prefix what the game links:
# include/ and lib/ with SDL2, SDL2_mixer (WAV only), Bullet (collision, dynamics, linear
# math), SQLite (the amalgamation), Dear ImGui (core, SDL2 and OpenGL ES 3 backends, the
# std::string helpers) and nlohmann-json (headers, the ones the desktop build uses). A library
# already in the prefix at the same version is not built again.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dir=${1:?usage: deps.sh DIR}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
src=$dir/src build=$dir/build prefix=$dir/prefix apt=$dir/apt
mkdir -p "$src" "$build" "$prefix/include" "$prefix/lib"
jobs=${SG_WEB_JOBS:-8}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# The same library versions as the desktop build's packages where those are installed.
source_version() {
  dpkg-query -W -f='${source:Version}' "$1" 2>/dev/null || true
}

# A private apt set-up: the deb-src twins of the system's Debian entries, their own lists.
apt_opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
  -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "Debug::NoLocking=1")

private_sources() {
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial"
  python3 "$root/tools/web/deb_src_list.py" >"$apt/sources.list"
  if [ ! -s "$apt/sources.list" ]; then
    echo "web deps: no Debian entries in the system's apt sources to take deb-src entries from" >&2
    exit 1
  fi
  apt-get "${apt_opts[@]}" -qq update
}

# fetch PACKAGE [DESKTOP_DEV_PACKAGE]: unpacks the source package into $src once; prints its folder.
fetch() {
  local pkg=$1 dev=${2:-} want="" found
  [ -n "$dev" ] && want=$(source_version "$dev")
  found=$(find "$src" -maxdepth 1 -type d -name "${pkg}-[0-9]*" | sort | tail -n 1)
  if [ -n "$found" ] && [ -f "$found/.sg-unpacked" ]; then
    echo "$found"
    return
  fi
  [ -f "$apt/.updated" ] || { private_sources && touch "$apt/.updated"; }
  local wanted=$pkg
  [ -n "$want" ] && wanted="$pkg=$want"
  echo "== apt-get source $wanted" >&2
  (cd "$src" && apt-get "${apt_opts[@]}" -qq source "$wanted" >"$src/$pkg.log" 2>&1) || {
    cat "$src/$pkg.log" >&2
    echo "web deps: apt-get source $wanted failed" >&2
    exit 1
  }
  found=$(find "$src" -maxdepth 1 -type d -name "${pkg}-[0-9]*" | sort | tail -n 1)
  touch "$found/.sg-unpacked"
  echo "$found"
}

# begin KEY LABEL PACKAGE DESKTOP_DEV_PACKAGE: the source package's folder in $s, its name and
# version in $v; $todo is 0 when KEY is in the prefix at that version already.
begin() {
  s=$(fetch "$3" "$4")
  v=$(basename "$s")
  todo=1
  if [ "$(cat "$prefix/.$1" 2>/dev/null)" = "$v" ]; then
    todo=0
    return
  fi
  echo "== $2 ($v)" >&2
  started=$SECONDS
}

# mark KEY VERSION: KEY is built.
mark() {
  echo "$2" >"$prefix/.$1"
  echo "   $1 built in $((SECONDS - started)) s" >&2
}

cflags="-O2 -fexceptions"

sdl2() {
  begin sdl2 "SDL2" libsdl2 libsdl2-dev
  [ "$todo" = 1 ] || return 0
  rm -rf "$build/sdl2"
  # Only what the game uses: video (WebGL through EGL), events, audio, timers; no renderer,
  # haptics, sensors or threads (the page has none).
  emcmake cmake -S "$s" -B "$build/sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_FLAGS="$cflags" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DSDL2_DISABLE_UNINSTALL=ON -DSDL_RENDER=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF \
    -DSDL_POWER=OFF -DSDL_HIDAPI=OFF -DSDL_THREADS=OFF -DSDL_LOCALE=OFF >/dev/null
  cmake --build "$build/sdl2" -j "$jobs" >/dev/null
  cmake --install "$build/sdl2" >/dev/null
  mark sdl2 "$v"
}

sdl2_mixer() {
  begin sdl2_mixer "SDL2_mixer" libsdl2-mixer libsdl2-mixer-dev
  [ "$todo" = 1 ] || return 0
  rm -rf "$build/sdl2_mixer"
  # The game's sounds are WAV files: every other decoder is left out.
  emcmake cmake -S "$s" -B "$build/sdl2_mixer" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_C_FLAGS="$cflags" \
    -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_VORBIS="" -DSDL2MIXER_WAVE=ON >/dev/null
  cmake --build "$build/sdl2_mixer" -j "$jobs" >/dev/null
  cmake --install "$build/sdl2_mixer" >/dev/null
  mark sdl2_mixer "$v"
}

# objects_into LIB.a SOURCES...: compiles each source with em++/emcc (in parallel) into LIB.a.
objects_into() {
  local lib=$1 out
  shift
  out=$build/$(basename "$lib" .a)
  rm -rf "$out" && mkdir -p "$out"
  local i=0 f cc pids=()
  for f in "$@"; do
    cc=em++
    [[ $f == *.c ]] && cc=emcc
    i=$((i + 1))
    # shellcheck disable=SC2086
    $cc $cflags ${EXTRA_FLAGS:-} -c "$f" -o "$out/$i.o" &
    pids+=($!)
    if [ ${#pids[@]} -ge "$jobs" ]; then
      wait "${pids[0]}"
      pids=("${pids[@]:1}")
    fi
  done
  for f in "${pids[@]}"; do wait "$f"; done
  rm -f "$lib"
  emar rcs "$lib" "$out"/*.o
}

bullet() {
  begin bullet "Bullet" bullet libbullet-dev
  [ "$todo" = 1 ] || return 0
  # The three unity files of the parts the game uses.
  EXTRA_FLAGS="-I$s/src" objects_into "$prefix/lib/libbullet.a" \
    "$s/src/btLinearMathAll.cpp" "$s/src/btBulletCollisionAll.cpp" "$s/src/btBulletDynamicsAll.cpp"
  rm -rf "$prefix/include/bullet" && mkdir -p "$prefix/include/bullet"
  (cd "$s/src" && find LinearMath BulletCollision BulletDynamics -name '*.h' -print0 |
    xargs -0 cp --parents -t "$prefix/include/bullet" && cp btBulletCollisionCommon.h btBulletDynamicsCommon.h "$prefix/include/bullet/")
  mark bullet "$v"
}

sqlite() {
  begin sqlite "SQLite" sqlite3 libsqlite3-dev
  [ "$todo" = 1 ] || return 0
  # The amalgamation is generated from the source tree (tclsh and the host compiler).
  rm -rf "$build/sqlite-gen" && mkdir -p "$build/sqlite-gen"
  (cd "$build/sqlite-gen" && "$s/configure" --disable-tcl --disable-readline >/dev/null &&
    make -j "$jobs" sqlite3.c >/dev/null)
  # One connection on the main thread; no extensions to load.
  EXTRA_FLAGS="-DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0" \
    objects_into "$prefix/lib/libsqlite3.a" "$build/sqlite-gen/sqlite3.c"
  cp "$build/sqlite-gen/sqlite3.h" "$prefix/include/"
  mark sqlite "$v"
}

imgui() {
  begin imgui "Dear ImGui" imgui libimgui-dev
  [ "$todo" = 1 ] || return 0
  rm -rf "$prefix/include/imgui" && mkdir -p "$prefix/include/imgui/backends"
  cp "$s"/*.h "$s/misc/cpp/imgui_stdlib.h" "$prefix/include/imgui/"
  cp "$s/backends/imgui_impl_sdl.h" "$s/backends/imgui_impl_opengl3.h" \
    "$prefix/include/imgui/backends/"
  EXTRA_FLAGS="-I$s -I$prefix/include/SDL2 -DIMGUI_IMPL_OPENGL_ES3" \
    objects_into "$prefix/lib/libimgui.a" "$s/imgui.cpp" "$s/imgui_draw.cpp" "$s/imgui_tables.cpp" \
    "$s/imgui_widgets.cpp" "$s/misc/cpp/imgui_stdlib.cpp" "$s/backends/imgui_impl_sdl.cpp" \
    "$s/backends/imgui_impl_opengl3.cpp"
  mark imgui "$v"
}

json() {
  # Header-only: the desktop build's own copy (nlohmann-json3-dev).
  if [ ! -f /usr/include/nlohmann/json.hpp ]; then
    echo "web deps: /usr/include/nlohmann/json.hpp missing (install nlohmann-json3-dev)" >&2
    exit 1
  fi
  rm -rf "$prefix/include/nlohmann"
  cp -r /usr/include/nlohmann "$prefix/include/"
}

# SDL2's configure step is the longest by far (hundreds of compiler checks, one at a time):
# what needs SDL2 follows it, the rest is built beside it.
# The sources first, one apt-get at a time.
for pkg in libsdl2:libsdl2-dev libsdl2-mixer:libsdl2-mixer-dev bullet:libbullet-dev \
  sqlite3:libsqlite3-dev imgui:libimgui-dev; do
  fetch "${pkg%%:*}" "${pkg#*:}" >/dev/null
done
(
  sdl2
  sdl2_mixer
  imgui
) &
sdl_chain=$!
bullet
sqlite
json
wait "$sdl_chain"
echo "web deps ready in $prefix" >&2
