#!/bin/sh
# The checker with --strict: what the reader drops without a word is
# reported with its file and line and rejects the file, while the checker
# without --strict says and exits as before, and both read the same
# settings. Arguments: the checker.
set -u
check=$1
. "$(dirname "$0")/../support/test_support.sh"

# $1 copies of the character $2.
repeat() { head -c "$1" /dev/zero | tr '\0' "$2"; }

# The fixtures: each file, then what it gives.
printf '\357\273\277logsize 4096\nlogdir '\''x'\''\n' > "$work/bom.prefs"
printf 'logsize 4096\000 junk\n' > "$work/nul.prefs"
head -c 4000 /dev/zero > "$work/zeros.prefs"
printf 'logsize 1\nlogsize 2\000 junk\nlogsize 3\nlogsize 4\000 junk\nlogsize 5\000\000\n' \
    > "$work/nul_later.prefs"
# $1 comment lines of 100 bytes.
comments() { for _ in $(seq "$1"); do printf '# %s\n' "$(repeat 97 c)"; done; }
# NUL bytes right behind each end of the reader's blocks of 65,536 bytes:
# line 656 starts the second block, line 1,312 goes on into the third.
{
    comments 654
    printf '# %s\n' "$(repeat 133 c)"
    printf 'logsize 1\000 junk\n'
    comments 656
    printf 'logsize 2\000 junk\n'
} > "$work/nul_at_blocks.prefs"
printf 'logsiz 4096\nlogsize 4096\n' > "$work/misspelt.prefs"
printf "'logdir' 'x'\n= 1\n" > "$work/no_word.prefs"
printf "logdir '%s'\n" "$(repeat 3000 a)" > "$work/long_logdir.prefs"
printf "mimetype 'abcdefghijklmnop' 'x'\nuser '%s'\n" "$(repeat 64 u)" > "$work/long_values.prefs"
printf "# %s\nlogsize 5\n" "$(repeat 3200 c)" > "$work/long_comment.prefs"
printf "logdir 'a\000b'\n" > "$work/nul_in_value.prefs"
# Values the reader would take other than they are written.
printf "server 'x' 99999\nserver 'y' -1\nvhost 'h' 128\nvhost 'h' -129\npath '/' '/' 0 256 0 0\nuser 'u'\nuserlevel 65536\nuserflags -1\n" \
    > "$work/out_of_field.prefs"
printf "logsize -5\nlogsize 99999999999999999999\nlogsize 4294967296\ndyndns_frequency 9\ndyndns_frequency 961\n" \
    > "$work/out_of_control.prefs"
# A userflags line before any user is taken without its value being read;
# a number followed by a negative one ends the path's list of changes.
printf "logsize 64k\nlogsize 12abc\nserver 'a' 80x\nvhost 'h' 1'\npath '/' '/' 1 2 3 4x\nuserflags 3x\npath '/' '/' 1 2-3 4 999\n" \
    > "$work/followed.prefs"
# Levels of one digit each, read in one step, with what may follow them.
printf "server 'a' 80\nvhost 'h' 0\npath '/a' '/' 1 2 3 4 5\npath '/b' '/' 1 2 3 4#\npath '/c' '/' 1 2 3 4\r\npath '/d' '/' 1 2 3 4 \npath '/e' '/' 1 2 3 4" \
    > "$work/plain_levels.prefs"
printf "logsize 1 2 3\nlogdir 'x' y\nmimetype 'a' 'b' 'c'\nserver 'a' 80 81\nvhost 'h' 0 #\n" \
    > "$work/more_values.prefs"
printf "dyndns_active 7\ndyndns_webip -1\ndyndns_active 2x\n" > "$work/checkbox.prefs"
# Values cut on lines that also hold a change, or a second cut: each
# message in its place, each line rejected once.
printf "server '%s' 99999\nmimetype '%s' '%s'\nuser '%s'\nuserpassword '%s' x\n" "$(repeat 130 s)" \
    "$(repeat 16 e)" "$(repeat 64 t)" "$(repeat 64 u)" "$(repeat 64 p)" > "$work/cut_and_changes.prefs"
# A value that reaches its capacity right before an escaped character.
printf "mimetype '%s\\\\'' 'x'\n" "$(repeat 15 e)" > "$work/cut_at_escape.prefs"
# Numbers at the ends of their fields, blanks after the last value.
printf "server 'x' 65535\nserver 'y' 0 \nvhost 'h' -128\nvhost 'i' 127\t\npath '/' '/' 0 255 0 255\r\nuser 'u'\nuserlevel 65535\nuserflags 0\nlogsize 4194304\nlogsize 0\ndyndns_frequency 10\ndyndns_frequency 960\ndyndns_active 0\ndyndns_active 1\nlogsize 00000000004194304\nlogsize   -0\n" \
    > "$work/at_limits.prefs"
# Blanks, comments and values right at their capacity (escapes count once)
# are clean; so is a last line of 3111 bytes without its newline.
printf "# comment\n\n   \t\n  # indented\r\n\r\nlogsize 5\r\nlogdir '%s'\nmimetype '%s' 'x'\ndyndns_host '%s'\n# %s" \
    "$(repeat 2047 b)" "$(repeat 15 e)" "$(repeat 511 "'" | sed "s/'/\\\\'/g")" \
    "$(repeat 3109 c)" > "$work/clean.prefs"

# name, status and messages without --strict, status and messages with it
# (FILE stands for the file's name), one case a paragraph.
cat > "$work/cases" <<'CASES'
bom 0 1
Byte order mark in 'FILE', line 1

nul 0 1
NUL byte in 'FILE', line 1

zeros 0 1
NUL byte in 'FILE', line 1
Line longer than 3111 bytes in 'FILE', line 1
NUL byte in 'FILE', line 2

nul_later 0 1
NUL byte in 'FILE', line 2
NUL byte in 'FILE', line 4
NUL byte in 'FILE', line 5

nul_at_blocks 0 1
NUL byte in 'FILE', line 656
NUL byte in 'FILE', line 1313

misspelt 0 1
Unknown keyword in 'FILE', line 1

no_word 0 1
Unknown keyword in 'FILE', line 1
Unknown keyword in 'FILE', line 2

long_logdir 0 1
Value cut to 2047 characters in 'FILE', line 1

long_values 0 1
Value cut to 15 characters in 'FILE', line 1
Value cut to 63 characters in 'FILE', line 2

long_comment 0 1
Line longer than 3111 bytes in 'FILE', line 1

nul_in_value 1 1
NUL byte in 'FILE', line 1
Missing quote in 'FILE', line 1

out_of_field 0 1
Number outside 0 to 65535 in 'FILE', line 1
Number outside 0 to 65535 in 'FILE', line 2
Number outside -128 to 127 in 'FILE', line 3
Number outside -128 to 127 in 'FILE', line 4
Number outside 0 to 255 in 'FILE', line 5
Number outside 0 to 65535 in 'FILE', line 7
Number outside 0 to 65535 in 'FILE', line 8

out_of_control 0 1
Number outside 0 to 4194304 in 'FILE', line 1
Number outside 0 to 4194304 in 'FILE', line 2
Number outside 0 to 4194304 in 'FILE', line 3
Number outside 10 to 960 in 'FILE', line 4
Number outside 10 to 960 in 'FILE', line 5

plain_levels 0 1
More values than the keyword takes in 'FILE', line 3
Characters right after a number in 'FILE', line 4

followed 0 1
Characters right after a number in 'FILE', line 1
Characters right after a number in 'FILE', line 2
Characters right after a number in 'FILE', line 3
Characters right after a number in 'FILE', line 4
Characters right after a number in 'FILE', line 5
Characters right after a number in 'FILE', line 6
Characters right after a number in 'FILE', line 7

more_values 0 1
More values than the keyword takes in 'FILE', line 1
More values than the keyword takes in 'FILE', line 2
More values than the keyword takes in 'FILE', line 3
More values than the keyword takes in 'FILE', line 4
More values than the keyword takes in 'FILE', line 5

checkbox 0 1
Checkbox value other than 0 or 1 in 'FILE', line 1
Checkbox value other than 0 or 1 in 'FILE', line 2
Characters right after a number in 'FILE', line 3

cut_at_escape 0 1
Value cut to 15 characters in 'FILE', line 1

cut_and_changes 0 1
Value cut to 127 characters in 'FILE', line 1
Number outside 0 to 65535 in 'FILE', line 1
Value cut to 15 characters in 'FILE', line 2
Value cut to 63 characters in 'FILE', line 2
Value cut to 63 characters in 'FILE', line 3
Value cut to 63 characters in 'FILE', line 4
More values than the keyword takes in 'FILE', line 4

at_limits 0 0

clean 0 0
CASES

# The messages the reader gives without --strict: those of a case that are
# no strict message.
plain_messages() {
    grep -v -e '^Byte order mark' -e '^NUL byte' -e '^Unknown keyword' -e '^Line longer' \
        -e '^Value cut' -e '^Number outside' -e '^Characters right after' -e '^More values' \
        -e '^Checkbox value'
}

awk -v RS= '{ print > ("'"$work"'/case." NR) }' "$work/cases"
for case_file in "$work"/case.*; do
    read -r name plain strict < "$case_file"
    file="$work/$name.prefs"
    expected=$(tail -n +2 "$case_file" | sed "s|FILE|$file|g")
    "$check" --strict "$file" > "$work/out"
    status=$?
    [ "$status" = "$strict" ] || fail "$name: --strict exits $status, not $strict"
    [ "$(cat "$work/out")" = "$expected" ] ||
        fail "$name: --strict says
$(cat "$work/out")
instead of
$expected"
    "$check" "$file" > "$work/out"
    status=$?
    [ "$status" = "$plain" ] || fail "$name: without --strict exits $status, not $plain"
    [ "$(cat "$work/out")" = "$(echo "$expected" | plain_messages)" ] ||
        fail "$name: without --strict says $(cat "$work/out")"
    # With findings --strict --rewrite leaves OUT as it was and says why;
    # without, it writes what the editor's Save would.
    "$check" --rewrite "$work/as_editor" "$file" > /dev/null
    echo "kept" > "$work/strict"
    "$check" --strict --rewrite "$work/strict" "$file" > /dev/null 2> "$work/err"
    status=$?
    [ "$status" = "$strict" ] || fail "$name: --strict --rewrite exits $status, not $strict"
    if [ "$strict" = 0 ]; then
        cmp -s "$work/as_editor" "$work/strict" || fail "$name: --strict reads other settings"
    else
        [ "$(cat "$work/strict")" = "kept" ] || fail "$name: --strict --rewrite wrote OUT"
        rejected=$(echo "$expected" | grep -o "line [0-9]*" | sort -u | wc -l)
        [ "$(cat "$work/err")" = "quillmarsh-prefs-check: not writing '$work/strict': $rejected line$([ "$rejected" = 1 ] || echo s) rejected under --strict" ] ||
            fail "$name: --strict --rewrite says $(cat "$work/err")"
    fi
done

# What a BOM hides: the setting of the first line is not read.
"$check" --rewrite - "$work/bom.prefs" 2> /dev/null | grep -q "^logsize 1048576$" ||
    fail "the line behind a byte order mark is read"

# The line of a message is the reader's: the rest of a long line counts as one.
printf "# %s\nlogsiz 1\n" "$(repeat 3200 c)" > "$work/after_long.prefs"
"$check" --strict --format=gnu "$work/after_long.prefs" > "$work/out"
[ "$(cat "$work/out")" = "$work/after_long.prefs:1: Line longer than 3111 bytes
$work/after_long.prefs:3: Unknown keyword" ] || fail "lines after a long one: $(cat "$work/out")"

finish "strict file checker"
