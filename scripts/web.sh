#!/usr/bin/env bash
# Builds the game for the browser (WebAssembly + WebGL 2) and serves it on
# 127.0.0.1. Extra arguments: --build-only (build, do not serve), --port N.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
serve=1
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) serve=0 ;;
    --port) port="$2"; shift ;;
    *) echo "usage: scripts/web.sh [--build-only] [--port N]" >&2; exit 2 ;;
  esac
  shift
done
bash "$root/scripts/setup.sh" "$root/scripts/packages.txt" "$root/scripts/packages-web.txt"
if ! command -v npm >/dev/null; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends npm
fi
export NODE_PATH=/usr/share/nodejs
start=$SECONDS

# The native build packs the content the page preloads.
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/release" --target content pathpaw pathpaw-data
bash "$root/scripts/web-deps.sh"
emcmake cmake -S "$root" -B "$root/build/web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DPATHPAW_WEB_DEPS="$root/build/web-deps" -DPATHPAW_WEB_CONTENT="$root/build/release/content" >/dev/null
cmake --build "$root/build/web" --target pathpaw
echo "web: built in $((SECONDS - start)) s into build/web/web"

if [ "$serve" -eq 1 ]; then
  exec node "$root/app/web/serve.mjs" "$root/build/web/web" "$port"
fi
