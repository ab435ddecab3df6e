#!/usr/bin/env bash
# Installs the Debian packages Qarnet needs to build, run and test, when one
# of them is missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libgl-dev qt6-translations-l10n
    zlib1g-dev libxlsxwriter-dev libsodium-dev libfontconfig-dev
    fonts-noto-cjk
    python3 python3-openpyxl
    libreoffice-calc-nogui
    xvfb xauth x11-utils libxdamage-dev
    sqlite3 libsqlite3-dev
    dpkg-dev file lintian
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
else
    as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update
"${as_root[@]}" apt-get install -y "${missing[@]}"
