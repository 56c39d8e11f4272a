#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing),
# configures and builds the debug preset, plays one headless bot match
# (corva-match), then runs the whole client against the loopback backend
# (scripts/run-client.sh). Safe to run again at any time. CORVA_PRESET picks
# another preset; CORVA_SETUP_RUN=0 builds without playing (scripts/test.sh
# plays beside its tests).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  clang-19 libclang-rt-19-dev lld-19 cmake ninja-build ccache
  clang-format  # scripts/format.sh and its check in scripts/test.sh
  libgtest-dev libgmock-dev libbenchmark-dev
  protobuf-compiler libprotobuf-dev zlib1g-dev libssl-dev libcurl4-openssl-dev
  libmsgpack-cxx-dev nlohmann-json3-dev libfmt-dev
  libxml2-dev  # the promotion records
  libpng-dev libjpeg62-turbo-dev  # picture decoding
  openssl python3 python3-msgpack  # the persistence tests read and write save files with these
)

missing=()
for pkg in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if ((${#missing[@]} > 0)); then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

preset="${CORVA_PRESET:-debug}"
cmake --preset "$preset"
cmake --build --preset "$preset"

# One whole match, the bot planner against a scripted player, from the bundled
# content (the fuzz preset builds no programs).
match="build/$preset/tools/corva-match/corva-match"
if [ "$preset" != "fuzz" ] && [ "${CORVA_SETUP_RUN:-1}" != 0 ]; then
  "$match" --seed 1
  # The whole client: start-up chain, a rewarded bot match, back to the menu.
  scripts/run-client.sh
fi
