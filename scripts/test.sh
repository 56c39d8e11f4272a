#!/usr/bin/env bash
# Builds and runs every test: the debug build, then the same tests built with
# AddressSanitizer and UndefinedBehaviorSanitizer. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
ctest --preset debug

CORVA_PRESET=asan scripts/setup.sh
ctest --preset asan
