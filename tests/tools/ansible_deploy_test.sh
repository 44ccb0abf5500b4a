#!/bin/sh
# The example playbook of docs/ansible deploys preferences files through the
# checker on this machine alone: a good file lands, a file with a rejected
# line fails the task and leaves the file in use untouched, and the good file
# again changes nothing. Arguments: the checker, the playbook. Exits 77
# (skipped) without ansible-playbook.
set -u
check=$1
playbook=$2
command -v ansible-playbook > /dev/null || { echo "no ansible-playbook"; exit 77; }
. "$(dirname "$0")/../support/test_support.sh"

# Ansible with nothing of this machine's or this user's configuration, no
# collections from outside, no facts and no retry files, in a home of its own.
for variable in $(env | sed -n 's/^\(ANSIBLE_[A-Z_]*\)=.*/\1/p'); do
    unset "$variable"
done
mkdir -p "$work/home" "$work/collections" "$work/dest"
export HOME="$work/home"
export ANSIBLE_CONFIG="$work/ansible.cfg"
export ANSIBLE_LOCAL_TEMP="$work/home/local-tmp"
export ANSIBLE_REMOTE_TEMP="$work/home/remote-tmp"
export ANSIBLE_COLLECTIONS_PATH="$work/collections"
export ANSIBLE_COLLECTIONS_SCAN_SYS_PATH=False
export ANSIBLE_INVENTORY_ENABLED=ini
export ANSIBLE_GATHERING=explicit
export ANSIBLE_RETRY_FILES_ENABLED=False
export ANSIBLE_NOCOLOR=True
export ANSIBLE_PYTHON_INTERPRETER=/usr/bin/python3
export ANSIBLE_PIPELINING=True
export PATH="$(cd "$(dirname "$check")" && pwd):$PATH"
: > "$ANSIBLE_CONFIG"
printf '[quillmarsh_servers]\nlocalhost ansible_connection=local\n' > "$work/inventory"

dest="$work/dest/quillmarsh.prefs"
printf "logdir 'logs'\nserver 'web' 8080\nvhost 'example.org' 0\n" > "$work/good.prefs"
printf "logdir 'other'\nlogsize lots\n" > "$work/rejected.prefs"

# Runs the playbook with the file $1; its output goes to $work/output.
deploy() {
    ansible-playbook -i "$work/inventory" "$playbook" -e "prefs_source=$1" \
        -e "prefs_dest=$dest" -e prefs_mode=0640 > "$work/output" 2>&1
}

deploy "$work/good.prefs" || fail "the good file is not deployed: $(cat "$work/output")"
cmp -s "$work/good.prefs" "$dest" || fail "the deployed file differs from the good file"
[ "$(stat -c %a "$dest" 2>/dev/null)" = 640 ] || fail "the deployed file's mode is not 640"
grep -q "changed=1 " "$work/output" || fail "the first deployment changes nothing"
before=$(stat -c '%i %Y %s' "$dest")

deploy "$work/rejected.prefs" && fail "a file with a rejected line is deployed"
grep -q "Number expected at line 2 of '" "$work/output" ||
    fail "the checker's message is not in the output: $(cat "$work/output")"
grep -q "failed=1 " "$work/output" || fail "the task is not reported failed"
cmp -s "$work/good.prefs" "$dest" || fail "the file in use is changed by the rejected file"

deploy "$work/good.prefs" || fail "the good file again fails: $(cat "$work/output")"
grep -q "changed=0 " "$work/output" || fail "the same file again is reported changed"
[ "$(stat -c '%i %Y %s' "$dest")" = "$before" ] || fail "the same file again replaces the file"

finish "deployment through the checker"
