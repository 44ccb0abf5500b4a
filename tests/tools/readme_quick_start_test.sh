#!/usr/bin/env bash
# The README's quick start as an admin follows it: the packages it installs
# for the build are what the build of the terminal editor and its packages
# needs; the terminal editor and the checker run as its lines say, as the
# service user (a stand-in for sudo gives this test's home to "www"); the
# file lies where it says; Use writes the settings in use alone and Save
# the permanent copy too, as its table says. The build and the packages of
# its first lines are made by the package test. Arguments: the checker, the
# terminal editor, the README, the script of the packages. Exits 77
# (skipped) without tmux.
set -u
check=$1
editor=$2
readme=$3
packages_script=$4
command -v tmux > /dev/null || { echo "no tmux"; exit 77; }
. "$(dirname "$0")/../support/test_support.sh"
. "$(dirname "$0")/../support/readme_blocks.sh"
# Each run of the editor has a tmux server of its own: a server started
# anew on the socket of one that is ending may exit at once.
runs=0
socket="qm-quick-start-$$-$runs"
trap 'tmux -L "$socket" kill-server 2> /dev/null; rm -rf "$work"' EXIT
unset QUILLMARSH_ENV QUILLMARSH_ENVARC XDG_CONFIG_HOME

# The build's packages: those the scripts install for the checker and the
# terminal editor, and what cpack needs.
build_lines=$(readme_block "$readme" "sudo apt install cmake")
[ -n "$build_lines" ] || fail "no build lines in the quick start"
# shellcheck source=/dev/null
source "$packages_script"
named=$(printf '%s\n' "$build_lines" | head -n 1 | sed 's/^sudo apt install //' | tr ' ' '\n' | sort)
needed=$(printf '%s\n' "${CHECKER_PACKAGES[@]}" "${TERMINAL_PACKAGES[@]}" dpkg-dev file | sort)
[ "$named" = "$needed" ] || fail "the quick start installs $(echo $named), the build needs $(echo $needed)"
printf '%s\n' "$build_lines" | grep -q -- "-DQM_GUI=OFF" || fail "the quick start builds Qt"

# "www" is this test's user with a home of its own, through a sudo that
# takes only the quick start's form.
home="$work/www"
mkdir -p "$home" "$work/bin"
cat > "$work/bin/sudo" << STUB
#!/bin/sh
[ "\$1 \$2 \$3" = "-u www -H" ] || { echo "sudo \$*: not the quick start's form" >&2; exit 1; }
shift 3
HOME='$home' exec "\$@"
STUB
chmod +x "$work/bin/sudo"
ln -s "$editor" "$work/bin/quillmarsh-prefs-tui"
ln -s "$check" "$work/bin/quillmarsh-prefs-check"
export PATH="$work/bin:$PATH"

# The file's literal place for www, as the quick start and its table say.
in_use=/home/www/.config/quillmarsh/env/quillmarsh.prefs
permanent=/home/www/.config/quillmarsh/envarc/quillmarsh.prefs
for path in "$in_use" "$permanent"; do
    grep -qF "\`$path\`" "$readme" || fail "the quick start does not name $path"
done
HOME=/home/www "$check" 2>&1 | grep -qF "($in_use)" || fail "the checker does not read $in_use for www"
here_in_use=${in_use/\/home\/www/$home}
here_permanent=${permanent/\/home\/www/$home}

edit_line=$(readme_block "$readme" "sudo -u www -H quillmarsh-prefs-tui")
check_line=$(readme_block "$readme" "sudo -u www -H quillmarsh-prefs-check")
[ -n "$edit_line" ] && [ -n "$check_line" ] || fail "no editing or checking line in the quick start"

screen() { tmux -L "$socket" capture-pane -p -t qm 2> /dev/null; }

# Waits until the screen shows $1 (10 s at most).
wait_for() {
    local deadline=$((SECONDS + 10))
    until screen | grep -qF -- "$1"; do
        [ $SECONDS -lt $deadline ] || { fail "the screen never showed '$1': $(screen)"; return 1; }
    done
}

# Runs the quick start's editing line in a terminal and presses the key $1.
edit_and_press() {
    tmux -L "$socket" kill-server 2> /dev/null
    runs=$((runs + 1))
    socket="qm-quick-start-$$-$runs"
    tmux -L "$socket" -f /dev/null new-session -d -s qm -x 80 -y 24 \
        "$edit_line; echo ENDED \$?; sleep 600"
    wait_for "QuillMarsh Preferences" && tmux -L "$socket" send-keys -t qm "$1" && wait_for "ENDED 0"
}

# Use writes the settings in use alone.
edit_and_press M-u
[ -s "$here_in_use" ] || fail "Use does not write $in_use"
[ -e "$here_permanent" ] && fail "Use writes $permanent"
output=$(eval "$check_line" 2>&1)
status=$?
[ "$status" = 0 ] && [ -z "$output" ] || fail "the check after Use: status $status, '$output'"

# Save writes both.
rm "$here_in_use"
edit_and_press M-s
[ -s "$here_in_use" ] && [ -s "$here_permanent" ] || fail "Save does not write both files"

# The check finds what the web server would not read as written.
echo "logsiz 4096" >> "$here_in_use"
output=$(eval "$check_line" 2>&1)
status=$?
[ "$status" = 1 ] || fail "a misspelt keyword: status $status"
printf '%s\n' "$output" | grep -qF "Unknown keyword in 'ENV:quillmarsh.prefs" ||
    fail "a misspelt keyword is not named: $output"

finish "the README's quick start"
