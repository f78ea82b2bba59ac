#!/usr/bin/env bash
# Builds and runs every test twice: an optimised build, then one under
# AddressSanitizer and UndefinedBehaviorSanitizer; then the tests of threaded
# code once more under ThreadSanitizer; then the fuzzers and the browser tests.
# Ends with how long each stage took.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

timings=()
total_start=$SECONDS
# stage NAME COMMAND...: runs COMMAND and notes how long it took.
stage() {
  local name="$1" start=$SECONDS
  shift
  "$@"
  timings+=("$(printf '%-24s %5d s' "$name" $((SECONDS - start)))")
}
summary() {
  local status=$?
  echo
  echo "== test.sh timings ($(nproc) cores)"
  printf '%s\n' "${timings[@]}"
  printf '%-24s %5d s%s\n' "total" $((SECONDS - total_start)) "$([ $status -eq 0 ] || echo "  (failed: exit $status)")"
}
trap summary EXIT

stage "setup" bash "$root/scripts/setup.sh"
source "$root/scripts/ccache-env.sh"

configure() { cmake -S "$root" -B "$root/build/$1" -G Ninja "${@:2}" >/dev/null; }

configure release -DCMAKE_BUILD_TYPE=Release
stage "release build" cmake --build "$root/build/release" -j "$jobs"
stage "release tests" ctest --test-dir "$root/build/release" --output-on-failure -j "$jobs"

configure sanitize -DCMAKE_BUILD_TYPE=Debug -DPATHPAW_SANITIZE=ON -DPATHPAW_BENCH=OFF
stage "sanitize build" cmake --build "$root/build/sanitize" -j "$jobs"
# intercept_tls_get_addr=0: GCC 12's leak checker can misread a thread's TLS
# block and crash at exit after a passing test; leaks are still checked.
sanitize_tests() {
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$root/build/sanitize" --output-on-failure -j "$jobs"
}
stage "sanitize tests" sanitize_tests

# Only the test programs listed here are built under ThreadSanitizer, to keep
# the run short; one line per program.
tsan_tests=(
  test_services_time
  test_services_ads
  test_audio_recording
)
configure tsan -DCMAKE_BUILD_TYPE=Debug -DPATHPAW_TSAN=ON -DPATHPAW_BENCH=OFF
stage "tsan build" cmake --build "$root/build/tsan" -j "$jobs" --target "${tsan_tests[@]}"
tsan_run() {
  for t in "${tsan_tests[@]}"; do
    TSAN_OPTIONS=halt_on_error=1 "$root/build/tsan/tests/$t"
  done
}
stage "tsan tests" tsan_run

# A short fuzzing run of the data readers over the committed seed corpus.
stage "fuzz" bash "$root/scripts/fuzz.sh"

# The web build and its browser tests in headless chromium (the page and the
# desktop build side by side).
stage "web build" bash "$root/scripts/web.sh" --build-only
web_tests() {
  (cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
  node "$root/tests/web/run.mjs" --web "$root/build/web/web" --native "$root/build/release" --out "$root/build/web/test"
}
stage "web tests" web_tests
