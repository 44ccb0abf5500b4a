# Sourced by the Ansible tests after test_support.sh: Ansible with nothing of
# this machine's or this user's configuration, no collections from outside,
# no facts and no retry files, in a home of its own, with the folder of the
# program "$program" first on PATH, and an inventory of this
# machine alone in the group the playbooks target.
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
export PATH="$(cd "$(dirname "$program")" && pwd):$PATH"
: > "$ANSIBLE_CONFIG"
printf '[quillmarsh_servers]\nlocalhost ansible_connection=local\n' > "$work/inventory"
