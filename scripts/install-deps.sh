#!/usr/bin/env bash
# Installs the Debian packages Velquist needs to build, run and test; only what is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config ccache lld
    qt6-base-dev libfontconfig-dev libsqlite3-dev libicu-dev libsodium-dev libxcb-damage0-dev libyaml-dev libminizip-dev libzip-dev
    fonts-ipafont-gothic fonts-ipafont-mincho qt6-translations-l10n xdg-utils
    clang clang-format libclang-rt-14-dev sqlite3 rsync xvfb xauth openbox x11-utils attr
    locales poppler-utils
    librsvg2-bin desktop-file-utils appstream dpkg-dev file xdotool imagemagick
    tzdata lintian weston qt6-wayland
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The tests run in the Japanese locale the users have; made once, left alone after.
if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; then
    echo "Generating the locale ja_JP.UTF-8"
    if grep -q '^# *ja_JP.UTF-8 UTF-8' /etc/locale.gen; then
        $sudo sed -i 's/^# *\(ja_JP.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    elif ! grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen; then
        echo 'ja_JP.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
    fi
    $sudo locale-gen
fi
