#!/usr/bin/env bash
# A scratch tree with every folder the rules read: a mode included by the
# shell is named with its line; what a rule allows passes.
set -euo pipefail
PY=$1
CHECK=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*"; echo "--- output:"; echo "$out"; exit 1; }

while read -r folder; do mkdir -p "$root/$folder"; done < <("$PY" "$CHECK" --list)
printf '#include "game/shared/Money.h"\n#include "engine/core/Log.h"\n' >"$root/game/catalogue/Fine.h"
printf '#include "engine/ui/Text.h"\n' >"$root/game/shell/Fine.cpp"
out=$("$PY" "$CHECK" "$root") || fail "allowed includes were refused"

printf '#pragma once\n\n#include "game/shell/Fine.h"\n  #  include "game/studio/x/Y.h"\n' >"$root/game/shell/Bad.h"
if out=$("$PY" "$CHECK" "$root"); then fail "the shell including a mode passed"; fi
grep -qx "game/shell/Bad.h:4: game/shell must not include game/studio/x/Y.h" <<<"$out" || fail "line 4 not named"
[ "$(grep -c ':.*must not include' <<<"$out")" = 1 ] || fail "more than the one include named"
echo "ok"
