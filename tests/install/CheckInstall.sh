#!/usr/bin/env bash
# Installs the game into a scratch root, as a package would, and checks that it
# runs from there in another folder, keeps progress in the data folder only,
# and that its menu entry and manual page are sound and agree with --help.
# usage: CheckInstall.sh BUILD_DIR [ROOT_ALREADY_INSTALLED]
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if [ -n "${2:-}" ]; then
  root=$2
else
  root=$scratch/root
  DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
fi
fail() { echo "CheckInstall: $*" >&2; exit 1; }

program=$root/usr/bin/packs-pictures
for f in "$program" \
         "$root/usr/share/packs-pictures/fonts/DejaVuSans.ttf" \
         "$root/usr/share/packs-pictures/fonts/DejaVuSans-Bold.ttf" \
         "$root/usr/share/applications/packs-pictures.desktop" \
         "$root/usr/share/icons/hicolor/48x48/apps/packs-pictures.png" \
         "$root/usr/share/icons/hicolor/256x256/apps/packs-pictures.png" \
         "$root/usr/share/man/man6/packs-pictures.6.gz"; do
  [ -e "$f" ] || fail "$f was not installed"
done
# The PNG header's width and height, big-endian, at bytes 16 to 23.
size=$(od -An -tu1 -j16 -N8 "$root/usr/share/icons/hicolor/48x48/apps/packs-pictures.png" | tr -s ' ')
[ "$size" = " 0 0 0 48 0 0 0 48" ] || fail "the 48 px icon is not 48 x 48 (header reads$size)"

# From another folder, with nothing of the source tree around it.
mkdir -p "$scratch/elsewhere"
cd "$scratch/elsewhere"
"$program" --version | grep -Eq '^packs-pictures [0-9]+\.[0-9]+\.[0-9]+ \(commit [^)]+\)$' || fail "--version does not print the version and commit"
before=$(find "$root" | sort | md5sum)
XDG_DATA_HOME=$scratch/xdg "$program" --headless --frames 30 || fail "the installed game did not run headless"
[ -f "$scratch/xdg/packs-pictures/prefs.sqlite" ] || fail "progress was not kept in the player's data folder"
[ "$(find "$root" | sort | md5sum)" = "$before" ] || fail "the game wrote beside the installed program"
[ -z "$(ls -A "$scratch/elsewhere")" ] || fail "the game wrote into the working folder"
grep -q "could not be loaded" "$scratch/xdg/packs-pictures/logs/game.log" && fail "the installed game could not load a font"

desktop-file-validate "$root/usr/share/applications/packs-pictures.desktop" || fail "the menu entry does not validate"
warnings=$(man --warnings -l "$root/usr/share/man/man6/packs-pictures.6.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page has warnings: $warnings"

# Every flag of every command's --help is in the manual, and no other.
page=$(MANWIDTH=200 man -l "$root/usr/share/man/man6/packs-pictures.6.gz" 2>/dev/null | col -b)
helps=$("$program" --help; for c in "prefs show" "prefs get" "prefs set" "prefs reset" "cards generate" run autoplay; do
  # shellcheck disable=SC2086
  "$program" $c --help; done)
for flag in $(grep -oE -- '--[a-z][a-z-]+' <<<"$helps" | sort -u); do
  grep -q -- "$flag" <<<"$page" || fail "the manual page does not describe $flag"
done
for flag in $(grep -oE -- '--[a-z][a-z-]+' <<<"$page" | sort -u); do
  grep -q -- "$flag" <<<"$helps" || fail "the manual page names $flag, which --help does not"
done
for command in prefs cards run autoplay; do
  grep -q "packs-pictures $command" <<<"$page" || fail "the manual page does not describe $command"
done
echo "CheckInstall: installed game is sound"
