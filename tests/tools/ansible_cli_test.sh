#!/bin/sh
# The example playbook of docs/ansible edits preferences in place through the
# quillmarsh_prefs module and the command line on this machine alone: a
# first run makes each change, a second reports nothing changed and leaves
# both files' inode and time as they were, and check mode with diff mode
# shows a change without writing it. Arguments: the command line, the
# playbook (its module beside it in library/). Exits 77 (skipped) without
# ansible-playbook.
set -u
cli=$1
playbook=$2
command -v ansible-playbook > /dev/null || { echo "no ansible-playbook"; exit 77; }
. "$(dirname "$0")/../support/test_support.sh"
. "$(dirname "$0")/deploy_support.sh"

# Ansible with nothing of this machine's or this user's configuration, in a
# home of its own.
for variable in $(env | sed -n 's/^\(ANSIBLE_[A-Z_]*\)=.*/\1/p'); do
    unset "$variable"
done
mkdir -p "$work/home" "$work/collections"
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
export PATH="$(cd "$(dirname "$cli")" && pwd):$PATH"
: > "$ANSIBLE_CONFIG"
printf '[quillmarsh_servers]\nlocalhost ansible_connection=local\n' > "$work/inventory"

# The service user's files, with bob on two servers.
env="$home/.config/quillmarsh/env"
envarc="$home/.config/quillmarsh/envarc"
mkdir -p "$env" "$envarc"
QUILLMARSH_ENV="$env" QUILLMARSH_ENVARC="$envarc" "$cli" add server web port=8080 \
    add server-user web bob password=b add server mail port=25 \
    add server-user mail bob password=b add server-user mail carl password=c > /dev/null

edit() {  # extra arguments of ansible-playbook; the output goes to $work/output
    SHOP_PASSWORD=sh0p-s3cret ansible-playbook -i "$work/inventory" "$playbook" -e "prefs_home=$home" "$@" \
        > "$work/output" 2>&1
}
stamps() { stat -c '%i %y' "$env/quillmarsh.prefs" "$envarc/quillmarsh.prefs" | tr '\n' ' '; }

edit || fail "the first run fails: $(cat "$work/output")"
grep -q "changed=6 " "$work/output" ||
    fail "the first run does not make the six changes: $(grep changed= "$work/output")"
expected="logdir '/var/log/quillmarsh'
vhost 'shop.example.com' 5
path '/img/' '/srv/shop/img' 0 1 0 5
path '/' '/srv/shop' 0 0 0 5
user 'shop'
userpassword 'sh0p-s3cret'
user 'carl'
userpassword 'c'"
got=$(grep -E "^(logdir|vhost|path|user|userpassword) " "$env/quillmarsh.prefs")
[ "$got" = "$expected" ] || fail "the first run leaves
$got"
cmp -s "$env/quillmarsh.prefs" "$envarc/quillmarsh.prefs" || fail "the two files differ"
before=$(stamps)

edit || fail "the second run fails: $(cat "$work/output")"
grep -q "changed=0 " "$work/output" || fail "the second run changes: $(grep changed= "$work/output")"
[ "$(stamps)" = "$before" ] || fail "the second run touches the files"

edit --check --diff -e prefs_logdir=/srv/logs || fail "check mode fails: $(cat "$work/output")"
grep -q "changed=1 " "$work/output" || fail "check mode does not report the change"
grep -q "^+logdir '/srv/logs'" "$work/output" || fail "diff mode does not show the change"
edit --check --diff -e prefs_shop_password=other || fail "check mode fails: $(cat "$work/output")"
grep -q "^+userpassword <hidden>" "$work/output" || fail "diff mode does not show a new password"
grep -q "s3cret\|other" "$work/output" && fail "diff mode shows a password"
[ "$(stamps)" = "$before" ] || fail "check mode touches the files"

finish "editing through the Ansible module"
