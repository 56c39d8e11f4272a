#!/usr/bin/env bash
# Plays the whole client (tools/corva) against the loopback backend
# (tools/corva-backend): starts the backend on a free loopback port with a
# certificate authority made at its start, runs the client from the start-up
# chain through one rewarded bot match and back to the main menu, then stops
# the backend. Extra arguments go to the client (e.g. --seed 3). The data
# folder (CORVA_DATA_DIR, default build/<preset>/corva-data) is kept, and so
# is the backend's store in a file beside it (<data folder>.backend-store.json),
# so the next run is a returning player with what the last one earned.
# Exits with the client's status.
set -euo pipefail
cd "$(dirname "$0")/.."

preset="${CORVA_PRESET:-debug}"
tools="build/$preset/tools"
work="$(mktemp -d)"
data="${CORVA_DATA_DIR:-build/$preset/corva-data}"
data="${data%/}"
backend_pid=""
cleanup() {
  if [ -n "$backend_pid" ]; then
    kill "$backend_pid" 2>/dev/null || true
    wait "$backend_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

"$tools/corva-backend/corva-backend" --quiet --ca-file "$work/ca.pem" \
  --store "$data.backend-store.json" > "$work/backend.out" 2> "$work/backend.err" &
backend_pid=$!
for _ in $(seq 1 100); do
  if grep -q '^endpoint ' "$work/backend.out"; then break; fi
  if ! kill -0 "$backend_pid" 2>/dev/null; then break; fi
  sleep 0.1
done
endpoint="$(sed -n 's/^endpoint //p' "$work/backend.out")"
if [ -z "$endpoint" ]; then
  echo "run-client: the backend did not start" >&2
  cat "$work/backend.err" >&2
  exit 1
fi

"$tools/corva/corva" --endpoint "$endpoint" --ca-file "$work/ca.pem" \
  --data-dir "$data" --time-scale "${CORVA_TIME_SCALE:-4}" "$@"
