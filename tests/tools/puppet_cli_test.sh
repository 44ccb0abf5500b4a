#!/bin/sh
# The README's Puppet lines for one change, as they stand but for this
# test's user, home and program folder, with a `puppet apply` of its own: the
# first run sets the log folder in both files as the service user, the
# second changes nothing and leaves both files' inode and time. Arguments:
# the command line, the README. Exits 77 (skipped) without puppet.
set -u
cli=$1
readme=$2
command -v puppet > /dev/null || { echo "no puppet"; exit 77; }
. "$(dirname "$0")/../support/test_support.sh"
. "$(dirname "$0")/deploy_support.sh"

mkdir -p "$work/conf" "$work/var" "$work/run" "$work/log" "$work/code" "$work/home"
export HOME="$work/home"
chown "$owner:$group" "$home" "$work/srv"
chmod 755 "$work"
programs=$(cd "$(dirname "$cli")" && pwd)

sed -n "/^    exec { 'quillmarsh-logdir':/,/^    }/p" "$readme" |
    sed -e "s|/home/www|$home|g" -e "s|'www'|'$owner'|" -e "s|=> \['/usr/local/bin'|=> ['$programs', '/usr/local/bin'|" \
    > "$work/readme.pp"
[ "$(id -u)" = 0 ] || sed -i '/user  *=>/d' "$work/readme.pp"
grep -q "unless" "$work/readme.pp" || fail "no Puppet lines for one change in the README"

apply() {  # prints Puppet's status (0 nothing changed, 2 changes, 4 failures)
    puppet apply --confdir "$work/conf" --vardir "$work/var" --codedir "$work/code" \
        --rundir "$work/run" --logdir "$work/log" --color false --detailed-exitcodes \
        "$work/readme.pp" > "$work/output" 2>&1
    echo $?
}
files="$home/.config/quillmarsh/env/quillmarsh.prefs $home/.config/quillmarsh/envarc/quillmarsh.prefs"

status=$(apply)
[ "$status" = 2 ] || fail "the first run does not change ($status): $(cat "$work/output")"
for file in $files; do
    grep -q "^logdir '/var/log/quillmarsh'$" "$file" || fail "$file has not the log folder"
done
[ "$(stat -c %U $files | sort -u)" = "$owner" ] || fail "the files are not the service user's"
before=$(stat -c '%i %y' $files)
status=$(apply)
[ "$status" = 0 ] || fail "the second run changes ($status): $(cat "$work/output")"
[ "$(stat -c '%i %y' $files)" = "$before" ] || fail "the second run touches the files"

finish "one change through Puppet"
