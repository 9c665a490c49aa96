#!/usr/bin/env bash
# The Debian package made from the built tree: lintian's verdict, its file list,
# its configuration files, its declared dependencies, and the programs started
# from the unpacked package (not from the build tree) finding their shipped files
# in share/koventa.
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

# Debian's own checks: no error and no warning (the informational tags are advice).
if command -v lintian >/dev/null; then
  check "lintian finds no error and no warning" logged "$work/lintian.txt" \
    lintian --fail-on error,warning "$deb"
else
  echo "FAILED: lintian is not installed (scripts/install-deps.sh installs it)" >&2; failures=$((failures + 1))
fi
# Fortification needs the flags in every compile command, the static libraries' included.
check "every file is compiled with the hardening flags (fortified, optimised)" \
  bash -c "! grep -E '\"command\"' '$build/compile_commands.json' | grep -vE -- '-D_FORTIFY_SOURCE=[23].* -O[23s]|-O[23s].*-D_FORTIFY_SOURCE=[23]' | grep -q ."
check "lintian's overrides are installed" has share/lintian/overrides/koventa
check "a copyright file in Debian's machine-readable format" \
  bash -c "dpkg-deb --fsys-tarfile '$deb' | tar -xO ./usr/share/doc/koventa/copyright | head -n1 | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/'"
check "the changelog names the package's version" \
  bash -c "dpkg-deb --fsys-tarfile '$deb' | tar -xO ./usr/share/doc/koventa/changelog.gz | gzip -d | head -n1 | grep -qF '($(dpkg-deb -f "$deb" Version))'"
check "the maintainer is no address on this machine" bash -c "! dpkg-deb -f '$deb' Maintainer | grep -q '@localhost'"
for program in $(awk '$2 ~ /^\.\/usr\/bin\// { sub(".*/", "", $2); print $2 }' "$work/files"); do
  check "$program has its manual page" has "share/man/man1/$program.1.gz"
done
check "the demonstration generator is not a user's command" bash -c "! grep -q ' ./usr/bin/koventa-datagen\$' '$work/files'"
check "... it is kept in /usr/lib/koventa" has lib/koventa/koventa-datagen
for setting in koventa.ini Owners.ini; do
  check "$setting is under /etc/koventa" grep -qE " \./etc/koventa/$setting\$" "$work/files"
  check "... as a configuration file kept on upgrade" \
    bash -c "dpkg-deb --ctrl-tarfile '$deb' | tar -xO ./conffiles | grep -qx '/etc/koventa/$setting'"
done
check "no password in any shipped setting" \
  bash -c "! dpkg-deb --fsys-tarfile '$deb' | tar -xO ./etc/koventa/koventa.ini | grep -qiE '^[^;]*password *='"
check "the web service's unit is where docs/web.md says" grep -qE ' \./lib/systemd/system/koventa-web\.service$' "$work/files"
check "... and so is docs/web.md" has share/doc/koventa/web.md
for path in bin/koventa \
  share/koventa/templates/Helpmac.txt share/koventa/templates/wla.rtf share/koventa/ekatte/Ek_atte.xls \
  share/koventa/manual/index.html share/koventa/manual/contents.json \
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
  bash -c "grep -E ' \./usr/(bin/koventa|lib/koventa/koventa-datagen|share/koventa/server/server-setup.sh)\$' '$work/files' | grep -qv '^-rwxr-xr-x' && exit 1 || exit 0"
check "nothing of the build tree or the tests is packaged" \
  bash -c "! grep -qE '(test_|bench|\\.o\$|\\.a\$|CMakeFiles|\\.fdb\$)' '$work/files'"
if grep -q ' \./usr/bin/tervona$' "$work/files"; then
  check "the scanning program has its menu entry" has share/applications/tervona.desktop
  check "the scanning program has its icon" has share/icons/hicolor/scalable/apps/tervona.svg
fi

depends=$(dpkg-deb -f "$deb" Depends)
# The QR codes of the printed documents and the board's charts are linked libraries too.
for package in libfbclient2 firebird3.0-server-core firebird3.0-utils libqt6widgets6 libsodium23 libxlsxwriter libfreexl \
  libqrencode4 libqt6charts6; do
  check "it depends on $package" grep -q "$package" <<< "$depends"
done
check "it recommends LibreOffice Writer" grep -q libreoffice-writer <<< "$(dpkg-deb -f "$deb" Recommends)"

# Unpacked, as a throwaway installation: nothing of the user's or the build tree's is found.
dpkg-deb -x "$deb" "$work/root"
export HOME=$work/home XDG_DATA_HOME=$work/home/share XDG_DATA_DIRS=$work/none XDG_CONFIG_HOME=$work/home/config
# The unpacked package's own /etc/koventa, not the machine's.
export KOVENTA_MUNICIPALITY_DIR=$work/root/etc/koventa
mkdir -p "$HOME"
check "the installed program starts (--help)" logged "$work/help.txt" "$work/root/usr/bin/koventa" --help
check "the installed program finds its classifier in share/koventa" \
  logged "$work/init.txt" env KOVENTA_ADMIN_PASSWORD=pw "$work/root/usr/bin/koventa" --init-db "$work/home/new.fdb"
check "... all of the settlements" grep -q "5266 settlements" "$work/init.txt"
check "the desktop entry starts the installed program" grep -qx "Exec=koventa" "$work/root/usr/share/applications/koventa.desktop"
[ "$failures" = 0 ] || { echo "$failures checks failed" >&2; exit 1; }
echo "all checks passed: $(basename "$deb")"
