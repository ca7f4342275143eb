#!/usr/bin/env bash
# Runs one play script headless on a fresh save folder. Its screenshots go to
# DINO_SCREENSHOTS when set (to look at them), else into the save folder, which
# goes with the run.
set -eu
exe=$1; script=$2
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
assets=${DINO_ASSETS:-$(dirname "$0")/../../assets}
shots=${DINO_SCREENSHOTS:-$save}
mkdir -p "$shots"
exec "$exe" --headless --assets "$assets" --save-dir "$save" --seed 1 --screenshot-dir "$shots" --script "$script"
