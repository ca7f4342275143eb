#!/usr/bin/env bash
# Runs one play script headless on a fresh save folder.
set -eu
exe=$1; script=$2
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
assets=${DINO_ASSETS:-$(dirname "$0")/../../assets}
exec "$exe" --headless --assets "$assets" --save-dir "$save" --seed 1 --script "$script"
