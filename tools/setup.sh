#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Isopath need. Does nothing when
# every package is already there; uses sudo when not run as root.
#   tools/setup.sh        what the game, its tests, benchmarks and package test need
#   tools/setup.sh fuzz   that, and clang with libFuzzer for the fuzz targets
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libmpg123-dev
  libpng-dev libjpeg-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libpugixml-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  librsvg2-bin lame sox fonts-nanum python3 libstb-dev
  desktop-file-utils appstream
)
if [ "${1:-}" = fuzz ]; then
  packages+=(clang-14 libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
