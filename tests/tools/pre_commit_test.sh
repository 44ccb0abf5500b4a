#!/bin/sh
# The checker as a pre-commit hook (.pre-commit-hooks.yaml), run by the
# pre-commit framework in a repository of preferences files, offline: the
# staged files are checked strictly with FILE:LINE: TEXT messages, a commit
# with a rejected file is refused, and one with good files goes through;
# the same with the example configuration, whose local hook runs the
# installed checker without a repository to fetch, and with the README's
# two forms. Arguments: the checker, the file of the hooks, the example
# configuration, the README. Exits 77 (skipped) without pre-commit or git.
set -u
check=$1
hooks=$2
example=$3
readme=$4
command -v pre-commit > /dev/null || { echo "no pre-commit"; exit 77; }
command -v git > /dev/null || { echo "no git"; exit 77; }
. "$(dirname "$0")/../support/test_support.sh"
. "$(dirname "$0")/../support/readme_blocks.sh"

# git and pre-commit with nothing of this machine's or this user's.
mkdir -p "$work/home"
export HOME="$work/home"
export XDG_CONFIG_HOME="$work/home/.config"
export PRE_COMMIT_HOME="$work/home/cache"
export GIT_CONFIG_NOSYSTEM=1
export GIT_AUTHOR_NAME=Test GIT_AUTHOR_EMAIL=test@example.org
export GIT_COMMITTER_NAME=Test GIT_COMMITTER_EMAIL=test@example.org
export PATH="$(cd "$(dirname "$check")" && pwd):$PATH"

# The repository of the hook, as a repository that holds this program would be.
git init -q "$work/hook"
cp "$hooks" "$work/hook/.pre-commit-hooks.yaml"
git -C "$work/hook" add .pre-commit-hooks.yaml
git -C "$work/hook" commit -qm hooks
rev=$(git -C "$work/hook" rev-parse HEAD)

# A fleet's repository with the configuration $2 (one file per host), in
# the folder $1: a commit with rejected files is refused with their lines
# named, and one with good files goes through.
check_fleet() {
    fleet=$1
    git init -q "$fleet"
    cd "$fleet" || exit 1
    printf '%s\n' "$2" > .pre-commit-config.yaml
    mkdir hosts
    printf "logdir 'logs'\nserver 'web' 8080\n" > hosts/web01.prefs
    printf "logdir 'logs'\nlogsize lots\n" > hosts/web02.prefs
    printf "logdir 'logs'\nlogsiz 4096\n" > hosts/-web03.prefs
    printf "not a preferences file\n" > notes.txt
    git add .pre-commit-config.yaml hosts notes.txt
    pre-commit install > /dev/null || fail "$fleet: pre-commit install fails"

    git commit -qm "three hosts" > "$work/output" 2>&1 && fail "$fleet: a commit with rejected files goes through"
    git rev-parse -q --verify HEAD > /dev/null && fail "$fleet: the refused commit was made"
    grep -qx "hosts/web02.prefs:2: Number expected" "$work/output" ||
        fail "$fleet: the rejected line is not reported: $(cat "$work/output")"
    grep -qx "hosts/-web03.prefs:2: Unknown keyword" "$work/output" ||
        fail "$fleet: the hook does not check strictly: $(cat "$work/output")"
    grep -q "notes.txt\|web01" "$work/output" &&
        fail "$fleet: other or good files are reported: $(cat "$work/output")"

    printf "logdir 'logs'\nlogsize 4096\n" > hosts/web02.prefs
    printf "logdir 'logs'\nlogsize 4096\n" > hosts/-web03.prefs
    git add hosts
    git commit -qm "three hosts" > "$work/output" 2>&1 ||
        fail "$fleet: good files are refused: $(cat "$work/output")"
    [ "$(git ls-files hosts | wc -l)" = 3 ] || fail "$fleet: the commit does not hold the hosts"
    cd "$work" || exit 1
}

# The hook of the program's repository, and the local hook of the example.
check_fleet "$work/remote" "$(printf 'repos:\n  - repo: %s\n    rev: %s\n    hooks:\n      - id: quillmarsh-prefs-check' \
    "$work/hook" "$rev")"
check_fleet "$work/local" "$(cat "$example")"
grep -q '^  - repo: local$' "$example" || fail "the example's hook is not local"

# The README's two forms as written, the remote one with the repository and
# the tag of this test.
local_form=$(readme_block "$readme" "repos:" "repo: local")
[ -n "$local_form" ] || fail "no local hook in the README"
check_fleet "$work/readme-local" "$local_form"
remote_form=$(readme_block "$readme" "repos:" "rev: ")
[ -n "$remote_form" ] || fail "no remote hook in the README"
check_fleet "$work/readme-remote" "$(printf '%s\n' "$remote_form" |
    sed -e "s|repo: [^ ]*|repo: $work/hook|" -e "s|rev: [^ ]*|rev: $rev|")"

finish "pre-commit hook"
