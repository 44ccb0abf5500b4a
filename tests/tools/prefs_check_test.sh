#!/bin/sh
# The file checker as a person runs it: exit codes, messages, and the
# rewritten file. Arguments: the checker, and this folder.
set -u
check=$1
here=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

expect() {  # description, expected, actual
    if [ "$2" != "$3" ]; then
        printf 'FAIL %s\nexpected: %s\nactual:   %s\n' "$1" "$2" "$3"
        failures=$((failures + 1))
    fi
}

printf "logdir 'x'\nserver 'web' 0\nvhost '#?' -128\n" > "$work/clean.prefs"
printf "vhost 'h' 0\nlogsize x\n" > "$work/rejected.prefs"

"$check" "$work/clean.prefs" > "$work/out"
expect "clean file exits 0" 0 $?
expect "clean file prints nothing" "" "$(cat "$work/out")"

"$check" "$work/rejected.prefs" > "$work/out"
expect "rejected lines exit 1" 1 $?
expect "messages name the file as given" \
    "VHost definition without any server at line 1 of '$work/rejected.prefs'
Number expected at line 2 of '$work/rejected.prefs'" "$(cat "$work/out")"

"$check" "$work/absent.prefs" > "$work/out" 2> "$work/err"
expect "missing file exits 2" 2 $?
expect "missing file says so in one line" 1 "$(wc -l < "$work/err")"

"$check" --rewrite - "$work/clean.prefs" > "$work/out"
expect "rewrite to standard output exits 0" 0 $?
cmp -s "$work/out" "$here/clean.expected" || { echo "FAIL rewrite bytes"; diff "$here/clean.expected" "$work/out"; failures=$((failures + 1)); }

"$check" --rewrite - "$work/rejected.prefs" > "$work/out" 2> "$work/err"
expect "rewrite of a file with rejected lines exits 1" 1 $?
expect "messages go to standard error beside a rewrite to standard output" 2 "$(wc -l < "$work/err")"
expect "standard output holds the file alone" "# Created with QuillMarshPrefs" "$(head -n 1 "$work/out")"

"$check" --rewrite "$work/no/such/dir/out" "$work/clean.prefs" > /dev/null 2>&1
expect "unwritable output exits 3" 3 $?

mkdir -p "$work/env"
cp "$work/clean.prefs" "$work/env/quillmarsh.prefs"
printf "bad line 'x\nlogdir 'y\n" >> "$work/env/quillmarsh.prefs"
QUILLMARSH_ENV="$work/env" "$check" --rewrite "$work/rewritten" > "$work/out"
expect "without FILE the file in use is read" 1 $?
expect "and named as the editor names it" "Missing quote in 'ENV:quillmarsh.prefs', line 5" "$(cat "$work/out")"
cmp -s "$work/rewritten" "$here/clean.expected"
expect "rewritten file keeps the settings that read" 0 $?

"$check" --help > "$work/out"
expect "help exits 0" 0 $?
grep -q -- "--rewrite OUT" "$work/out"
expect "help names the options" 0 $?

"$check" --bogus > /dev/null 2>&1
expect "unknown option exits 64" 64 $?

if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "file checker: all passed"
