#!/usr/bin/env bash
# First checks that the folders of src/ include each other only downwards
# (scripts/check_layers.py), and, once the set-up has installed
# clang-format, that every C++ file is formatted (scripts/format.sh --check).
# Then builds and runs every test: the debug build (then its tests
# again, each group of them as one process, shuffled and repeated), the
# release build, the same tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer (then a short soak of the whole client on that
# build: CORVA_SOAK_RUNS seeds, 24 by default), then with
# ThreadSanitizer, then each fuzz target for a few seconds (CORVA_FUZZ_SECONDS,
# 5 by default) so that regressions show. Every preset is built, so none can
# stop building unnoticed; ccache keeps the repeated builds cheap. The
# sanitizer build trees are removed once their tests pass.
# The whole client's cases (label client-e2e) wait on the game's clock far
# more than they compute: they run beside the other tests, CORVA_E2E_JOBS at a
# time (twice the cores this process may use by default), and so does the
# set-up's own match and run of the game, at the cases' pace
# (CORVA_TIME_SCALE, 8 here).
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

cores="$(nproc)"
e2e_jobs="${CORVA_E2E_JOBS:-$((2 * cores))}"
export CORVA_TIME_SCALE="${CORVA_TIME_SCALE:-8}"

# Runs a preset's tests: in the background, the set-up's match and run of
# the game, and the whole client's cases (their output kept in
# build/<preset>/set-up-run.log and client-e2e.log, printed when they end);
# the other tests in the foreground, then "$@" (a command) if given. Fails if
# any part failed.
run_tests() {
  local preset="$1"
  shift
  local run_log="build/$preset/set-up-run.log" cases_log="build/$preset/client-e2e.log"
  { "build/$preset/tools/corva-match/corva-match" --seed 1 && CORVA_PRESET="$preset" scripts/run-client.sh; } \
    >"$run_log" 2>&1 &
  local run=$!
  ctest --preset "$preset" -L client-e2e -j "$e2e_jobs" >"$cases_log" 2>&1 &
  local cases=$!
  local status=0
  ctest --preset "$preset" -LE client-e2e || status=$?
  if [ "$status" -eq 0 ] && (($# > 0)); then "$@" || status=$?; fi
  local run_status=0 cases_status=0
  wait "$run" || run_status=$?
  echo "== the set-up's match and run of the game ($preset)"
  cat "$run_log"
  wait "$cases" || cases_status=$?
  echo "== the whole client's cases ($preset)"
  cat "$cases_log"
  if [ "$run_status" -ne 0 ]; then status="$run_status"; fi
  if [ "$cases_status" -ne 0 ]; then status="$cases_status"; fi
  return "$status"
}

scripts/check_layers.py

for preset in debug release asan tsan; do
  CORVA_PRESET="$preset" CORVA_SETUP_RUN=0 scripts/setup.sh
  if [ "$preset" = debug ]; then scripts/format.sh --check; fi
  # ctest runs each test in a process of its own; the debug tests run once
  # more, each group of them as one process, shuffled and repeated, so that a
  # test leaving process-wide state behind (or needing what another left)
  # fails too.
  if [ "$preset" = debug ]; then
    run_tests debug scripts/shuffle_tests.py debug
  else
    run_tests "$preset"
  fi
  # A short soak on the sanitizer build's whole client (its table and any
  # broken seed's replay command are printed; see scripts/soak.sh); its runs
  # wait on the clock like the cases above, so three per core run at once.
  if [ "$preset" = asan ]; then
    ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_init_order=1" \
      UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
      CORVA_PRESET=asan CORVA_SOAK_JOBS="${CORVA_SOAK_JOBS:-$((3 * cores))}" scripts/soak.sh "${CORVA_SOAK_RUNS:-24}" 1
  fi
  # The sanitizer trees serve only this run (each is the size of several
  # debug trees): removed once their tests pass, so a whole run needs room
  # for one of them at a time. A failing run keeps its tree to look into.
  case "$preset" in
    asan | tsan) rm -rf "build/$preset" ;;
  esac
done

scripts/fuzz.sh "${CORVA_FUZZ_SECONDS:-5}"
