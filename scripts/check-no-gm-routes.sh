#!/usr/bin/env bash
# Fails when a client binary holds a route of the server's GM handler; debug commands belong in
# debug builds only. Exits 77 (skipped) when the binary has not been built.
set -euo pipefail
binary=$1
[ -f "$binary" ] || { echo "no binary at $binary"; exit 77; }
if grep -a -o -E 'gm\.[A-Za-z]+Handler\.[A-Za-z]*' "$binary" | sort -u | grep .; then
    echo "$binary holds GM routes"
    exit 1
fi
echo "$binary holds no GM route"
