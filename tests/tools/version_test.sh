#!/bin/sh
# Each program prints its name and the project's version with --version and
# exits 0, and its man page tells of --version and of its exit statuses.
# Arguments: the version, the folder of the man pages, the programs.
set -u
version=$1
man_pages=$2
shift 2
. "$(dirname "$0")/../support/test_support.sh"

for program in "$@"; do
    name=$(basename "$program")
    said=$("$program" --version)
    status=$?
    [ "$status" = 0 ] || fail "$name --version exits $status"
    [ "$said" = "$name $version" ] || fail "$name --version says '$said', not '$name $version'"
    page="$man_pages/$name.1"
    grep -q -- '\\-\\-version' "$page" || fail "$name.1 does not tell of --version"
    grep -q '^\.SH EXIT STATUS' "$page" || fail "$name.1 has no EXIT STATUS section"
done

finish "versions"
