#!/usr/bin/env bash
# First checks that the folders of src/ include each other only downwards
# (scripts/check_layers.py), and, once the set-up has installed
# clang-format, that every C++ file is formatted (scripts/format.sh --check).
# Then builds and runs every test: the debug build (then its test binaries
# again, each as one process with its tests shuffled and repeated), the
# release build, the same tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer (then a short soak of the whole client on that
# build: CORVA_SOAK_RUNS seeds, 24 by default), then with
# ThreadSanitizer, then each fuzz target for a few seconds (CORVA_FUZZ_SECONDS,
# 5 by default) so that regressions show. Every preset is built, so none can
# stop building unnoticed; ccache keeps the repeated builds cheap. The
# sanitizer build trees are removed once their tests pass.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/check_layers.py

for preset in debug release asan tsan; do
  CORVA_PRESET="$preset" scripts/setup.sh
  if [ "$preset" = debug ]; then scripts/format.sh --check; fi
  ctest --preset "$preset"
  # ctest runs each test in a process of its own; the debug binaries run once
  # more as whole processes, shuffled and repeated, so that a test leaving
  # process-wide state behind (or needing what another left) fails too.
  if [ "$preset" = debug ]; then scripts/shuffle_tests.py debug; fi
  # A short soak on the sanitizer build's whole client (its table and any
  # broken seed's replay command are printed; see scripts/soak.sh).
  if [ "$preset" = asan ]; then
    ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_init_order=1" \
      UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
      CORVA_PRESET=asan CORVA_SOAK_JOBS="${CORVA_SOAK_JOBS:-8}" scripts/soak.sh "${CORVA_SOAK_RUNS:-24}" 1
  fi
  # The sanitizer trees serve only this run (each is the size of several
  # debug trees): removed once their tests pass, so a whole run needs room
  # for one of them at a time. A failing run keeps its tree to look into.
  case "$preset" in
    asan | tsan) rm -rf "build/$preset" ;;
  esac
done

scripts/fuzz.sh "${CORVA_FUZZ_SECONDS:-5}"
