#!/usr/bin/env bash
# Builds and runs every test: the debug build, then the same tests built with
# AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzz target for a
# few seconds (CORVA_FUZZ_SECONDS, 5 by default) so that regressions show.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
ctest --preset debug

CORVA_PRESET=asan scripts/setup.sh
ctest --preset asan

scripts/fuzz.sh "${CORVA_FUZZ_SECONDS:-5}"
