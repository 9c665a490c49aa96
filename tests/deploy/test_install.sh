#!/usr/bin/env bash
# The Debian package installed as an administrator installs it: into a clean Debian
# root made here with debootstrap from Debian's packages (no build of the project in
# it), by apt with the dependencies it declares. A new user with no settings starts
# the program from its desktop entry on a private X server, creates a database
# through the first-start window, logs in and opens a register; an upgrade keeps the
# administrator's settings under /etc; the removal leaves nothing but the user's data.
#   test_install.sh BUILD_DIR [MIRROR]
# Run as root (debootstrap, chroot); it takes a few minutes and downloads the packages.
set -uo pipefail
build=$(cd "$1" && pwd)
mirror=${2:-http://deb.debian.org/debian}
work=$(mktemp -d /var/tmp/koventa-install.XXXXXX)
root=$work/root
source "$(dirname "$0")/checks.sh"
# The processes this test started inside the root (the X server, the program).
stop_root_processes() {
  local p
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && kill "${p#/proc/}" 2>/dev/null
  done
  sleep 1
}
cleanup() {
  stop_root_processes
  for m in proc dev/pts dev sys; do umount -l "$root/$m" 2>/dev/null; done
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT
[ "$(id -u)" = 0 ] || { echo "test_install.sh must run as root (debootstrap, chroot)" >&2; exit 1; }

# The package, and the same package as a newer version for the upgrade.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log" >&2; exit 1; }
deb=$(ls "$work"/out/koventa_*.deb)
version=$(dpkg-deb -f "$deb" Version)
dpkg-deb -R "$deb" "$work/newer"
sed -i "s/^Version: .*/Version: $version+1/" "$work/newer/DEBIAN/control"
dpkg-deb -b "$work/newer" "$work/koventa-newer.deb" > /dev/null

echo "Making a clean Debian root (debootstrap, minbase)..."
logged "$work/debootstrap.log" debootstrap --variant=minbase bookworm "$root" "$mirror" || exit 1
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc" && mount --bind /dev "$root/dev" && mount --bind /dev/pts "$root/dev/pts" \
  && mount -t sysfs sys "$root/sys" || { echo "cannot mount into the root" >&2; exit 1; }
# Services are not started inside the root (as in Debian's own chroots).
printf '#!/bin/sh\nexit 101\n' > "$root/usr/sbin/policy-rc.d"; chmod 755 "$root/usr/sbin/policy-rc.d"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive LANG=C.UTF-8 "$@"; }
as_clerk() { chroot --userspec=clerk:clerk "$root" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/home/clerk \
  LANG=C.UTF-8 DISPLAY=":$display" "$@"; }

cp "$deb" "$root/tmp/koventa.deb"; cp "$work/koventa-newer.deb" "$root/tmp/koventa-newer.deb"
echo "Installing the package and its dependencies..."
check "apt installs the package with what it declares" logged "$work/apt.log" \
  in_root sh -c 'apt-get update -qq && apt-get install -y -qq --no-install-recommends /tmp/koventa.deb \
    xvfb xauth xdotool fonts-dejavu-core'
before=$work/before.txt
check "the programs are on the search path" in_root sh -c 'command -v koventa && command -v tervona'
check "the manual page is there" test -f "$root/usr/share/man/man1/koventa.1.gz"

# A new user with no settings, the program started as its desktop entry says.
in_root useradd -m -s /bin/bash clerk
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/koventa.desktop")
check "the desktop entry starts koventa" test "$exec_line" = koventa
# The root shares the machine's abstract X sockets: a fixed display number could land on
# another X server of the machine, so Xvfb picks a free one and says which.
in_root sh -c 'Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>/tmp/display >/tmp/xvfb.log 2>&1 &'
display=
for _ in $(seq 100); do
  display=$(tr -dc 0-9 < "$root/tmp/display" 2>/dev/null)
  [ -n "$display" ] && break
  sleep 0.1
done
check "the root has an X server of its own" test -n "$display"
as_clerk sh -c "$exec_line >/tmp/koventa.log 2>&1 &"
window() { as_clerk timeout 60 xdotool search --sync --onlyvisible --name "$1" | head -n1; }
typed() { as_clerk xdotool type --delay 30 "$1"; }
key() { as_clerk xdotool key --delay 100 "$@"; }
first=$(window 'първо стартиране')
check "the first start asks for the database" test -n "$first"
if [ -n "$first" ]; then
  as_clerk xdotool windowfocus --sync "$first"
  typed 'admin-pass-1'; key Tab; typed 'admin-pass-1'; key Return
  login=$(window 'Достъп до системата')
  check "... makes it and asks for the login" test -n "$login"
  check "... in the clerk's own data folder" test -s "$root/home/clerk/.local/share/koventa/koventa.fdb"
  as_clerk xdotool windowfocus --sync "$login"
  typed 'ADMIN'; key Tab; typed 'admin-pass-1'; key Return
  place=$(window 'Данни за общината')
  check "the administrator is asked for the municipality's place" test -n "$place"
  [ -n "$place" ] && { as_clerk xdotool windowfocus --sync "$place"; key Escape; }
  main=$(window '^Ковента$')
  check "the main window opens" test -n "$main"
  as_clerk xdotool windowfocus --sync "$main"
  key alt Right Down Return
  check "a register opens" test -n "$(window 'Регистър обекти')"
  key Escape; sleep 1
  as_clerk xdotool windowfocus --sync "$main" 2>/dev/null; key alt Return Up Return
fi
sleep 2
owner() { in_root stat -c %U "$1"; }
check "the clerk's settings are the clerk's" test "$(owner /home/clerk/.config)" = clerk
check "... and name the new database" grep -q 'DBPath=/home/clerk/.local/share/koventa/koventa.fdb' \
  "$root/home/clerk/.config/Koventa/Koventa.ini"
check "no password is stored for a local database" test ! -s "$root/home/clerk/.config/Koventa/database-password"

# The workstation step of docs/deployment.md for a clerk without ~/.config.
in_root useradd -m -s /bin/bash clerk2
in_root runuser -u clerk2 -- mkdir -p -m 700 /home/clerk2/.config/Koventa
check "the workstation step leaves ~/.config the clerk's" test "$(owner /home/clerk2/.config)" = clerk2

# An upgrade keeps what the administrator changed under /etc.
echo '; the municipality' >> "$root/etc/koventa/koventa.ini"
check "an upgrade installs" logged "$work/upgrade.log" \
  in_root apt-get install -y -qq -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold /tmp/koventa-newer.deb
check "... and keeps the changed settings" grep -q '; the municipality' "$root/etc/koventa/koventa.ini"
check "... and the version is the newer one" test "$(in_root dpkg-query -W -f '${Version}' koventa)" = "$version+1"

# Purged, the package leaves nothing of its own; the user's data stays.
stop_root_processes
check "the package is purged" logged "$work/purge.log" in_root apt-get purge -y -qq koventa
check "nothing of the package is left" bash -c "! ls -d '$root/usr/share/koventa' '$root/etc/koventa' \
  '$root/usr/bin/koventa' '$root/usr/lib/koventa' '$root/lib/systemd/system/koventa-web.service' \
  '$root/usr/share/doc/koventa' 2>/dev/null | grep -q ."
check "the user's database is left" test -s "$root/home/clerk/.local/share/koventa/koventa.fdb"
[ "$failures" = 0 ] || { echo "$failures checks failed" >&2; tail -20 "$root/tmp/koventa.log" >&2; exit 1; }
echo "all checks passed: $(basename "$deb") installed, used, upgraded and removed"
