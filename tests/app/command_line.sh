#!/usr/bin/env bash
# The command line as a grown-up types it: values that cannot be meant are
# refused with a line and the usage (exit 2) before anything starts; a wrong
# assets folder is said once and the game runs on its placeholders; a script
# that cannot be read is exit 2 with its reason.
set -u
exe=$1
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

# Refused, with the usage line: option, value.
refused=(
  "--run-for 1e300" "--run-for inf" "--run-for nan" "--run-for -5" "--run-for 10ms"
  "--soak inf" "--soak 0" "--soak 1e300"
  "--soak-wall 1e300"
  "--memory-walk 1e300" "--memory-walk 2.5" "--memory-walk 0"
  "--seed -5" "--seed +5" "--seed 18446744073709551616" "--seed 0x10" "--seed 12abc" "--seed"
  "--window 0x768" "--pixel-size huge"
)
for args in "${refused[@]}"; do
  # shellcheck disable=SC2086
  err=$("$exe" --headless --save-dir "$save" --run-for 0 $args 2>&1 >/dev/null)
  rc=$?
  [ "$rc" = 2 ] || fail "$args: exit $rc, not 2"
  grep -q "^usage: dino-adventure" <<<"$err" || fail "$args: no usage line"
  [ "$(grep -c "^dino-adventure: " <<<"$err")" = 1 ] || fail "$args: not one line saying what is wrong: $err"
done

# Taken: the largest values and plain ones.
for args in "--seed 18446744073709551615" "--seed 0" "--run-for 250" "--run-for 1.5e2"; do
  # shellcheck disable=SC2086
  "$exe" --headless --save-dir "$save" --assets "$save" $args >/dev/null 2>&1 || fail "$args: refused"
done

# A wrong assets folder is said once, not once per file.
touch "$save/afile"
for assets in "$save/afile" "$save/nowhere"; do
  err=$("$exe" --headless --save-dir "$save" --assets "$assets" --run-for 12000 2>&1 >/dev/null)
  rc=$?
  [ "$rc" = 0 ] || fail "--assets $assets: exit $rc"
  [ "$(grep -c "$assets" <<<"$err")" = 1 ] || fail "--assets $assets: not said once: $(grep -c . <<<"$err") lines"
  if grep -qE "^(audio|film|picture|skeleton): " <<<"$err"; then fail "--assets $assets: a line per file"; fi
done

# Scripts that cannot be read: exit 2 and why (a device is read no further than the limit).
for case in "/dev/zero|is larger than 16 MiB" "/proc/self/mem|cannot be read: Input/output error" "$save|is a folder"; do
  file=${case%%|*}; says=${case#*|}
  err=$(timeout 60 "$exe" --headless --save-dir "$save" --script "$file" 2>&1)
  rc=$?
  [ "$rc" = 2 ] || fail "--script $file: exit $rc, not 2"
  grep -qF "$says" <<<"$err" || fail "--script $file: does not say \"$says\": $err"
done

exit $failed
