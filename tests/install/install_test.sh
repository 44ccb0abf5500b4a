#!/bin/sh
# The installed tree holds every file in its standard place (the man pages
# and the changelog compressed), the desktop entry and the metainfo file pass
# their validators and the copyright file carries the licence; the README's
# uninstall line removes every file again. Argument: the build directory.
set -u
build=$1
. "$(dirname "$0")/../support/test_support.sh"

DESTDIR="$work" cmake --install "$build" --prefix /usr > /dev/null || { echo "FAIL cmake --install"; exit 1; }

for file in \
    usr/bin/quillmarsh-prefs \
    usr/bin/quillmarsh-prefs-check \
    usr/bin/quillmarsh-prefs-cli \
    usr/bin/quillmarsh-prefs-tui \
    usr/share/applications/org.quillmarsh.Prefs.desktop \
    usr/share/metainfo/org.quillmarsh.Prefs.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/org.quillmarsh.Prefs.svg \
    usr/share/man/man1/quillmarsh-prefs.1.gz \
    usr/share/man/man1/quillmarsh-prefs-check.1.gz \
    usr/share/man/man1/quillmarsh-prefs-cli.1.gz \
    usr/share/man/man1/quillmarsh-prefs-tui.1.gz \
    usr/share/doc/quillmarsh-prefs/changelog.gz \
    usr/share/doc/quillmarsh-prefs/copyright \
    usr/share/doc/quillmarsh-prefs-tui/changelog.gz \
    usr/share/doc/quillmarsh-prefs-tui/copyright \
    usr/share/doc/quillmarsh-prefs-check/changelog.gz \
    usr/share/doc/quillmarsh-prefs-check/copyright \
    usr/share/man/man5/quillmarsh.prefs.5.gz \
    usr/share/doc/quillmarsh-prefs-check/examples/quillmarsh.prefs \
    usr/share/doc/quillmarsh-prefs-check/examples/deploy-prefs.yml \
    usr/share/doc/quillmarsh-prefs-check/examples/puppet/quillmarsh/manifests/prefs.pp \
    usr/share/doc/quillmarsh-prefs-check/examples/pre-commit-hooks.yaml \
    usr/share/doc/quillmarsh-prefs-check/examples/pre-commit-config.yaml; do
    [ -s "$work/$file" ] || fail "missing /$file"
done
for program in quillmarsh-prefs quillmarsh-prefs-check quillmarsh-prefs-cli quillmarsh-prefs-tui; do
    [ -x "$work/usr/bin/$program" ] || fail "$program is not executable"
done

grep -q '^Categories=Settings;' "$work/usr/share/applications/org.quillmarsh.Prefs.desktop" ||
    fail "the desktop entry is not under Settings"
desktop-file-validate "$work/usr/share/applications/org.quillmarsh.Prefs.desktop" ||
    fail "desktop-file-validate"
appstreamcli validate --no-net "$work/usr/share/metainfo/org.quillmarsh.Prefs.metainfo.xml" > /dev/null ||
    fail "appstreamcli validate"
for page in man1/quillmarsh-prefs.1 man1/quillmarsh-prefs-check.1 man1/quillmarsh-prefs-cli.1 \
    man1/quillmarsh-prefs-tui.1 man5/quillmarsh.prefs.5; do
    man -l "$work/usr/share/man/$page.gz" > /dev/null 2>&1 ||
        fail "the man page $page does not format"
done
# The copyright file ends with the text of LICENSE, indented as Debian's
# format wants it.
license=$(dirname "$0")/../../LICENSE
tail -n "$(wc -l < "$license")" "$work/usr/share/doc/quillmarsh-prefs/copyright" |
    sed 's/^ //; s/^\.$//' | cmp -s - "$license" ||
    fail "the copyright file does not end with LICENSE"

# The README's line that removes what was installed, as written but for the
# install's root here: no file is left.
. "$(dirname "$0")/../support/readme_blocks.sh"
uninstall=$(readme_block "$(dirname "$0")/../../README.md" "sudo xargs")
[ -n "$uninstall" ] || fail "no uninstall line in the README"
sed "s|^|$work|" "$build/install_manifest.txt" > "$work/manifest"
# Only a line that reads the list here runs: it must not touch this system.
here=$(printf '%s\n' "$uninstall" | sed -e 's/^sudo //' -e "s|< build/install_manifest.txt|< '$work/manifest'|")
case $here in
*"< '$work/manifest'") sh -e -c "$here" || fail "the README's uninstall line fails" ;;
*) fail "the README's uninstall line does not read build/install_manifest.txt: $uninstall" ;;
esac
left=$(find "$work/usr" -type f)
[ -z "$left" ] || fail "the README's uninstall line leaves $left"

finish "installed tree"
