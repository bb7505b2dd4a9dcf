#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, run and test Tavro.
# Packages already present are skipped; extra package names may be given as arguments.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev zlib1g-dev
    fonts-ipafont-gothic fonts-ipafont-mincho fonts-dejavu-core
    xvfb xauth xclip x11-utils xdotool imagemagick desktop-file-utils
    qt6-wayland weston poppler-utils python3 qt6-image-formats-plugins
    libheif-dev libheif-examples
)
packages+=("$@")

# One query for them all: run.sh passes here on every start.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
    awk '/ install ok installed$/ {print $1}' || true)
missing=()
for package in "${packages[@]}"; do
    if ! grep -qx "$package" <<<"$installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

sudo=""
if [[ $(id -u) -ne 0 ]]; then
    sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
