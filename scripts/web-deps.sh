#!/usr/bin/env bash
# Builds the C and C++ libraries of the web build with emcc, from Debian's own
# source packages (Emscripten's ports would download from the internet).
# Each library is built once into the cache and kept until its source version
# changes.
#   PATHPAW_WEB_CACHE  cache folder (default build/web-deps)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cache="${PATHPAW_WEB_CACHE:-$root/build/web-deps}"
prefix="$cache/prefix"
jobs="$(nproc)"
export NODE_PATH=/usr/share/nodejs
mkdir -p "$cache/src" "$cache/build" "$prefix/lib" "$prefix/include"

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

# apt-get source needs a deb-src entry for the release.
src_list=/etc/apt/sources.list.d/pathpaw-src.sources
if ! apt-get indextargets --format '$(IDENTIFIER)' 2>/dev/null | grep -qx 'Sources'; then
  $sudo tee "$src_list" >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  $sudo apt-get update
fi

# fetch PACKAGE -> prints the unpacked source folder (cached by version)
fetch() {
  local pkg="$1" version dir
  version="$(apt-cache showsrc "$pkg" | awk '/^Version:/ {print $2; exit}')"
  dir="$cache/src/$pkg-$version"
  if [ ! -d "$dir" ]; then
    local tmp
    tmp="$(mktemp -d "$cache/src/.fetch.XXXXXX")"
    # apt checks the files against the signed index; dpkg-source only unpacks.
    (cd "$tmp" && apt-get source --download-only "$pkg" \
      && dpkg-source -x --skip-patches ./*.dsc unpacked) >"$tmp.log" 2>&1 \
      || { cat "$tmp.log" >&2; echo "web-deps: could not fetch the source of $pkg" >&2; exit 1; }
    rm -f "$tmp.log"
    mv "$tmp/unpacked" "$dir"
    rm -rf "$tmp"
  fi
  echo "$dir"
}

# done_before NAME KEY -> true when NAME was built from the same source and options
done_before() { [ "$(cat "$cache/build/$1.stamp" 2>/dev/null)" = "$2" ]; }
mark_done() { echo "$2" >"$cache/build/$1.stamp"; }

# cmake_lib NAME SOURCE [cmake options...]
cmake_lib() {
  local name="$1" src="$2"; shift 2
  local key="$src $*"
  done_before "$name" "$key" && return 0
  echo "== $name"
  rm -rf "$cache/build/$name"
  emcmake cmake -S "$src" -B "$cache/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$cache/build/$name.log" 2>&1 \
    && cmake --build "$cache/build/$name" -j "$jobs" >>"$cache/build/$name.log" 2>&1 \
    && cmake --install "$cache/build/$name" >>"$cache/build/$name.log" 2>&1 \
    || { tail -n 30 "$cache/build/$name.log"; echo "web-deps: $name failed (log: $cache/build/$name.log)"; exit 1; }
  mark_done "$name" "$key"
}

# c_lib NAME SOURCE "CFLAGS" FILES... — for libraries whose own build files do
# not fit (Debian's zlib lacks the files its CMake list names).
c_lib() {
  local name="$1" src="$2" cflags="$3"; shift 3
  local key="$src $cflags $*"
  done_before "$name" "$key" && return 0
  echo "== $name"
  local out="$cache/build/$name"
  rm -rf "$out" && mkdir -p "$out"
  (cd "$src" && printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c \
    'emcc -O2 '"$cflags"' -c "{}" -o "'"$out"'/$(echo "{}" | tr / _).o"') \
    || { echo "web-deps: $name failed"; exit 1; }
  rm -f "$prefix/lib/lib$name.a"
  emar rcs "$prefix/lib/lib$name.a" "$out"/*.o
  mark_done "$name" "$key"
}

zlib="$(fetch zlib)"
c_lib z "$zlib" "-DHAVE_UNISTD_H" adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c \
  gzwrite.c infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c
cp "$zlib/zlib.h" "$zlib/zconf.h" "$prefix/include/"

tomcrypt="$(fetch libtomcrypt)"
# Only what the game needs: AES-128 in CBC mode and SHA-256.
c_lib tomcrypt "$tomcrypt" "-I$tomcrypt/src/headers -DLTC_SOURCE -DLTC_NO_TEST" \
  src/hashes/sha2/sha256.c src/ciphers/aes/aes.c src/modes/cbc/cbc_start.c src/modes/cbc/cbc_encrypt.c src/modes/cbc/cbc_decrypt.c \
  src/modes/cbc/cbc_done.c src/modes/cbc/cbc_getiv.c src/modes/cbc/cbc_setiv.c \
  src/misc/crypt/crypt_argchk.c src/misc/crypt/crypt_cipher_descriptor.c src/misc/crypt/crypt_cipher_is_valid.c \
  src/misc/crypt/crypt_find_cipher.c src/misc/crypt/crypt_register_cipher.c src/misc/zeromem.c src/misc/burn_stack.c
mkdir -p "$prefix/include/tomcrypt"
cp "$tomcrypt"/src/headers/*.h "$prefix/include/tomcrypt/"

# Assigned first so that a failed fetch stops the script.
sdl2_src="$(fetch libsdl2)"; freetype_src="$(fetch freetype)"; ttf_src="$(fetch libsdl2-ttf)"
image_src="$(fetch libsdl2-image)"; mixer_src="$(fetch libsdl2-mixer)"; box2d_src="$(fetch box2d)"
pugixml_src="$(fetch pugixml)"
cmake_lib sdl2 "$sdl2_src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
cmake_lib freetype "$freetype_src" -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_lib sdl2_ttf "$ttf_src" -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF
image_off=()
for f in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do image_off+=("-DSDL2IMAGE_$f=OFF"); done
cmake_lib sdl2_image "$image_src" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG=ON "${image_off[@]}"
cmake_lib sdl2_mixer "$mixer_src" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF
cmake_lib box2d "$box2d_src" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
cmake_lib pugixml "$pugixml_src" -DPUGIXML_BUILD_TESTS=OFF

# Header-only JSON from its Debian package, through a folder that holds only it.
mkdir -p "$cache/json-include"
rm -rf "$cache/json-include/nlohmann"
cp -r /usr/include/nlohmann "$cache/json-include/nlohmann"
echo "web-deps: libraries in $prefix"
