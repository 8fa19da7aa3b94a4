#!/usr/bin/env bash
# Fails when a C++ file of the tree drifts from .clang-format; prints what differs. With --fix,
# formats them instead. A tracked file deleted in the working tree is not looked for.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mapfile -t files < <(git ls-files -co --exclude-standard -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' \
  'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h' 'player/*.cpp' 'player/*.h' |
  while read -r f; do [ -e "$f" ] && echo "$f"; done)
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
drift=$(mktemp)
trap 'rm -f "$drift"' EXIT
if ! clang-format --dry-run -Werror "${files[@]}" 2>"$drift"; then
  head -n 60 "$drift"
  echo "$(grep -c 'clang-format-violations' "$drift") places drift from .clang-format;" \
    "scripts/check-format.sh --fix formats them"
  exit 1
fi
echo "every C++ file follows .clang-format"
