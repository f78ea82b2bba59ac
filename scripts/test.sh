#!/usr/bin/env bash
# Builds and runs every test twice: an optimised build, then one under
# AddressSanitizer and UndefinedBehaviorSanitizer; then the tests of threaded
# code once more under ThreadSanitizer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
jobs="$(nproc)"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build/release" -j "$jobs"
ctest --test-dir "$root/build/release" --output-on-failure -j "$jobs"

cmake -S "$root" -B "$root/build/sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPATHPAW_SANITIZE=ON -DPATHPAW_BENCH=OFF
cmake --build "$root/build/sanitize" -j "$jobs"
# intercept_tls_get_addr=0: GCC 12's leak checker can misread a thread's TLS
# block and crash at exit after a passing test; leaks are still checked.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$root/build/sanitize" --output-on-failure -j "$jobs"

# Only the test programs listed here are built under ThreadSanitizer, to keep
# the run short; one line per program.
tsan_tests=(
  test_services_time
  test_services_ads
)
cmake -S "$root" -B "$root/build/tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPATHPAW_TSAN=ON -DPATHPAW_BENCH=OFF
cmake --build "$root/build/tsan" -j "$jobs" --target "${tsan_tests[@]}"
for t in "${tsan_tests[@]}"; do
  TSAN_OPTIONS=halt_on_error=1 "$root/build/tsan/tests/$t"
done

# A short fuzzing run of the data readers over the committed seed corpus.
bash "$root/scripts/fuzz.sh"

# The web build and its browser tests in headless chromium (the page and the
# desktop build side by side).
web_start=$SECONDS
bash "$root/scripts/web.sh" --build-only
(cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
node "$root/tests/web/run.mjs" --web "$root/build/web/web" --native "$root/build/release" --out "$root/build/web/test"
echo "web: build and browser tests took $((SECONDS - web_start)) s"
