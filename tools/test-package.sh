#!/usr/bin/env bash
# Builds the Debian package from the release-tests preset, installs it with apt-get, checks the
# installed files (the launcher in bin/ loading only the C runtime, the game in libexec/) and runs
# the installed game through the launcher (--version, then a short headless scripted run that
# reaches the level list and writes a dump), then removes the package again.
# Uses sudo when not run as root.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/release-tests
jobs=$(nproc 2>/dev/null || echo 2)
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

fail() {
  echo "test-package: $*" >&2
  exit 1
}

tools/setup.sh
cmake --preset release-tests >/dev/null
cmake --build --preset release-tests -j "$jobs" --target isopath_program isopath_resources isopath_icons
rm -f "$build"/isopath_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/isopath_*.deb)
[ -f "${debs[0]}" ] || fail "cpack wrote no isopath_*.deb into $build"
deb=${debs[0]}
echo "test-package: built $deb ($(du -h "$deb" | cut -f1))"

if dpkg-query -W -f='${Status}' isopath 2>/dev/null | grep -q "install ok installed"; then
  fail "an isopath package is installed already; remove it first"
fi
work=$(mktemp -d)
cleanup() {
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq isopath >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$deb" >/dev/null
program=/usr/bin/isopath
game=/usr/libexec/isopath/isopath-game
for file in "$program" "$game"; do
  [ -x "$file" ] || fail "$file is missing after the install"
done
# The launcher exists to start the game before any of the game's libraries is loaded.
needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
for library in $needed; do
  case "$library" in
    libc.so.* | libstdc++.so.* | libgcc_s.so.* | libm.so.*) ;;
    *) fail "the launcher $program loads $library (it needs: $needed)" ;;
  esac
done
for file in /usr/share/isopath/res/locales/en.xml /usr/share/isopath/res/fonts/GodoM.ttf \
    /usr/share/isopath/res/HD/title.png /usr/share/applications/isopath.desktop \
    /usr/share/metainfo/isopath.metainfo.xml /usr/share/icons/hicolor/48x48/apps/isopath.png \
    /usr/share/icons/hicolor/scalable/apps/isopath.svg; do
  [ -f "$file" ] || fail "$file is missing after the install"
done
# The game has no domain of its own to build a reverse-DNS id from.
appstreamcli validate --no-net --pedantic --override=cid-desktopapp-is-not-rdns=info \
    /usr/share/metainfo/isopath.metainfo.xml >/dev/null ||
  fail "the AppStream metainfo does not validate"
desktop-file-validate /usr/share/applications/isopath.desktop || fail "the desktop entry does not validate"
# The window's class is the running program's file name (the game's, not the launcher's); the
# entry names it so the desktop shows the window under the game's own entry and icon.
grep -qx "StartupWMClass=$(basename "$game")" /usr/share/applications/isopath.desktop ||
  fail "the desktop entry's StartupWMClass is not $(basename "$game")"

version=$("$program" --version)
expected="isopath $(sed -n 's/^project(Isopath VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
[ "$version" = "$expected" ] || fail "--version printed '$version', not '$expected'"

# From a folder without res/, so only the installed copy's own resources can be found.
cat >"$work/run.script" <<SCRIPT
wait 2
dump $work/title.json
tap 160 200
wait 2
dump $work/after-tap.json
quit
SCRIPT
log=$work/run.log
(cd "$work" && exec "$program" --headless --window 320x480 --data-dir "$work/data" \
    --script "$work/run.script" >"$log" 2>&1) &
run=$!
# The launcher becomes the game in the same process: catch it as the game, with its tuning.
started=""
for _ in $(seq 500); do
  if [ "$(readlink "/proc/$run/exe" 2>/dev/null)" = "$game" ]; then
    started=$(tr '\0' '\n' <"/proc/$run/environ")
    break
  fi
  sleep 0.01
done
status=0
wait "$run" || status=$?
if [ "$status" -ne 0 ]; then
  cat "$log" >&2
  fail "the headless run of the installed game failed (exit status $status)"
fi
[ -n "$started" ] || fail "$program did not start $game"
grep -qx 'GLIBC_TUNABLES=glibc.malloc.hugetlb=1' <<<"$started" ||
  fail "the launcher started the game without GLIBC_TUNABLES=glibc.malloc.hugetlb=1"
if grep -qi "could not\|no res/" "$log"; then
  cat "$log" >&2
  fail "the installed game missed some of its resources"
fi
grep -q '/usr/share/isopath/res' "$work/title.json" || fail "the dump does not show the installed res/ in use"
[ -s "$work/after-tap.json" ] || fail "the scripted run wrote no dump after its tap"

echo "test-package: 1 passed, 0 failed (installed, ran $version headless from $program, removed)"
