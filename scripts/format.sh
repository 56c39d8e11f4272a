#!/usr/bin/env bash
# Formats every C++ file git tracks (src/, tests/, tools/, bench/) with the
# repository's .clang-format, in place.
#
#     scripts/format.sh           format the whole tree
#     scripts/format.sh --check   change nothing; list each file that is not
#                                 formatted and exit 1 if there is one
#
# The clang-format is Debian 12's (clang-format 14, installed by
# scripts/setup.sh); another version may format some lines otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
case "${1:-}" in
  "") ;;
  --check) check=true ;;
  *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac

formatter="${CLANG_FORMAT:-clang-format}"
if ! command -v "$formatter" > /dev/null; then
  echo "format: $formatter is not installed (scripts/setup.sh installs it)" >&2
  exit 2
fi

mapfile -d '' files < <(git ls-files -z -- 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' \
  'tools/*.h' 'tools/*.cpp' 'bench/*.h' 'bench/*.cpp')

if ! $check; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" "$formatter" -i --style=file
  exit 0
fi

# One clang-format per file, as many at a time as there are cores; each
# file that would change is printed.
mapfile -t unformatted < <(printf '%s\0' "${files[@]}" | xargs -0 -n 1 -P "$(nproc)" sh -c \
  '"$0" --style=file --dry-run -Werror "$1" > /dev/null 2>&1 || echo "$1"' "$formatter" | sort)
if ((${#unformatted[@]} > 0)); then
  printf 'format: not formatted: %s\n' "${unformatted[@]}" >&2
  echo "format: ${#unformatted[@]} file(s); run scripts/format.sh" >&2
  exit 1
fi
