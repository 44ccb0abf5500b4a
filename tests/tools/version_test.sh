#!/bin/sh
# The version stands in one place, the project's, and everything that tells
# it agrees: each program prints its name and that version with --version
# and exits 0, the newest released entry of NEWS and of the packages'
# changelog are that version, every man page's title line names it, and the
# README's package files and pre-commit tag carry it. A man page tells of
# --version and of its exit statuses. Arguments: the version, the source
# folder, the programs.
set -u
version=$1
source=$2
shift 2
. "$(dirname "$0")/../support/test_support.sh"

for program in "$@"; do
    name=$(basename "$program")
    said=$("$program" --version)
    status=$?
    [ "$status" = 0 ] || fail "$name --version exits $status"
    [ "$said" = "$name $version" ] || fail "$name --version says '$said', not '$name $version'"
    page="$source/man/$name.1"
    grep -q -- '\\-\\-version' "$page" || fail "$name.1 does not tell of --version"
    grep -q '^\.SH EXIT STATUS' "$page" || fail "$name.1 has no EXIT STATUS section"
done

news=$(sed -n 's/^\([0-9][0-9.]*\) ([0-9-]*)$/\1/p' "$source/NEWS" | head -n 1)
[ "$news" = "$version" ] || fail "the newest release in NEWS is '$news', not $version"
changelog=$(sed -n '1s/^quillmarsh-prefs (\([^)]*\)).*/\1/p' "$source/packaging/changelog")
[ "$changelog" = "$version" ] || fail "the changelog's newest entry is '$changelog', not $version"
for page in "$source"/man/*; do
    head -n 1 "$page" | grep -q "\"QuillMarsh $version\"" ||
        fail "$(basename "$page") is titled for another version: $(head -n 1 "$page")"
done
grep -o 'quillmarsh-prefs[a-z-]*_[^_]*_amd64\.deb' "$source/README.md" | grep -v "_${version}_" |
    while read -r package; do echo "FAIL the README names $package, not version $version"; done |
    grep . && failures=$((failures + 1))
grep -o 'rev: v[0-9.]*' "$source/README.md" "$source/docs/examples/pre-commit-config.yaml" |
    grep -v "rev: v$version\$" | grep . && fail "a pre-commit tag is not v$version"

finish "versions"
