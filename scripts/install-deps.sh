#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Safe to run again: only missing packages are fetched.
set -euo pipefail

packages=(
  # building: the compilers, Qt 6 (Widgets, Network, PrintSupport, Test; the HTTP server of
  # koventa-web), the Firebird client, and the libraries the programs link
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools
  # the board's charts: Qt Charts, whose CMake package needs Qt's OpenGL one
  qt6-charts-dev libqt6opengl6-dev
  libfbclient2 firebird-dev
  libsodium-dev libxlsxwriter-dev libfreexl-dev libqrencode-dev libtiff-dev libsane-dev
  # running: the embedded engine, gbak, Qt's Bulgarian translations
  firebird3.0-server-core firebird3.0-utils qt6-translations-l10n
  # testing: GoogleTest, the private Firebird server, valgrind, the documents converted to
  # text (LibreOffice, pdftotext), the web pages in Chromium, the statements' check (python3),
  # the printed QR codes read back (zbarimg)
  libgtest-dev firebird3.0-server valgrind libreoffice-writer-nogui fonts-dejavu-core poppler-utils zbar-tools
  chromium python3
  # the package: its manual pages, the user's manual made HTML (python3-markdown), Debian's
  # checks, and the clean root it is installed into
  help2man python3-markdown lintian debootstrap
  # benchmarks and looking at the program as its user: Google Benchmark, the start
  # benchmark's window watch (xcb), a private X server, screenshots and keys
  libbenchmark-dev libxcb1-dev xvfb xauth xdotool imagemagick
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
