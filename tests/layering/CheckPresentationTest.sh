#!/usr/bin/env bash
# A scratch tree with one real call among mentions that are not calls.
set -euo pipefail
PY=$1
CHECK=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*"; echo "--- output:"; echo "$out"; exit 1; }

# Every covered folder exists; the calls go in the first one.
while read -r folder; do mkdir -p "$root/$folder"; done < <("$PY" "$CHECK" --list)
first=$("$PY" "$CHECK" --list | sed -n 1p)  # reads the whole list: head would break the pipe
cat >"$root/$first/Quiet.cpp" <<'CPP'
// ShopHud::Instance is not called here.
/* AudioManager::Instance->Play();
   TopBar::Instance */
const char* kText = "StudioHud::Instance";
int ShopHudInstance = 0;
CPP
out=$("$PY" "$CHECK" "$root") || fail "comments, strings and look-alike names were read as calls"

cat >"$root/$first/Loud.cpp" <<'CPP'
#include "x.h"
void F() {
  if (AudioManager::Instance) AudioManager :: Instance->Play();
  StoreTutorialManager::isBoxDrop = true;
}
CPP
if out=$("$PY" "$CHECK" "$root"); then fail "a call passed"; fi
grep -qx "$first/Loud.cpp:3: gameplay calls AudioManager::Instance" <<<"$out" || fail "line 3 not named"
[ "$(grep -c "^$first/Loud.cpp:3:" <<<"$out")" = 2 ] || fail "both calls on line 3 not named"
grep -qx "$first/Loud.cpp:4: gameplay calls StoreTutorialManager::isBoxDrop" <<<"$out" || fail "a static flag not named"
if grep -q Quiet.cpp <<<"$out"; then fail "the quiet file was named"; fi

rm -rf "${root:?}/$first"
if out=$("$PY" "$CHECK" "$root"); then fail "a covered folder that is gone passed"; fi
grep -q "^$first: covered folder or file does not exist" <<<"$out" || fail "the missing folder not named"
echo "ok"
