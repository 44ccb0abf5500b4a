#!/bin/sh
# The file checker as a person runs it: exit codes, messages, and the
# rewritten file. Arguments: the checker, and this folder.
set -u
check=$1
here=$2
. "$(dirname "$0")/../support/test_support.sh"

expect() {  # description, expected, actual
    if [ "$2" != "$3" ]; then
        printf 'FAIL %s\nexpected: %s\nactual:   %s\n' "$1" "$2" "$3"
        failures=$((failures + 1))
    fi
}

# Prints what differs when the checker runs with the arguments given (and
# at most 10 seconds): its status and its one line on standard error.
check_says() {  # status, message after "quillmarsh-prefs-check: ", arguments
    status=$1
    message=$2
    shift 2
    timeout 10 "$check" "$@" > /dev/null 2> "$work/err"
    got=$?
    [ "$got" = "$status" ] || echo "FAIL $* exits $got"
    [ "$(cat "$work/err")" = "quillmarsh-prefs-check: $message" ] ||
        echo "FAIL $* says: $(cat "$work/err")"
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

"$check" --strict --rewrite - "$work/rejected.prefs" > "$work/out" 2> "$work/err"
expect "--strict --rewrite of a file with rejected lines exits 1" 1 $?
expect "and writes nothing to standard output" 0 "$(wc -c < "$work/out")"
expect "and says why after the messages" \
    "quillmarsh-prefs-check: not writing '-': 2 lines rejected under --strict" "$(tail -n 1 "$work/err")"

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

# Targets that are no regular file: refused with the reason, left as they were.
mkdir "$work/targets"
mkfifo "$work/targets/fifo"
mkdir "$work/targets/directory"
ln -s loop.b "$work/targets/loop.a"
ln -s loop.a "$work/targets/loop.b"
ln -s fifo "$work/targets/link-to-fifo"
targets="fifo:Not a regular file (--rewrite - writes to standard output)
directory:Is a directory
loop.a:Too many levels of symbolic links
link-to-fifo:Not a regular file (--rewrite - writes to standard output)"
# A device of the test's own, never the system's /dev/null.
if mknod "$work/targets/device" c 1 3 2> /dev/null; then
    targets="$targets
device:Not a regular file (--rewrite - writes to standard output)"
fi
before=$(ls -l "$work/targets")
printf '%s\n' "$targets" | while IFS=: read -r name reason; do
    check_says 3 "cannot write '$work/targets/$name': $reason" \
        --rewrite "$work/targets/$name" "$work/clean.prefs"
done > "$work/failed"
expect "each target that is no regular file is refused with its reason" "" "$(cat "$work/failed")"
expect "and left as it was, with nothing beside it" "$before" "$(ls -l "$work/targets")"

# Files that are no regular file, or that fail while read: status 2 at once.
ln -s /dev/zero "$work/targets/zero"
reads="$work/targets/fifo:cannot open '$work/targets/fifo': Not a regular file
$work/targets/zero:cannot open '$work/targets/zero': Not a regular file
$work/targets/directory:cannot open '$work/targets/directory': Is a directory
/proc/self/mem:cannot read '/proc/self/mem': Input/output error
$work/absent.prefs:cannot open '$work/absent.prefs': No such file or directory"
printf '%s\n' "$reads" | while IFS=: read -r name message; do
    check_says 2 "$message" "$name"
done > "$work/failed"
expect "each file that cannot be read whole gives status 2 and its reason" "" "$(cat "$work/failed")"

"$check" --rewrite "$work/first" --rewrite "$work/second" "$work/clean.prefs" > /dev/null 2> "$work/err"
expect "a second --rewrite is wrong arguments" 64 $?
expect "and says so first" "quillmarsh-prefs-check: --rewrite can be given once" "$(head -n 1 "$work/err")"
expect "and writes nothing" "" "$(ls "$work" | grep -e first -e second)"

{ "$check" --rewrite /dev/stdout "$work/clean.prefs" 2> "$work/err"; echo $? > "$work/status"; } | cat > "$work/out"
expect "--rewrite /dev/stdout into a pipe exits 3" 3 "$(cat "$work/status")"
expect "and says that - is the way" \
    "quillmarsh-prefs-check: cannot write '/dev/stdout': Not a regular file (--rewrite - writes to standard output)" \
    "$(cat "$work/err")"
printf 'kept\n' > "$work/redirected"
"$check" --rewrite /dev/stdout "$work/clean.prefs" 2> "$work/err" >> "$work/redirected"
expect "--rewrite /dev/stdout into a file exits 3" 3 $?
expect "and says that - is the way" \
    "quillmarsh-prefs-check: cannot write '/dev/stdout': Not replaced: /proc/self/fd/1 stands for a file open in a process, which a save cannot replace (--rewrite - writes to standard output)" \
    "$(cat "$work/err")"
expect "and leaves the file as it was" "kept" "$(cat "$work/redirected")"

# Levels read as -1 are written as 255: a path line of 3108 bytes grows
# past what the reader takes whole.
virtual=$(head -c 1023 /dev/zero | sed "s/./\\\\'/g")
actual=$(head -c 1039 /dev/zero | tr '\0' a)
printf "server 's' 1\nvhost 'h' 0\npath '%s' '%s' -1 -1 -1 -1\n" "$virtual" "$actual" > "$work/grows.prefs"
printf 'previous\n' > "$work/kept"
"$check" --rewrite "$work/kept" "$work/grows.prefs" > /dev/null 2> "$work/err"
expect "a value that makes a line too long exits 3" 3 $?
expect "naming it" "quillmarsh-prefs-check: cannot write '$work/kept': Virtual path and Actual Path of the path '$(head -c 40 /dev/zero | tr '\0' "'")...' (virtual host 'h' of the server 's') would make a line of 3112 bytes, longer than the 3111 that a line can have" "$(cat "$work/err")"
expect "and keeps the previous file" "previous" "$(cat "$work/kept")"
"$check" --rewrite - "$work/grows.prefs" > "$work/out" 2> /dev/null
expect "to standard output it exits 3 too" 3 $?
expect "and writes nothing there" 0 "$(wc -c < "$work/out")"

# A signal that ends the checker while the file is written leaves the target
# as it was, with nothing beside it: a fault's and a real-time signal too,
# and the checker still ends by it. (A job started with & has SIGINT and
# SIGQUIT ignored, as the checker then leaves them: env gives them back. The
# sanitizers leave the faults to the checker, and no core is made here.)
awk 'BEGIN { for (i = 0; i < 200000; i++) printf "server '\''s%d'\'' 1\nvhost '\''h'\'' 0\nuser '\''u'\''\n", i }' > "$work/large.prefs"
for case in INT:2 TERM:15 HUP:1 QUIT:3 USR1:10 PIPE:13 SEGV:11 ABRT:6 BUS:7 ILL:4 TRAP:5 SYS:31 \
    RTMIN+2:36; do
    signal=${case%:*}
    rm -rf "$work/break"
    mkdir "$work/break"
    printf 'previous\n' > "$work/break/out"
    (ulimit -c 0; ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0 \
        exec env --default-signal=INT,QUIT "$check" --rewrite "$work/break/out" "$work/large.prefs") \
        > /dev/null 2>&1 &
    pid=$!
    # The folder is looked at through the shell's own glob, which starts no
    # process, so that the signal comes while the checker is still writing,
    # however loaded the machine.
    set -- "$work"/break/*
    while [ $# -lt 2 ] && kill -0 "$pid" 2> /dev/null; do set -- "$work"/break/*; done
    kill -"$signal" "$pid" 2> /dev/null
    wait "$pid"
    expect "SIG$signal ends the checker by the signal" $((128 + ${case#*:})) $?
    expect "and leaves the target as it was, with nothing beside it" "out previous" "$(ls "$work/break") $(cat "$work/break/out")"
done

# Without HOME and with no home in the password database, ENV: is no
# directory of its own, never the current one.
if [ "$(id -u)" = 0 ]; then
    mkdir -m 777 "$work/cwd"
    (cd "$work/cwd" && env -u HOME -u XDG_CONFIG_HOME -u QUILLMARSH_ENV \
        setpriv --reuid=54321 --regid=54321 --clear-groups "$check" --rewrite ENV:x /dev/stdin) \
        < "$work/clean.prefs" 2> "$work/err"
    expect "a missing home fails the write" 3 $?
    expect "with its reason" "quillmarsh-prefs-check: cannot write 'ENV:x': No home directory: HOME is not set and the user has none" "$(cat "$work/err")"
    expect "and nothing lands in the current directory" "" "$(ls -A "$work/cwd")"
fi

# Many files in one run: each file's messages under its own name, in turn,
# and the worst status of them.
printf "userpassword 'x'\nlogsize 1\n" > "$work/password.prefs"
"$check" "$work/clean.prefs" "$work/rejected.prefs" "$work/password.prefs" > "$work/out"
expect "the worst of a clean file and rejected lines is 1" 1 $?
expect "each file's messages under its name" \
    "VHost definition without any server at line 1 of '$work/rejected.prefs'
Number expected at line 2 of '$work/rejected.prefs'
load_prefs(): userpassword without corresponding user" "$(cat "$work/out")"
"$check" "$work/rejected.prefs" "$work/absent.prefs" "$work/clean.prefs" > "$work/out" 2> "$work/err"
expect "a file that cannot be read is worse than rejected lines" 2 $?
expect "and the files after it are still read" 2 "$(wc -l < "$work/out")"
expect "the file that cannot be read is named" \
    "quillmarsh-prefs-check: cannot open '$work/absent.prefs': No such file or directory" \
    "$(cat "$work/err")"
"$check" "$work/clean.prefs" "$work/clean.prefs" > "$work/out"
expect "clean files exit 0" 0 $?
"$check" --rewrite "$work/two" "$work/clean.prefs" "$work/clean.prefs" > /dev/null 2> "$work/err"
expect "--rewrite with two files is wrong arguments" 64 $?
expect "and says so first" "quillmarsh-prefs-check: --rewrite takes one FILE" "$(head -n 1 "$work/err")"
expect "and writes nothing" "" "$(ls "$work" | grep -x two)"
cp "$work/rejected.prefs" "$work/-dash.prefs"
(cd "$work" && "$check" -- -dash.prefs > out)
expect "after -- a name that begins with - is a file" 1 $?

# --format=gnu: FILE:LINE: TEXT for every message of the reader, those
# that name no line in the editor's own form too.
"$check" --format=gnu "$work/rejected.prefs" "$work/password.prefs" > "$work/out"
expect "gnu messages exit as the others" 1 $?
expect "gnu messages" "$work/rejected.prefs:1: VHost definition without any server
$work/rejected.prefs:2: Number expected
$work/password.prefs:1: userpassword without corresponding user" "$(cat "$work/out")"
"$check" --format=editor "$work/rejected.prefs" > "$work/out"
expect "--format=editor is the editor's own form" \
    "VHost definition without any server at line 1 of '$work/rejected.prefs'
Number expected at line 2 of '$work/rejected.prefs'" "$(cat "$work/out")"
"$check" --format=json "$work/rejected.prefs" > /dev/null 2> "$work/err"
expect "an unknown format is wrong arguments" 64 $?
expect "and says which are known" "quillmarsh-prefs-check: --format takes editor or gnu" \
    "$(head -n 1 "$work/err")"

# A name with control bytes is shown escaped: one message a line, and
# nothing that a terminal would take for a command.
odd="$work/$(printf 'two\nlines\033[2J.prefs')"
cp "$work/rejected.prefs" "$odd"
"$check" "$odd" "$work/$(printf 'gone\033[31m')" > "$work/out" 2> "$work/err"
expect "a name with a newline and escape sequences" \
    "VHost definition without any server at line 1 of '$work/two\\nlines\\x1b[2J.prefs'
Number expected at line 2 of '$work/two\\nlines\\x1b[2J.prefs'" "$(cat "$work/out")"
expect "in the checker's own messages too" \
    "quillmarsh-prefs-check: cannot open '$work/gone\\x1b[31m': No such file or directory" \
    "$(cat "$work/err")"

"$check" --help > "$work/out"
expect "help exits 0" 0 $?
for option in "--rewrite OUT" --strict --format=FORM --version; do
    grep -q -- "$option" "$work/out" || fail "help does not name $option"
done

# Wrong arguments: the first line names what is wrong, the usage follows,
# and nothing is read. A table: the arguments, the first line.
while IFS='|' read -r arguments said; do
    # shellcheck disable=SC2086
    "$check" $arguments "$work/clean.prefs" > "$work/out" 2> "$work/err"
    expect "$arguments exits 64" 64 $?
    expect "$arguments is named" "quillmarsh-prefs-check: $said" "$(head -n 1 "$work/err")"
    sed -n 2p "$work/err" | grep -q '^Usage: quillmarsh-prefs-check ' ||
        fail "$arguments: the usage does not follow: $(cat "$work/err")"
    expect "$arguments prints nothing on standard output" "" "$(cat "$work/out")"
done << 'EOF'
--bogus|unknown option '--bogus'
-x|unknown option '-x'
--strict --stric|unknown option '--stric'
--help=yes|unknown option '--help=yes'
EOF
"$check" "$work/clean.prefs" --rewrite > /dev/null 2> "$work/err"
expect "--rewrite without OUT exits 64" 64 $?
expect "--rewrite without OUT says so" \
    "quillmarsh-prefs-check: --rewrite needs OUT, a file or - for standard output" \
    "$(head -n 1 "$work/err")"
"$check" "$(printf -- '--\033[2J')" > /dev/null 2> "$work/err"
expect "an unknown option is shown escaped" "quillmarsh-prefs-check: unknown option '--\\x1b[2J'" \
    "$(head -n 1 "$work/err")"

finish "file checker"
