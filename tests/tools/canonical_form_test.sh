#!/bin/sh
# The checker's rewrite is the canonical form of a file: the rewritten file
# is accepted without a message, also with --strict, and rewrites to the
# same bytes. Checked over
# the benchmark files and every reader fixture, whose messages the checker
# must print as the editor's reader does, exiting 0 exactly when there are
# none. Arguments: the checker, the benchmark file generator, the folder of
# the reader's fixtures.
set -u
check=$1
generate=$2
cases=$3
. "$(dirname "$0")/../support/test_support.sh"

# A section of a fixture: the lines after "=== $2" up to the next section.
section() {
    awk -v name="=== $2" '$0 == name { inside = 1; next } /^=== / { inside = 0 } inside' "$1"
}

# Rewrites $1 twice; the first rewrite must read without a message, also
# with --strict, and give the same bytes again. Leaves the first rewrite in
# $work/once.
check_canonical() {
    "$check" --rewrite "$work/once" "$1" > /dev/null
    "$check" --strict --rewrite "$work/twice" "$work/once" > "$work/messages"
    status=$?
    [ "$status" -eq 0 ] || fail "$2: the rewrite is not accepted (exit $status)"
    [ -s "$work/messages" ] && fail "$2: the rewrite gives messages: $(cat "$work/messages")"
    cmp -s "$work/once" "$work/twice" || fail "$2: a second rewrite changes bytes"
}

for shape in hosting large; do
    "$generate" "$shape" "$work/$shape.prefs" > /dev/null || fail "$shape: cannot generate"
    "$check" --strict "$work/$shape.prefs" > "$work/messages"
    [ $? -eq 0 ] && [ ! -s "$work/messages" ] || fail "$shape: the generated file is not clean"
    check_canonical "$work/$shape.prefs" "$shape"
    cmp -s "$work/$shape.prefs" "$work/once" || fail "$shape: the generated file is not canonical"
done

count=0
for fixture in "$cases"/*.case; do
    name=$(basename "$fixture" .case)
    section "$fixture" file > "$work/test.prefs"
    section "$fixture" messages > "$work/expected"
    "$check" "$work/test.prefs" > "$work/out"
    status=$?
    sed "s|$work/test.prefs|FILE|g" "$work/out" > "$work/messages"
    cmp -s "$work/expected" "$work/messages" ||
        fail "$name: messages differ from the reader's: $(diff "$work/expected" "$work/messages")"
    expected_status=1
    [ -s "$work/expected" ] || expected_status=0
    [ "$status" -eq "$expected_status" ] || fail "$name: exit $status, not $expected_status"
    check_canonical "$work/test.prefs" "$name"
    count=$((count + 1))
done
[ "$count" -gt 0 ] || fail "no fixture in $cases"

finish "canonical form"
