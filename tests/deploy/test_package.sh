#!/usr/bin/env bash
# The Debian package made from the built tree: its file list, its declared
# dependencies, and the programs started from the unpacked package (not from the
# build tree) finding their shipped files in share/koventa.
#   test_package.sh BUILD_DIR
# Every check runs and is reported; the failures are counted at the end.
set -uo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/checks.sh"

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log" >&2; exit 1; }
deb=$(ls "$work"/out/koventa_*.deb)
dpkg-deb -c "$deb" | awk '{ print $1, $NF }' > "$work/files"
has() { grep -qE " \./usr/$1\$" "$work/files"; }
for path in bin/koventa bin/koventa-datagen share/koventa/koventa.ini share/koventa/Owners.ini \
  share/koventa/templates/Helpmac.txt share/koventa/templates/wla.rtf share/koventa/ekatte/Ek_atte.xls \
  share/koventa/ekatte/Ek_obst.xls share/koventa/ekatte/Ek_obl.xls \
  share/applications/koventa.desktop share/icons/hicolor/scalable/apps/koventa.svg \
  share/koventa/server/server-setup.sh share/koventa/server/koventa-backup.service \
  share/koventa/server/koventa-backup.timer share/doc/koventa/deployment.md; do
  check "the package has /usr/$path" has "$path"
done
check "every template is in the package" \
  test "$(grep -c ' \./usr/share/koventa/templates/.*\.[Rr][Tt][Ff]$' "$work/files")" = \
       "$(ls "$build"/share/koventa/templates | grep -ci '\.rtf$')"
check "the programs and the set-up script are executable" \
  bash -c "grep -E ' \./usr/(bin/koventa|share/koventa/server/server-setup.sh)\$' '$work/files' | grep -qv '^-rwxr-xr-x' && exit 1 || exit 0"
check "nothing of the build tree or the tests is packaged" \
  bash -c "! grep -qE '(test_|bench|\\.o\$|\\.a\$|CMakeFiles|\\.fdb\$)' '$work/files'"
if grep -q ' \./usr/bin/tervona$' "$work/files"; then
  check "the scanning program has its menu entry" has share/applications/tervona.desktop
  check "the scanning program has its icon" has share/icons/hicolor/scalable/apps/tervona.svg
fi

depends=$(dpkg-deb -f "$deb" Depends)
for package in libfbclient2 firebird3.0-server-core firebird3.0-utils libqt6widgets6 libsodium23 libxlsxwriter libfreexl; do
  check "it depends on $package" grep -q "$package" <<< "$depends"
done
check "it recommends LibreOffice Writer" grep -q libreoffice-writer <<< "$(dpkg-deb -f "$deb" Recommends)"

# Unpacked, as a throwaway installation: nothing of the user's or the build tree's is found.
dpkg-deb -x "$deb" "$work/root"
export HOME=$work/home XDG_DATA_HOME=$work/home/share XDG_DATA_DIRS=$work/none XDG_CONFIG_HOME=$work/home/config
mkdir -p "$HOME"
check "the installed program starts (--help)" logged "$work/help.txt" "$work/root/usr/bin/koventa" --help
check "the installed program finds its classifier in share/koventa" \
  logged "$work/init.txt" env KOVENTA_ADMIN_PASSWORD=pw "$work/root/usr/bin/koventa" --init-db "$work/home/new.fdb"
check "... all of the settlements" grep -q "5266 settlements" "$work/init.txt"
check "the desktop entry starts the installed program" grep -qx "Exec=koventa" "$work/root/usr/share/applications/koventa.desktop"
[ "$failures" = 0 ] || { echo "$failures checks failed" >&2; exit 1; }
echo "all checks passed: $(basename "$deb")"
