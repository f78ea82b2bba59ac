#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs each one
# for a short while over the committed seed corpus. Fails on any crash or
# sanitizer report. New inputs go to a scratch folder, not into the repo.
#   FUZZ_SECONDS  seconds per target (default 10)
#   FUZZ_BUILD    build folder (default build/fuzz)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FUZZ_BUILD:-$root/build/fuzz}"
seconds="${FUZZ_SECONDS:-10}"
targets=(fuzz_record_text fuzz_storage_file fuzz_table)

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-O1" \
  -DPATHPAW_FUZZ=ON -DPATHPAW_SANITIZE=ON -DPATHPAW_TESTS=OFF -DPATHPAW_BENCH=OFF >/dev/null
cmake --build "$build" --target "${targets[@]}" -j "$(nproc)"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for t in "${targets[@]}"; do
  name="${t#fuzz_}"
  mkdir -p "$scratch/$name"
  echo "== $t (${seconds}s)"
  if ! "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
      -artifact_prefix="$scratch/" "$scratch/$name" "$root/fuzz/corpus/$name" 2>"$scratch/$t.log"; then
    tail -n 40 "$scratch/$t.log"
    echo "$t: FAILED (inputs kept in $build/fuzz-artifacts)"
    mkdir -p "$build/fuzz-artifacts" && cp "$scratch"/crash-* "$scratch"/leak-* "$scratch"/timeout-* \
      "$build/fuzz-artifacts/" 2>/dev/null || true
    status=1
  else
    grep -E "^(Done|#[0-9]+ *DONE)" "$scratch/$t.log" | tail -n 1 || true
  fi
done
exit $status
