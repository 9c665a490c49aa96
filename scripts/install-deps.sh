#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Safe to run again: only missing packages are fetched.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6svg6 qt6-translations-l10n
  libfbclient2 firebird-dev firebird3.0-server-core firebird3.0-utils firebird3.0-server
  libsodium-dev libxlsxwriter-dev libfreexl-dev libqrencode-dev
  libtiff-dev libjpeg-dev libpng-dev zlib1g-dev libsane-dev libsane1
  libgtest-dev libbenchmark-dev libxcb1-dev
  xvfb xauth xdotool imagemagick valgrind python3
  libreoffice-writer-nogui fonts-dejavu-core poppler-utils zbar-tools
  chromium
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Run this script as root (or install them with apt-get)." >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # The server package must not try to start its service here; policy-rc.d keeps it quiet.
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
