#!/usr/bin/env bash
# Fails when the printable strings of a release client name a route of the server's GM handler
# ("gm.gmHandler."); debug commands belong in debug builds only. Exits 77 (skipped) when the
# binary has not been built.
set -euo pipefail
binary=$1
[ -f "$binary" ] || { echo "no binary at $binary"; exit 77; }
if strings -a "$binary" | grep -F 'gm.gmHandler.'; then
    echo "$binary holds GM routes"
    exit 1
fi
echo "$binary holds no GM route"
