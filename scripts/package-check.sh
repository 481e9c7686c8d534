#!/usr/bin/env bash
# Builds the Debian package and tries it as a user meets it: the desktop entry and the AppStream
# metadata pass their validators, apt-get installs it, the installed program starts from its menu
# entry's command on a virtual display and shows its window, and apt-get removes it again
# without leaving its files behind. Needs root (it installs the package for real).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/display.sh

id=io.github.velquist.Velquist
fail() {
    echo "package-check: $*" >&2
    exit 1
}

scripts/package.sh
deb=$(echo "$PWD"/build/package/velquist_*.deb) # package.sh leaves exactly one
echo "package-check: $deb"
dpkg-deb --field "$deb" Package Version Installed-Size Depends Recommends

# Debian's own checks of the package, pedantic and informational tags shown with their
# explanations; an error or a warning fails the check.
lintian --pedantic --display-info --display-experimental --info --fail-on error,warning "$deb" ||
    fail "lintian found errors or warnings"

depends=$(dpkg-deb --field "$deb" Depends)
for needed in libqt6widgets6 libsqlite3-0 libsodium23 libicu \
    fonts-ipafont-gothic fonts-ipafont-mincho; do
    [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
files=(/usr/bin/velquist /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml
    /usr/share/icons/hicolor/scalable/apps/$id.svg)
for size in 16 24 32 48 64 128 256; do
    files+=("/usr/share/icons/hicolor/${size}x$size/apps/$id.png")
done
contents=$(dpkg-deb --contents "$deb" | awk '{ print substr($6, 2) }')
for file in "${files[@]}"; do
    grep -qxF "$file" <<<"$contents" || fail "the package lacks $file"
done

# A package left by an interrupted run would make the install below a no-op.
if dpkg-query --show velquist >/dev/null 2>&1; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y velquist
fi
home=$(mktemp -d)
program=""
cleanup() {
    [ -n "$program" ] && kill "$program" 2>/dev/null
    stop_display
    rm -rf "$home"
    if dpkg-query --show velquist >/dev/null 2>&1; then
        DEBIAN_FRONTEND=noninteractive apt-get purge -y velquist >/dev/null
    fi
}
trap cleanup EXIT
DEBIAN_FRONTEND=noninteractive apt-get install -y "$deb"

# Debian 12's validator predates SingleMainWindow (version 1.5 of the format) and refuses it;
# it checks the installed entry without that key. lintian knows the key and checks it all.
grep -q '^SingleMainWindow=true$' "/usr/share/applications/$id.desktop" ||
    fail "the desktop entry lacks SingleMainWindow=true"
mkdir "$home/validated"
grep -v '^SingleMainWindow=' "/usr/share/applications/$id.desktop" >"$home/validated/$id.desktop"
desktop-file-validate "$home/validated/$id.desktop"
appstreamcli validate --no-net "/usr/share/metainfo/$id.metainfo.xml"
[ "$(command -v velquist)" = /usr/bin/velquist ] || fail "velquist is not the installed program"

# The menu entry's command, run the way a desktop runs it, in a home with a starting year.
command=$(sed -n 's/^Exec=//p' "/usr/share/applications/$id.desktop")
mkdir -p "$home/Documents/Velquist"
mkdir -m 700 "$home/runtime" "$home/tmp"
printf '[SETUP]\nyear=2020\n' >"$home/Documents/Velquist/Velquist.ini"
start_display 1280x1024
(cd "$home" && HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home/runtime" \
    TMPDIR="$home/tmp" exec $command) &
program=$!
window=$(wait_for_window Velquist 30) || fail "no window called Velquist appeared"
# The class the desktop entry's StartupWMClass names: "velquist", "Velquist".
class=$(xprop -id "$window" WM_CLASS)
[[ $class == *'"Velquist"' ]] || fail "window class $class is not Velquist"
sleep 3
kill -0 "$program" 2>/dev/null || fail "the installed program ended by itself"
[ -f "$home/Documents/Velquist/Velquist.db3" ] || fail "the installed program made no database"
kill "$program"
wait "$program" 2>/dev/null || true
program=""
stop_display
echo "package-check: the installed program showed its window ($class)"

DEBIAN_FRONTEND=noninteractive apt-get purge -y velquist
for file in "${files[@]}"; do
    [ ! -e "$file" ] || fail "$file is left after removal"
done
echo "package-check: installed, started and removed cleanly"
