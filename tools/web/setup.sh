#!/usr/bin/env bash
# Sets up what the web build needs and prints the folder that holds the libraries built for it.
#
# - Debian's emscripten package (apt-get, through sudo when not root).
# - SDL2, SDL2_image (its own stb decoders), SDL2_ttf (with FreeType), SDL2_mixer (its own MP3
#   decoder) and pugixml, built with emscripten from Debian's own source packages; nlohmann-json
#   is header-only and taken from Debian's package. The source packages are fetched with a private
#   apt state, so the system's package lists stay untouched.
#
# The libraries are built once and kept under $XDG_CACHE_HOME/isopath/web (default ~/.cache), in
# a folder named after the versions of emscripten and of every source package and after the build
# recipe (tools/web/libraries.sh), so a change of any of them builds afresh and nothing else does.
# Progress goes to stderr; stdout carries only the folder.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# Source packages of Debian 12, pinned so the cache key is known before anything is fetched.
sources=(
  libsdl2=2.26.5+dfsg-1
  libsdl2-image=2.6.3+dfsg-1
  libsdl2-ttf=2.20.1+dfsg-2
  libsdl2-mixer=2.6.2+dfsg-2
  freetype=2.12.1+dfsg-5+deb12u4
  pugixml=1.13-0.2
)
# chromium: the browser tests (tests/web); brotli: the pre-compressed copies of the page's files.
host_packages=(emscripten dpkg-dev nlohmann-json3-dev chromium brotli)

say() { echo "web setup: $*" >&2; }

install_host_packages() {
  local missing=() p
  for p in "${host_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  say "installing ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq >&2
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >&2
}

# Debian's emscripten runs its JavaScript tools on node with Debian's node modules (acorn).
export NODE_PATH=/usr/share/nodejs

install_host_packages

emscripten_version=$(cat /usr/share/emscripten/emscripten-version.txt)
json_version=$(dpkg-query -W -f='${Version}' nlohmann-json3-dev)
key=$( { echo "emscripten $emscripten_version"; echo "nlohmann-json $json_version";
         printf '%s\n' "${sources[@]}"; cat "$here/libraries.sh"; } | sha256sum | cut -c1-16)
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/isopath/web
prefix=$cache_root/libs-$key

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# -- fetch the sources with a private apt state -----------------------------------------------
# A build that was cut short left its work folder behind; it starts afresh.
work=$cache_root/work-$key
rm -rf "$cache_root"/work-*
mkdir -p "$work"/apt/{parts,lists/partial,cache/archives/partial} "$work/src"

# The archive the system already uses, asked for sources instead of binaries.
write_source_list() {
  local out=$work/apt/parts/debian-src.sources f
  : >"$out"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && grep -q 'debian' "$f" && sed 's/^Types:.*deb\b.*$/Types: deb-src/' "$f" >>"$out" && echo >>"$out"
  done
  local list=$work/apt/parts/debian-src.list
  : >"$list"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && grep -E '^deb\s' "$f" | grep 'debian' | sed 's/^deb\s/deb-src /' >>"$list" || true
  done
  if ! grep -q . "$out" "$list"; then
    say "no Debian archive found in /etc/apt to fetch sources from"
    exit 1
  fi
}
write_source_list

apt_private=(
  -o "Dir::Etc::SourceList=/dev/null"
  -o "Dir::Etc::SourceParts=$work/apt/parts"
  -o "Dir::State::Lists=$work/apt/lists"
  -o "Dir::Cache=$work/apt/cache"
  -o "Dir::State::status=/dev/null"
  -o "Debug::NoLocking=1"
)
# apt's download user cannot write into a private folder of root's; root fetches itself.
if [ "$(id -u)" -eq 0 ]; then apt_private+=(-o "APT::Sandbox::User=root"); fi
say "fetching the source lists"
apt-get "${apt_private[@]}" -qq update >&2
(
  cd "$work/src"
  say "fetching ${sources[*]}"
  apt-get "${apt_private[@]}" -qq source --download-only "${sources[@]}" >&2
  for dsc in *.dsc; do
    dpkg-source --no-check -x "$dsc" >/dev/null
  done
)

# -- build ------------------------------------------------------------------------------------
stage=$work/prefix
mkdir -p "$stage/include"
cp -r /usr/include/nlohmann "$stage/include/"
say "building the libraries (the first time takes several minutes)"
WORK=$work STAGE=$stage bash "$here/libraries.sh" >&2

touch "$stage/.complete"
rm -rf "$prefix"
mv "$stage" "$prefix"
rm -rf "$work"
echo "$prefix"
