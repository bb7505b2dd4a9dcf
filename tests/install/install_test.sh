#!/bin/sh
# `cmake --install` into a scratch prefix puts the program, its HEIF helper, its default
# settings, the menu entry and the icon in their places; the installed program, started
# from a folder without settings, reads the installed default and saves into the user's
# config folder, where the next start finds the saved values, and reads HEIF files
# through the helper beside it.
#
#   install_test.sh BUILD SCRATCH
set -u

fail() {
    echo "install test: $*" >&2
    exit 1
}

[ $# -eq 2 ] || fail "usage: install_test.sh BUILD SCRATCH"
build=$1
scratch=$2
prefix="$scratch/prefix"
rm -rf "$scratch"
mkdir -p "$scratch/home" "$scratch/config" || fail "cannot make $scratch"

cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$scratch/install.log")"

for file in bin/tavro bin/tavro-heif share/tavro/tavro01.INI share/applications/tavro.desktop \
    share/icons/hicolor/scalable/apps/tavro.svg share/mime/packages/tavro.xml; do
    [ -f "$prefix/$file" ] || fail "$file is not installed"
done
[ -x "$prefix/bin/tavro" ] || fail "bin/tavro cannot be run"
[ -x "$prefix/bin/tavro-heif" ] || fail "bin/tavro-heif cannot be run"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/tavro.desktop" || fail "bad menu entry"
fi
grep -q '^Categories=.*Graphics;' "$prefix/share/applications/tavro.desktop" ||
    fail "the menu entry is not in Graphics"
grep -q '^Name\[ja\]=' "$prefix/share/applications/tavro.desktop" ||
    fail "the menu entry has no Japanese name"
grep -q '^MimeType=.*application/x-tavro-collage;' "$prefix/share/applications/tavro.desktop" ||
    fail "the menu entry does not open collages"
grep -q '<glob pattern="\*.tavro"/>' "$prefix/share/mime/packages/tavro.xml" ||
    fail "the collage type has no *.tavro pattern"
if command -v update-mime-database >/dev/null; then
    update-mime-database "$prefix/share/mime" >/dev/null 2>&1 ||
        fail "the collage type is refused by update-mime-database"
    [ -f "$prefix/share/mime/application/x-tavro-collage.xml" ] ||
        fail "the collage type is not registered"
fi

export XDG_CONFIG_HOME="$scratch/config"
export XDG_STATE_HOME="$scratch/state" # autosaves stay in the scratch folder
export XDG_RUNTIME_DIR="$scratch/runtime"
cd "$scratch/home" || fail "no home folder"

# First start: the installed default; "値保存" writes the user's own file.
"$prefix/bin/tavro" --run - >"$scratch/first.log" 2>&1 <<SCENARIO || fail "first start: $(cat "$scratch/first.log")"
configdir $XDG_CONFIG_HOME
launch
expect ended false
expect Module1.topmargin 720
click Form1.deteil1
text Form7.Combo1 "1500"
click Form7.Command1
click Form1.deteil1
click Form7.Command3
expect messages.count 0
expect-file $XDG_CONFIG_HOME/tavro/tavro01.INI exists
SCENARIO

# Next start: the saved value is in force.
"$prefix/bin/tavro" --run - >"$scratch/next.log" 2>&1 <<SCENARIO || fail "next start: $(cat "$scratch/next.log")"
configdir $XDG_CONFIG_HOME
launch
expect Module1.topmargin 1500
SCENARIO

# A HEIC file whose grid announces a canvas far past its picture: only the helper's
# reading of it tells that (without the helper it is refused as missing a part).
mkdir -p "$scratch/home/pictures"
cp "$(dirname "$0")/../data/pictures/grid-canvas-past-its-picture.heic" "$scratch/home/pictures/" ||
    fail "no HEIC fixture"
"$prefix/bin/tavro" --run - >"$scratch/heif.log" 2>&1 <<SCENARIO || fail "HEIF through the helper: $(cat "$scratch/heif.log")"
configdir $XDG_CONFIG_HOME
launch
folder Form1.Dir1 pictures
select Form1.File1 0
click Form1.Command7
expect messages.count 1
expect messages(0).Text "画像を読み込めません。\n$scratch/home/pictures/grid-canvas-past-its-picture.heic\n画像が大きすぎます。"
SCENARIO

[ ! -e "$prefix/bin/tavro01.INI" ] || fail "the settings were written beside the installed program"
echo "install test: ok"
