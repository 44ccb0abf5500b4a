#!/bin/sh
# The command line for edits as a script runs it: each change and the file
# it leaves, each refusal with its message and status (and the file left as
# it was), reading, the JSON round trip, the files of Save and Use, and two
# calls at once. Arguments: the command line, the file checker, this
# folder's cli fixtures.
set -u
cli=$1
check=$2
fixtures=$3
. "$(dirname "$0")/../support/test_support.sh"
base=$fixtures/base.prefs
# No test may reach the home's preferences.
export QUILLMARSH_ENV="$work/env" QUILLMARSH_ENVARC="$work/envarc"

# Runs the command line with the arguments (a shell word list) on a copy of
# the base file; prints its status and its summary, then the lines that
# changed as diff(1) says them ("<" gone, ">" come), and compares.
changes() {  # description, arguments, expected status, expected summary, expected lines
    what=$1 status=$3 said=$4 expected=$5
    cp "$base" "$work/f.prefs"
    eval "set -- $2"
    "$cli" --file "$work/f.prefs" "$@" > "$work/out" 2> "$work/err"
    got=$?
    [ "$got" = "$status" ] || fail "$what: status $got, not $status ($(cat "$work/err"))"
    [ "$(tail -n 1 "$work/out")" = "$said" ] || fail "$what: says '$(tail -n 1 "$work/out")'"
    lines=$(diff "$base" "$work/f.prefs" | grep '^[<>]')
    [ "$lines" = "$expected" ] || fail "$what: the file changed by
$lines
not by
$expected"
}

summary="changed: '$work/f.prefs', 1 change"
changes "a setting" "set logdir=/var/log/qm" 1 "$summary" \
"< logdir 'logs'
> logdir '/var/log/qm'"
changes "several settings in one change" "set logsize=0 dyndns_active=1 dyndns_frequency=960" 1 "$summary" \
"< logsize 1048576
< dyndns_active 0
> logsize 0
> dyndns_active 1
< dyndns_frequency 30
> dyndns_frequency 960"
changes "the default MIME type" "set mimedefault=text/plain" 1 "$summary" \
"< mimedefault 'application/octet-stream'
> mimedefault 'text/plain'"
changes "a DynDNS password with a quote and a backslash" "set \"dyndns_pass=it's\\\\x\"" 1 "$summary" \
"< dyndns_pass 'dynsecret'
> dyndns_pass 'it\\'s\\\\x'"
changes "an index file added" "add indexfile default.htm" 1 "$summary" \
"> indexfile 'default.htm'"
changes "an index file renamed" "change indexfile index.htm name=start.htm" 1 "$summary" \
"< indexfile 'index.htm'
> indexfile 'start.htm'"
changes "an index file deleted" "delete indexfile index.html" 1 "$summary" \
"< indexfile 'index.html'"
changes "a MIME type added" "add mimetype css type=text/css" 1 "$summary" \
"> mimetype 'css' 'text/css'"
changes "a MIME type's type changed by add" "add mimetype png type=image/x-png" 1 "$summary" \
"< mimetype 'png' 'image/png'
> mimetype 'png' 'image/x-png'"
changes "a MIME type's extension changed" "change mimetype html extension=xhtml" 1 "$summary" \
"< mimetype 'html' 'text/html'
> mimetype 'xhtml' 'text/html'"
changes "a MIME type deleted" "delete mimetype html" 1 "$summary" \
"< mimetype 'html' 'text/html'"
changes "a global user added, flags and level by default" "add user ann password=pw" 1 "$summary" \
"> user 'ann'
> userpassword 'pw'
> userlevel 1
> userflags 1"
changes "a global user's level" "change user admin level=7" 1 "$summary" \
"< userlevel 5
> userlevel 7"
changes "a global user's password and flags" "change user admin password=new flags=0" 1 "$summary" \
"< userpassword 'adminsecret'
> userpassword 'new'
< userflags 1
> userflags 0"
changes "a global user deleted" "delete user admin" 1 "$summary" \
"< user 'admin'
< userpassword 'adminsecret'
< userlevel 5
< userflags 1"
changes "a server added, on the automatic port" "add server shop" 1 "$summary" \
"> # ------------------ shop
> server 'shop' 8081"
changes "a new server named with its port" "add server shop:8443" 1 "$summary" \
"> # ------------------ shop
> server 'shop' 8443"
changes "a server named by its port" "change server web:8080 port=8090" 1 "$summary" \
"< server 'web' 8080
> server 'web' 8090"
changes "a server deleted with all it owns" "delete server mail" 1 "$summary" \
"< # ------------------ mail
< server 'mail' 81
< vhost 'mail.example.com' 0
< path '/' '/srv/mail' 0 0 0 5"
changes "a virtual host goes by its priority" "add vhost mail low.example.com priority=-5" 1 "$summary" \
"> vhost 'low.example.com' -5"
changes "a virtual host with its paths, in the order the reader gives" \
"add vhost mail shop.example.com priority=9 add path mail shop.example.com / actual=/srv/shop add path mail shop.example.com /img/ actual=/srv/img read=3" \
1 "changed: '$work/f.prefs', 3 changes" \
"> vhost 'shop.example.com' 9
> path '/img/' '/srv/img' 3 0 0 5
> path '/' '/srv/shop' 0 0 0 5"
changes "a virtual host's new priority moves it" "change vhost web:80 '#?' priority=50" 1 "$summary" \
"> vhost '#?' 50
> path '/' 'htdocs' 0 0 0 5
< vhost '#?' -128
< path '/' 'htdocs' 0 0 0 5"
changes "a virtual host renamed" "change vhost mail mail.example.com pattern=post.example.com" 1 "$summary" \
"< vhost 'mail.example.com' 0
> vhost 'post.example.com' 0"
changes "a virtual host deleted with its paths" "delete vhost web:80 www.example.com" 1 "$summary" \
"< vhost 'www.example.com' 5
< path '/docs/' '/srv/docs' 0 1 0 5
< path '/' '/srv/www' 0 0 0 5"
changes "a path's new virtual path moves it" "change path web:80 www.example.com / virtual=/longer/path/" 1 "$summary" \
"> path '/longer/path/' '/srv/www' 0 0 0 5
< path '/' '/srv/www' 0 0 0 5"
changes "a path's levels" "change path web:80 www.example.com / subdirs=2 links=255" 1 "$summary" \
"< path '/' '/srv/www' 0 0 0 5
> path '/' '/srv/www' 0 0 2 255"
changes "a path deleted" "delete path web:80 www.example.com /docs/" 1 "$summary" \
"< path '/docs/' '/srv/docs' 0 1 0 5"
changes "a user of a server added" "add server-user mail carl password=c level=3" 1 "$summary" \
"> user 'carl'
> userpassword 'c'
> userlevel 3
> userflags 1"
changes "a user of a server changed" "change server-user web:8080 bob level=9" 1 "$summary" \
"< userlevel 2
> userlevel 9"
changes "a user of a server deleted" "delete server-user web:80 bob" 1 "$summary" \
"< user 'bob'
< userpassword 'bobsecret'
< userlevel 1
< userflags 1"
changes "a user removed from every server" "delete server-users bob" 1 "$summary" \
"< user 'bob'
< userpassword 'bobsecret'
< userlevel 1
< userflags 1
< user 'bob'
< userpassword 'bob2'
< userlevel 2
< userflags 1"
changes "what is already so changes nothing" \
"set logdir=logs add indexfile index.html add vhost mail mail.example.com priority=0" 0 \
"unchanged: '$work/f.prefs' already as asked" ""
changes "all changes or none: the second cannot be made" \
"set logdir=/new delete indexfile nosuch" 64 "" ""

# A value from a file or standard input, without its last newline, so that
# a password stands in no argument.
cp "$base" "$work/f.prefs"
printf 'from input\n' > "$work/secret"
printf 'it\047s\n' | "$cli" --file "$work/f.prefs" add user ann password:=- \
    set "dyndns_pass:=$work/secret" > /dev/null
expected="dyndns_pass 'from input'
user 'ann'
userpassword 'it\\'s'"
got=$(grep "^dyndns_pass " "$work/f.prefs"; grep -A 1 "^user 'ann'" "$work/f.prefs")
[ "$got" = "$expected" ] || fail "values from a file and standard input give
$got"

# Refusals: the status, the message, and the file as it was.
refused() {  # arguments (a shell word list), expected status, expected message
    what=$1 status=$2 said=$3
    cp "$base" "$work/f.prefs"
    eval "set -- $1"
    "$cli" --file "$work/f.prefs" "$@" > "$work/out" 2> "$work/err"
    got=$?
    [ "$got" = "$status" ] || fail "$what: status $got, not $status"
    [ "$(head -n 1 "$work/err")" = "quillmarsh-prefs-cli: $said" ] ||
        fail "$what: says '$(head -n 1 "$work/err")'"
    cmp -s "$base" "$work/f.prefs" || fail "$what: the file was written"
}

refused "set nosuch=1" 64 "argument 3: unknown setting 'nosuch'"
refused "set logsize=4194305" 64 "argument 3: logsize: Number outside 0 to 4194304"
refused "set dyndns_frequency=9" 64 "argument 3: dyndns_frequency: Number outside 10 to 960"
refused "set logsize=12x" 64 "argument 3: logsize: Characters right after a number"
refused "set logsize=99999999999999999999" 64 "argument 3: logsize: Number outside 0 to 4194304"
refused "set dyndns_webip=2" 64 "argument 3: dyndns_webip: Checkbox value other than 0 or 1"
refused "set mimedefault=$(printf '%065d' 0)" 64 \
    "argument 3: mimedefault: Value of 65 bytes, longer than the 63 its field holds"
refused "set 'logdir=a
b'" 64 "argument 3: logdir: Line break or NUL byte in a value"
refused "set \"logdir=$(printf '%01600d' 0 | tr 0 "'")\"" 64 \
    "cannot write '$work/f.prefs': Directory (Basic Settings) would make a line of 3210 bytes, longer than the 3111 that a line can have"
refused "add indexfile x add server s port=0" 64 "argument 6: port: Number outside 1 to 65535"
refused "add vhost web:80 x priority=128" 64 "argument 3: priority: Number outside -128 to 127"
refused "change path web:80 '#?' / read=256" 64 "argument 3: read: Number outside 0 to 255"
refused "add server-user mail x password=p level=65536" 64 "argument 3: level: Number outside 0 to 65535"
refused "change server mail colour=red" 64 "argument 3: a server has no field 'colour'"
refused "change server mail port=1 port=2" 64 "argument 3: 'port' is given twice"
refused "change server mail" 64 "argument 3: nothing to change: give FIELD=VALUE"
refused "add vhost web x" 64 \
    "argument 3: 2 servers 'web'; name one with its port, as 'NAME:PORT'"
refused "add server shop:8443 port=80" 64 "argument 3: the port of shop:8443 is 8443"
refused "add indexfile a.html name=b.html" 64 \
    "argument 3: name= renames what is there; the new index file is named 'a.html'"
refused "add vhost nosuch x" 64 "argument 3: no server 'nosuch'"
refused "add path mail nosuch / actual=x" 64 "argument 3: no virtual host 'nosuch' in server 'mail'"
refused "change path mail mail.example.com /x read=1" 64 \
    "argument 3: no path '/x' of virtual host 'mail.example.com' of server 'mail'"
refused "delete server-user mail bob" 64 "argument 3: no user 'bob' of server 'mail'"
refused "delete server-users nobody" 64 "argument 3: no server has a user 'nobody'"
refused "add user ann" 64 "argument 3: a new user needs password="
refused "add mimetype css" 64 "argument 3: a new MIME type needs type="
refused "add path mail mail.example.com /x" 64 "argument 3: a new path needs actual="
refused "add frob x" 64 "argument 4: 'frob' is no kind of entry: indexfile, mimetype, user, server, vhost, path, server-user"
refused "frob" 64 "argument 3: 'frob' is no command: show, get, set, add, change or delete"
refused "add vhost mail" 64 "argument 3: add vhost needs SERVER PATTERN"
refused "--frob" 64 "argument 3: unknown option --frob"
refused "show set logdir=x" 64 "show and get cannot go with changes"
refused "set logdir:=- mimedefault:=-" 64 "argument 5: standard input can give one value"
refused "set logdir:=$work/nosuch" 64 "argument 4: cannot open '$work/nosuch': No such file or directory"

# A document: the status, the message with the line and column.
document_refused() {  # document, expected message
    cp "$base" "$work/f.prefs"
    printf '%s' "$1" | "$cli" --file "$work/f.prefs" --apply - > "$work/out" 2> "$work/err"
    got=$?
    [ "$got" = 64 ] || fail "document $1: status $got"
    [ "$(cat "$work/err")" = "quillmarsh-prefs-cli: -: $2" ] ||
        fail "document $1: says '$(cat "$work/err")'"
    cmp -s "$base" "$work/f.prefs" || fail "document $1: the file was written"
}

document_refused '{"settings": {"logdir": "x",
  "logsize": 5' "line 2, column 15: ',' or '}' expected"
document_refused '{"settings": {"logdir": 5}}' "line 1, column 25: logdir takes a string, not a number"
document_refused '{"settings": {"logsiz": 5}}' "line 1, column 15: unknown setting 'logsiz'"
document_refused '{"settings": {"logsize": 1.5}}' "line 1, column 26: logsize: Whole number expected"
document_refused '{"settings": {"dyndns_active": 1}}' \
    "line 1, column 32: dyndns_active takes true or false, not a number"
document_refused '{"servers": [{"name": "s", "port": 0}]}' "line 1, column 36: port: Number outside 1 to 65535"
document_refused '{"servers": [{"name": "s", "port": 1, "vhosts": [{"pattern": "v", "paths": [{"virtual": "/"}]}]}]}' \
    "line 1, column 77: a path needs \"actual\""
document_refused '{"users": [{"name": "new"}]}' "line 1, column 12: a new user needs a password"
document_refused '{"servers": [{"name": "s"}]}' "line 1, column 14: a server needs \"port\""
document_refused '{"users": [{"name": "a", "password": "p", "colour": 1}]}' \
    "line 1, column 43: a user has no field 'colour'"
document_refused '{"frob": []}' "line 1, column 2: unknown member 'frob'"
document_refused '{"indexfiles": "x"}' "line 1, column 16: indexfiles takes an array, not a string"
document_refused '{"indexfiles": ["a\u0000"]}' "line 1, column 19: a text cannot hold a NUL character"
document_refused "$(printf '{"indexfiles": ["\377"]}')" \
    "line 1, column 18: not UTF-8 (a byte of the file is written \\udcXX)"
document_refused '{"a": 1, "a": 2}' "line 1, column 10: 'a' is given twice"
document_refused '[' "line 1, column 2: a value expected, found the end"
document_refused '{} x' "line 1, column 4: text after the document"

# Reading: passwords hidden unless asked for.
reads() {  # arguments (a shell word list), expected output
    what=$1 expected=$2
    eval "set -- $1"
    out=$("$cli" --file "$base" "$@" 2>&1)
    [ "$out" = "$expected" ] || fail "reading $what gives
$out"
}
reads "get logdir" "logs"
reads "get dyndns_pass" "<hidden>"
reads "--show-secrets get dyndns_pass" "dynsecret"
reads "--json get dyndns_active" "false"
reads "get server mail" "server: mail port=81
  vhost: mail.example.com priority=0
    path: / actual=/srv/mail read=0 dirlist=0 subdirs=0 links=5"
reads "get server-user web:8080 bob" "user: bob password=<hidden> level=2 flags=1"
reads "--json get user admin" '{"name": "admin", "password": null, "level": 5, "flags": 1}'
reads "--json --show-secrets get user admin" \
    '{"name": "admin", "password": "adminsecret", "level": 5, "flags": 1}'
reads "get vhost web x" "quillmarsh-prefs-cli: argument 3: 2 servers 'web'; name one with its port, as 'NAME:PORT'"
"$cli" --file "$base" > "$work/shown"
grep -q 'secret' "$work/shown" && fail "show prints a password"
[ "$(grep -c '<hidden>' "$work/shown")" = 4 ] || fail "show hides not the four passwords"
"$cli" --file "$base" --json | grep -q secret && fail "--json prints a password"

# The JSON round trip, with 8-bit bytes that are no UTF-8, control bytes,
# quotes and backslashes in every kind of entry: file, JSON, file gives the
# same bytes; JSON, file, JSON the same document, also through Python's
# json module, as the Ansible module reads and writes it.
odd=$fixtures/odd.prefs
"$cli" --file "$odd" --json --show-secrets > "$work/odd.json"
"$cli" --file "$work/odd.prefs" --apply "$work/odd.json" > /dev/null
[ $? = 1 ] || fail "a document applied to a new file is no change"
cmp -s "$odd" "$work/odd.prefs" || fail "file, JSON, file changes bytes"
"$cli" --file "$work/odd.prefs" --json --show-secrets | cmp -s - "$work/odd.json" ||
    fail "JSON, file, JSON changes the document"
python3 -c 'import json, sys; json.dump(json.load(sys.stdin), sys.stdout)' \
    < "$work/odd.json" > "$work/python.json"
rm "$work/odd.prefs"
"$cli" --file "$work/odd.prefs" --apply "$work/python.json" > /dev/null
cmp -s "$odd" "$work/odd.prefs" || fail "the document as Python writes it changes bytes"
"$cli" --file "$work/odd.prefs" --apply "$work/odd.json" > "$work/out"
[ $? = 0 ] || fail "the same document again is a change"
# Hidden passwords in a document keep the passwords that are there.
"$cli" --file "$odd" --json > "$work/hidden.json"
cp "$odd" "$work/odd.prefs"
"$cli" --file "$work/odd.prefs" --apply "$work/hidden.json" > /dev/null
[ $? = 0 ] || fail "a document with hidden passwords changes them"
cmp -s "$odd" "$work/odd.prefs" || fail "a document with hidden passwords changes the file"

# Nothing to change, or --check: the file keeps its inode, time and bytes.
cp "$base" "$work/f.prefs"
before=$(stat -c '%i %y' "$work/f.prefs")
"$cli" --file "$work/f.prefs" add indexfile index.html > /dev/null
after=$(stat -c '%i %y' "$work/f.prefs")
[ "$before" = "$after" ] || fail "nothing to change touches the file"
"$cli" --file "$work/f.prefs" --check delete server mail > "$work/out"
[ $? = 1 ] || fail "--check of a change exits not 1"
[ "$(cat "$work/out")" = "would change: '$work/f.prefs', 1 change; nothing written" ] ||
    fail "--check says $(cat "$work/out")"
[ "$before" = "$(stat -c '%i %y' "$work/f.prefs")" ] || fail "--check touches the file"
"$cli" --file "$work/f.prefs" --check --diff change path mail mail.example.com / read=2 \
    > "$work/out"
expected="--- $work/f.prefs
+++ $work/f.prefs
@@ -37,4 +37,4 @@
 # ------------------ mail
 server 'mail' 81
 vhost 'mail.example.com' 0
-path '/' '/srv/mail' 0 0 0 5
+path '/' '/srv/mail' 2 0 0 5
would change: '$work/f.prefs', 1 change; nothing written"
[ "$(cat "$work/out")" = "$expected" ] || fail "--diff shows
$(cat "$work/out")"
# Changes far apart are hunks of their own, and the diff is one that
# patch(1) applies to the file to make what was written.
args="change path mail mail.example.com / read=2 set logsize=7 delete user admin"
"$cli" --file "$work/f.prefs" --check --diff --show-secrets $args | head -n -1 > "$work/diff"
[ "$(grep -c '^@@' "$work/diff")" = 3 ] || fail "three changes far apart are not three hunks"
cp "$work/f.prefs" "$work/patched.prefs"
patch -s "$work/patched.prefs" < "$work/diff" || fail "patch takes not the diff"
"$cli" --file "$work/f.prefs" $args > /dev/null
cmp -s "$work/f.prefs" "$work/patched.prefs" || fail "the diff patches not what was written"
# Without --show-secrets the diff hides each password, changed or not.
cp "$base" "$work/g.prefs"
"$cli" --file "$work/g.prefs" --check --diff change user admin password=new > "$work/out"
grep -q secret "$work/out" && fail "--diff shows a password"
[ "$(grep -c '^[-+]userpassword <hidden>$' "$work/out")" = 2 ] ||
    fail "--diff does not show the password's change as hidden: $(cat "$work/out")"
chmod 0640 "$work/f.prefs"
"$cli" --file "$work/f.prefs" set logsize=5 > /dev/null
[ "$(stat -c %a "$work/f.prefs")" = 640 ] || fail "a change does not keep the mode"

# Run as root, nothing is read or shown of a file that a link the save would
# not follow leads to.
if [ "$(id -u)" = 0 ]; then
    printf "root's own line\n" > "$work/root-only"
    chmod 600 "$work/root-only"
    ln -s "$work/root-only" "$work/planted.prefs"
    chown -h nobody "$work/planted.prefs"
    "$cli" --file "$work/planted.prefs" --check --diff set logdir=x > "$work/out" 2> "$work/err"
    [ $? = 2 ] || fail "--diff through a planted link exits not 2"
    grep -q "root's own" "$work/out" && fail "--diff shows what a planted link leads to"
    grep -q "Not followed when run as root" "$work/err" || fail "--diff says $(cat "$work/err")"
fi

# Save writes the permanent copy and the settings in use, Use the latter
# alone; both read the settings in use; a file not there yet is made from
# the editor's defaults.
"$cli" add indexfile extra.html > "$work/out"
[ $? = 1 ] || fail "the first Save-like change exits not 1"
[ "$(cat "$work/out")" = "changed: 'ENVARC:quillmarsh.prefs', 'ENV:quillmarsh.prefs', 1 change" ] ||
    fail "Save says $(cat "$work/out")"
cmp -s "$work/env/quillmarsh.prefs" "$work/envarc/quillmarsh.prefs" || fail "Save writes two files"
"$check" --strict "$work/env/quillmarsh.prefs" || fail "Save's file is not clean"
[ "$(grep -c '^mimetype' "$work/env/quillmarsh.prefs")" = 7 ] || fail "no default MIME types"
"$cli" --use set logdir=used > /dev/null
grep -q "logdir 'used'" "$work/env/quillmarsh.prefs" || fail "Use does not write ENV:"
grep -q "logdir 'used'" "$work/envarc/quillmarsh.prefs" && fail "Use writes ENVARC:"
[ "$("$cli" get logdir)" = used ] || fail "reading reads not ENV:"

# Two calls at once, each adding its own virtual host: both land, every time.
"$cli" add server shared > /dev/null
for round in 1 2 3 4 5 6 7 8; do
    "$cli" add vhost shared "a$round" > "$work/a.out" 2>&1 &
    "$cli" add vhost shared "b$round" > "$work/b.out" 2>&1 &
    wait
done
hosts=$(grep -c "^vhost '[ab][1-8]'" "$work/env/quillmarsh.prefs")
[ "$hosts" = 16 ] || fail "of 16 virtual hosts added two at a time, $hosts landed"
cmp -s "$work/env/quillmarsh.prefs" "$work/envarc/quillmarsh.prefs" ||
    fail "calls at once leave the two files apart"

finish "quillmarsh-prefs-cli"
