#!/usr/bin/env bash
# Builds the web build's libraries with emscripten, from the sources that setup.sh unpacked in
# $WORK/src, installing them into $STAGE. Called by setup.sh only; its text is part of the cache
# key, so a change here builds the libraries afresh.
set -euo pipefail
: "${WORK:?}" "${STAGE:?}"
jobs=$(nproc 2>/dev/null || echo 2)
logs=$WORK/logs
mkdir -p "$logs"

# The unpacked folder is NAME-VERSION; the version starts with a digit (libsdl2 is not libsdl2-ttf).
source_dir() { find "$WORK/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n1; }

# cmake_build NAME SOURCE-PREFIX [CMAKE ARGS...]: configure, build and install one library.
cmake_build() {
  local name=$1 src
  src=$(source_dir "$2")
  shift 2
  echo "  $name"
  if ! {
    emcmake cmake -S "$src" -B "$WORK/build/$name" -G Ninja \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$STAGE" \
      -DCMAKE_FIND_ROOT_PATH="$STAGE" -DCMAKE_PREFIX_PATH="$STAGE" \
      -DBUILD_SHARED_LIBS=OFF "$@" &&
      cmake --build "$WORK/build/$name" -j "$jobs" &&
      cmake --install "$WORK/build/$name"
  } >"$logs/$name.log" 2>&1; then
    echo "building $name failed; the end of its log ($logs/$name.log):"
    tail -n 40 "$logs/$name.log"
    return 1
  fi
}

build_sdl2() {
  cmake_build SDL2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
}

build_freetype() {
  cmake_build freetype freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_pugixml() {
  cmake_build pugixml pugixml -DPUGIXML_BUILD_TESTS=OFF
}

build_sdl2_ttf() {
  cmake_build SDL2_ttf libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_VENDORED=OFF -DSDL2_DIR="$STAGE/lib/cmake/SDL2"
}

# PNG and JPEG through SDL2_image's own stb decoders: no zlib, libpng or libjpeg to build.
build_sdl2_image() {
  cmake_build SDL2_image libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2_DIR="$STAGE/lib/cmake/SDL2"
}

# MP3 through SDL2_mixer's own decoder (dr_mp3); the game plays nothing else.
build_sdl2_mixer() {
  cmake_build SDL2_mixer libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON \
    -DSDL2_DIR="$STAGE/lib/cmake/SDL2"
}

# SDL2's configure is the slow part; the libraries that do not need it build beside it.
build_freetype &
freetype=$!
build_pugixml &
pugixml=$!
build_sdl2
wait "$freetype"
wait "$pugixml"

build_sdl2_ttf &
ttf=$!
build_sdl2_image &
image=$!
build_sdl2_mixer
wait "$ttf"
wait "$image"
