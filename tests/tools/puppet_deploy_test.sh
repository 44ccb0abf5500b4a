#!/bin/sh
# The Puppet class of docs/puppet deploys a preferences file through the
# checker on this machine alone, with a `puppet apply` of its own
# configuration, data and code: on a fresh home a good file lands with the
# service user's owner, group and mode in folders made for it; a file with a
# rejected line, or one that only --strict rejects, fails the resource with
# the checker's message and leaves the file in use; the good file again
# changes nothing; the file can be given as content or as a source, and
# the module needs no files/ folder. The README's Puppet lines, given this
# test's user and home, land the file the same way. Arguments: the checker,
# the folder of the Puppet module, the README. Exits 77 (skipped) without
# puppet.
set -u
check=$1
module=$2
readme=$3
command -v puppet > /dev/null || { echo "no puppet"; exit 77; }
. "$(dirname "$0")/../support/test_support.sh"
. "$(dirname "$0")/deploy_support.sh"

# Puppet with nothing of this machine's: its own settings, data, code and
# home; the checker on the PATH as an installation puts it there.
code="$work/code"
modules="$code/environments/production/modules"
mkdir -p "$work/conf" "$work/var" "$work/run" "$work/log" "$work/home" "$modules"
cp -R "$module" "$modules/quillmarsh"
[ -e "$modules/quillmarsh/files" ] && fail "the module comes with a files/ folder"
export HOME="$work/home"
export PATH="$(cd "$(dirname "$check")" && pwd):$PATH"
chown "$owner:$group" "$home" "$work/srv"

printf "logdir 'logs'\nserver 'web' 8080\nvhost 'example.org' 0\n" > "$work/good.prefs"
printf "logdir 'other'\nlogsize lots\n" > "$work/rejected.prefs"
printf "logdir 'other'\nlogsiz 4096\n" > "$work/misspelt.prefs"

# Applies the manifest $1; prints Puppet's status (--detailed-exitcodes: 0
# nothing changed, 2 changes, 4 failures), its output in $work/output.
apply() {
    puppet apply --confdir "$work/conf" --vardir "$work/var" --codedir "$code" \
        --rundir "$work/run" --logdir "$work/log" --color false --detailed-exitcodes \
        "$1" > "$work/output" 2>&1
    echo $?
}

# Applies the class with the parameters $1 after the user, group and home.
apply_class() {
    printf "class { 'quillmarsh::prefs': user => '%s', group => '%s', home => '%s', %s }\n" \
        "$owner" "$group" "$home" "$1" > "$work/class.pp"
    apply "$work/class.pp"
}

# Applies the class with the text of the file $1 as its content.
deploy() {
    apply_class "content => file('$1')"
}

status=$(deploy "$work/good.prefs")
[ "$status" = 2 ] || fail "the good file is not deployed ($status): $(cat "$work/output")"
cmp -s "$work/good.prefs" "$dest" || fail "the deployed file differs from the good file"
expected="$owner:$group 755 $owner:$group 700 $owner:$group 700 $owner:$group 600 "
[ "$(kept)" = "$expected" ] || fail "owners and modes: $(kept), not $expected"
before=$(stat -c '%i %Y %s' "$dest")

for name in rejected misspelt; do
    status=$(deploy "$work/$name.prefs")
    [ "$status" = 4 ] || [ "$status" = 6 ] || fail "$name: the file is deployed ($status)"
    grep -q "returned 1: .*line 2" "$work/output" ||
        fail "$name: the checker's message is not in the output: $(cat "$work/output")"
    cmp -s "$work/good.prefs" "$dest" || fail "$name: the file in use is changed"
done
grep -q "Unknown keyword in '.*', line 2" "$work/output" || fail "--strict is not asked for"

status=$(deploy "$work/good.prefs")
[ "$status" = 0 ] || fail "the same file again changes something ($status): $(cat "$work/output")"
[ "$(stat -c '%i %Y %s' "$dest")" = "$before" ] || fail "the same file again replaces the file"
[ "$(kept)" = "$expected" ] || fail "owners and modes after the runs: $(kept)"

# The file as a source, instead of its content; with neither or both the
# class fails, naming the two, and leaves the file in use.
rm -rf "$home/.config"
status=$(apply_class "source => '$work/good.prefs'")
[ "$status" = 2 ] || fail "a source is not deployed ($status): $(cat "$work/output")"
cmp -s "$work/good.prefs" "$dest" || fail "a source deploys other bytes"
[ "$(kept)" = "$expected" ] || fail "owners and modes of a source: $(kept)"
for parameters in "mode => '0600'" \
    "source => '$work/rejected.prefs', content => file('$work/rejected.prefs')"; do
    status=$(apply_class "$parameters")
    [ "$status" = 1 ] || [ "$status" = 4 ] || [ "$status" = 6 ] ||
        fail "$parameters: the class does not fail ($status)"
    grep -q "takes the file as one of content and source" "$work/output" ||
        fail "$parameters: the failure does not say why: $(cat "$work/output")"
    cmp -s "$work/good.prefs" "$dest" || fail "$parameters: the file in use is changed"
done

# The README's lines as written, but for the user and the home of this test.
sed -n "/^    file { '\/home\/www\/.config':/,/^    # or, with the module/p" "$readme" | sed '$d' |
    sed -e "s|/home/www|$home|g" -e "s|'www'|'$owner'|" -e "s|group  *=> '$owner'|group => '$group'|" \
    > "$work/readme.pp"
grep -q validate_cmd "$work/readme.pp" || fail "no Puppet lines in the README"
rm -rf "$home/.config"
mkdir "$modules/quillmarsh/files"
cp "$work/good.prefs" "$modules/quillmarsh/files/quillmarsh.prefs"
status=$(apply "$work/readme.pp")
[ "$status" = 2 ] || fail "the README's lines do not deploy ($status): $(cat "$work/output")"
cmp -s "$work/good.prefs" "$dest" || fail "the README's lines deploy other bytes"
[ "$(kept)" = "$expected" ] || fail "owners and modes of the README's lines: $(kept)"
cp "$work/misspelt.prefs" "$modules/quillmarsh/files/quillmarsh.prefs"
status=$(apply "$work/readme.pp")
[ "$status" = 4 ] || [ "$status" = 6 ] || fail "the README's lines deploy a file --strict rejects"

finish "Puppet deployment through the checker"
