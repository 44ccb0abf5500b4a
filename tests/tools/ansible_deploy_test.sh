#!/bin/sh
# The example playbook of docs/ansible deploys preferences files through the
# checker on this machine alone: on a fresh home a good file lands with the
# service user's owner, group and mode in folders made for it; a file with a
# rejected line, or one that only --strict rejects, fails the task and leaves
# the file in use untouched; an inventory without a host in the group fails
# the run; and the good file again changes nothing.
# The README's Ansible lines, given this test's user and home, land the file
# the same way. Arguments: the checker, the playbook, the README. Exits 77
# (skipped) without ansible-playbook.
set -u
check=$1
playbook=$2
readme=$3
command -v ansible-playbook > /dev/null || { echo "no ansible-playbook"; exit 77; }
. "$(dirname "$0")/../support/test_support.sh"
. "$(dirname "$0")/deploy_support.sh"
program=$check
. "$(dirname "$0")/ansible_support.sh"
export ANSIBLE_PIPELINING=True

printf "logdir 'logs'\nserver 'web' 8080\nvhost 'example.org' 0\n" > "$work/good.prefs"
printf "logdir 'other'\nlogsize lots\n" > "$work/rejected.prefs"
printf "logdir 'other'\nlogsiz 4096\n" > "$work/misspelt.prefs"

# Runs the playbook with the file $1; its output goes to $work/output.
deploy() {
    ansible-playbook -i "$work/inventory" "$playbook" -e "prefs_source=$1" \
        -e "prefs_user=$owner" -e "prefs_group=$group" -e "prefs_home=$home" -e prefs_mode=0640 \
        > "$work/output" 2>&1
}

deploy "$work/good.prefs" || fail "the good file is not deployed: $(cat "$work/output")"
cmp -s "$work/good.prefs" "$dest" || fail "the deployed file differs from the good file"
expected="$owner:$group 755 $owner:$group 700 $owner:$group 700 $owner:$group 640 "
[ "$(kept)" = "$expected" ] || fail "owners and modes: $(kept), not $expected"
grep -q "changed=2 " "$work/output" || fail "the first deployment does not make the file and its folders"
before=$(stat -c '%i %Y %s' "$dest")

for name in rejected misspelt; do
    deploy "$work/$name.prefs" && fail "$name: the file is deployed"
    grep -q "line 2" "$work/output" ||
        fail "$name: the checker's message is not in the output: $(cat "$work/output")"
    grep -q "failed=1 " "$work/output" || fail "$name: the task is not reported failed"
    cmp -s "$work/good.prefs" "$dest" || fail "$name: the file in use is changed"
done
grep -q "Unknown keyword in '" "$work/output" || fail "--strict is not asked for"

# An inventory without a host in the group fails the run, naming the group,
# and deploys nothing; the group can be named.
printf '[others]\nlocalhost ansible_connection=local\n' > "$work/other-inventory"
mv "$dest" "$work/deployed.prefs"
ansible-playbook -i "$work/other-inventory" "$playbook" -e "prefs_source=$work/good.prefs" \
    -e "prefs_user=$owner" -e "prefs_home=$home" > "$work/output" 2>&1 &&
    fail "no host in the group, and the run succeeds"
grep -q "No host in the inventory group quillmarsh_servers" "$work/output" ||
    fail "an empty group is not named: $(cat "$work/output")"
[ -e "$dest" ] && fail "an empty group deploys the file"
ansible-playbook -i "$work/other-inventory" "$playbook" -e prefs_hosts=others \
    -e "prefs_source=$work/good.prefs" -e "prefs_user=$owner" -e "prefs_group=$group" \
    -e "prefs_home=$home" > "$work/output" 2>&1 ||
    fail "the group named with prefs_hosts is not deployed to: $(cat "$work/output")"
cmp -s "$work/good.prefs" "$dest" || fail "the group named with prefs_hosts gets other bytes"
mv "$work/deployed.prefs" "$dest"

deploy "$work/good.prefs" || fail "the good file again fails: $(cat "$work/output")"
grep -q "changed=0 " "$work/output" || fail "the same file again is reported changed"
[ "$(stat -c '%i %Y %s' "$dest")" = "$before" ] || fail "the same file again replaces the file"
[ "$(kept)" = "$expected" ] || fail "owners and modes after the runs: $(kept)"

# The README's lines as written, in a playbook, but for the user and the
# home of this test; the file they copy lies beside it.
mkdir "$work/readme"
cp "$work/good.prefs" "$work/readme/quillmarsh.prefs"
{
    printf -- '- hosts: quillmarsh_servers\n  gather_facts: false\n  tasks:\n'
    sed -n '/^    - ansible.builtin.file:/,/validate: quillmarsh-prefs-check --strict %s/p' "$readme" |
        sed -e "s|/home/www|$home|g" -e "s|owner: www|owner: $owner|" -e "s|group: www|group: $group|"
} > "$work/readme/playbook.yml"
grep -q "validate:" "$work/readme/playbook.yml" || fail "no Ansible lines in the README"
rm -rf "$home/.config"
ansible-playbook -i "$work/inventory" "$work/readme/playbook.yml" > "$work/output" 2>&1 ||
    fail "the README's lines do not deploy: $(cat "$work/output")"
cmp -s "$work/good.prefs" "$dest" || fail "the README's lines deploy other bytes"
[ "$(kept)" = "$(echo "$expected" | sed 's/640 $/600 /')" ] ||
    fail "owners and modes of the README's lines: $(kept)"

finish "deployment through the checker"
