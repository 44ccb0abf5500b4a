#!/bin/sh
# The installed tree holds every file in its standard place, and the desktop
# entry and the metainfo file pass their validators. Argument: the build
# directory.
set -u
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failures=0

DESTDIR="$root" cmake --install "$build" --prefix /usr > /dev/null || { echo "FAIL cmake --install"; exit 1; }

for file in \
    usr/bin/quillmarsh-prefs \
    usr/bin/quillmarsh-prefs-check \
    usr/bin/quillmarsh-prefs-tui \
    usr/share/applications/org.quillmarsh.Prefs.desktop \
    usr/share/metainfo/org.quillmarsh.Prefs.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/org.quillmarsh.Prefs.svg \
    usr/share/man/man1/quillmarsh-prefs.1 \
    usr/share/man/man1/quillmarsh-prefs-check.1 \
    usr/share/man/man1/quillmarsh-prefs-tui.1; do
    if [ ! -s "$root/$file" ]; then
        echo "FAIL missing /$file"
        failures=$((failures + 1))
    fi
done
for program in quillmarsh-prefs quillmarsh-prefs-check quillmarsh-prefs-tui; do
    [ -x "$root/usr/bin/$program" ] || { echo "FAIL $program is not executable"; failures=$((failures + 1)); }
done

grep -q '^Categories=Settings;' "$root/usr/share/applications/org.quillmarsh.Prefs.desktop" ||
    { echo "FAIL the desktop entry is not under Settings"; failures=$((failures + 1)); }
desktop-file-validate "$root/usr/share/applications/org.quillmarsh.Prefs.desktop" ||
    { echo "FAIL desktop-file-validate"; failures=$((failures + 1)); }
appstreamcli validate --no-net "$root/usr/share/metainfo/org.quillmarsh.Prefs.metainfo.xml" > /dev/null ||
    { echo "FAIL appstreamcli validate"; failures=$((failures + 1)); }
man -l "$root/usr/share/man/man1/quillmarsh-prefs-check.1" > /dev/null 2>&1 ||
    { echo "FAIL the file checker's man page does not format"; failures=$((failures + 1)); }
man -l "$root/usr/share/man/man1/quillmarsh-prefs-tui.1" > /dev/null 2>&1 ||
    { echo "FAIL the terminal editor's man page does not format"; failures=$((failures + 1)); }

if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "installed tree: all passed"
