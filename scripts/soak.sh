#!/usr/bin/env bash
# The soak: RUNS whole-client runs (default 100) from seed FIRST_SEED
# (default 1) on, each against a loopback backend of its own with the seed's
# faults (corva-backend --faults SEED) and a data folder of its own, as many
# at a time as the machine has cores (CORVA_SOAK_JOBS to set fewer). Each seed
# plays the client twice: through the faults, then a final sign-in without
# them; both are checked for what a player must never lose (see
# tests/e2e/soak.py). Prints a table (seed, faults injected, outcomes,
# seconds, the invariant broken) and a one-line summary; exits non-zero when
# any invariant broke, naming the command that replays each such seed (the
# same seed gives the same faults; the client's own timing may differ).
# The binaries are the CORVA_PRESET build's (default debug; built with
# scripts/setup.sh or cmake --build); CORVA_FAULT_RATE sets the share of
# requests that meet a fault (default 0.1); broken seeds' transcripts and
# data folders are kept under build/<preset>/soak/.
set -euo pipefail
cd "$(dirname "$0")/.."

runs="${1:-100}"
first_seed="${2:-1}"
preset="${CORVA_PRESET:-debug}"
tools="build/$preset/tools"
for program in "$tools/corva-backend/corva-backend" "$tools/corva/corva"; do
  if [ ! -x "$program" ]; then
    echo "soak: $program is not built (cmake --build build/$preset --target corva corva-backend)" >&2
    exit 2
  fi
done
keep="build/$preset/soak"
mkdir -p "$keep"
exec python3 tests/e2e/soak.py --backend "$tools/corva-backend/corva-backend" --client "$tools/corva/corva" \
  --runs "$runs" --first-seed "$first_seed" --jobs "${CORVA_SOAK_JOBS:-$(nproc)}" \
  --fault-rate "${CORVA_FAULT_RATE:-0.1}" --keep "$keep"
