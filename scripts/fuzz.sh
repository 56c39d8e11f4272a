#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset) and runs each one for a fixed
# time, starting from its committed seeds (tests/fuzz/<target>/corpus/).
# Exits non-zero on any finding: a crash, a sanitizer report, a leak, an input
# that runs longer than the time-out, memory above the limit, or one
# allocation above it (bounded allocation from untrusted lengths is what the
# limit checks).
#
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
#
# SECONDS_PER_TARGET defaults to 60; TARGET is a folder name under
# tests/fuzz/ (all of them by default). New inputs the run finds go to
# build/fuzz/corpus/<target>/, findings to build/fuzz/artifacts/<target>/.
# Each target's memory high-water is printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then
  targets=(json config_rows save_file save_plaintext picture frames user_envelope lobby_envelope core_services expressions purchase_payload qbx_messages campaign_content promo_records reward_answers server_contents consent_records analytics_queue badge_flags abtest_overlay replay_file)
fi
memory_limit_mb=512
input_timeout_seconds=25

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

# A small quarantine keeps the resident size a measure of what the decoders
# hold, not of freed memory waiting to be reused.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=0:quarantine_size_mb=32${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

# The targets run side by side, as many at a time as this process may use
# cores (CORVA_FUZZ_JOBS to set fewer); each still gets its whole time.
jobs="${CORVA_FUZZ_JOBS:-$(nproc)}"
results="$(mktemp -d)"
trap 'rm -rf "$results"' EXIT

run_target() {
  local target="$1"
  local binary="build/fuzz/tests/fuzz/corva_fuzz_$target"
  local seeds="tests/fuzz/$target/corpus"
  local corpus="build/fuzz/corpus/$target"
  local artifacts="build/fuzz/artifacts/$target"
  local log="build/fuzz/logs/$target.log"
  mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
  local status=0
  "$binary" -max_total_time="$seconds" -rss_limit_mb="$memory_limit_mb" -malloc_limit_mb="$memory_limit_mb" \
    -timeout="$input_timeout_seconds" -detect_leaks=1 -print_final_stats=1 -artifact_prefix="$artifacts/" \
    "$corpus" "$seeds" >"$log" 2>&1 || status=$?
  echo "$status" >"$results/$target"
}

for target in "${targets[@]}"; do
  if [ ! -x "build/fuzz/tests/fuzz/corva_fuzz_$target" ] || [ ! -d "tests/fuzz/$target/corpus" ]; then
    echo "fuzz.sh: no target \"$target\"" >&2
    exit 2
  fi
done

running=0
for target in "${targets[@]}"; do
  if ((running >= jobs)); then
    wait -n
    running=$((running - 1))
  fi
  echo "== $target: ${seconds} s"
  run_target "$target" &
  running=$((running + 1))
done
wait

summary=()
failed=0
for target in "${targets[@]}"; do
  log="build/fuzz/logs/$target.log"
  status="$(cat "$results/$target" 2>/dev/null || echo "no result")"
  peak="$(sed -n 's/^stat::peak_rss_mb:[[:space:]]*//p' "$log" | tail -n 1)"
  runs="$(sed -n 's/^stat::number_of_executed_units:[[:space:]]*//p' "$log" | tail -n 1)"
  if [ "$status" != 0 ]; then
    failed=1
    tail -n 60 "$log"
    echo "== $target: FAILED (exit $status); the input is in build/fuzz/artifacts/$target/, the log in $log"
    summary+=("$target: FAILED")
  else
    summary+=("$target: ${runs:-?} runs, peak RSS ${peak:-?} MB")
  fi
done

echo "== fuzz summary (${seconds} s per target, limit ${memory_limit_mb} MB)"
printf '  %s\n' "${summary[@]}"
exit "$failed"
