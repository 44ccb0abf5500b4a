#!/usr/bin/env bash
# The real terminal editor in tmux, driven with keys alone, as a person uses
# it over SSH. Arguments: the terminal editor, this folder.
set -u
editor=$1
here=$2
work=$(mktemp -d)
runs=0
socket="qm-tui-e2e-$$-$runs"
failures=0
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT

fail() {
    echo "FAIL $1"
    failures=$((failures + 1))
}

tmux_() { tmux -L "$socket" "$@"; }

screen() { tmux_ capture-pane -p -t qm 2>/dev/null; }

# Waits until the screen shows $1 (10 s at most).
wait_for() {
    local deadline=$((SECONDS + 10))
    until screen | grep -qF -- "$1"; do
        if [ $SECONDS -ge $deadline ]; then
            fail "the screen never showed '$1'"
            screen
            return 1
        fi
    done
}

# Waits until the screen no longer shows $1 (10 s at most).
wait_until_gone() {
    local deadline=$((SECONDS + 10))
    while screen | grep -qF -- "$1"; do
        if [ $SECONDS -ge $deadline ]; then
            fail "the screen still shows '$1'"
            return 1
        fi
    done
}

# Waits until the editor has ended and checks its status ($2, by default 0).
expect_exit() {
    local deadline=$((SECONDS + 10))
    until [ -s "$work/status" ]; do
        if [ $SECONDS -ge $deadline ]; then
            fail "$1: the editor did not end"
            return 1
        fi
        sleep 0.05
    done
    [ "$(cat "$work/status")" = "${2:-0}" ] || fail "$1: exit status $(cat "$work/status")"
    wait_for "AFTER"
}

fresh_preferences() {
    rm -rf "$work/env" "$work/envarc" "$work/status"
    mkdir -p "$work/env"
}

# Starts the editor in a terminal of 80 by 24, after a line of the shell
# and the terminal's settings, and waits for its main window. Each start
# has a tmux server of its own.
# $1, when given, is the terminal type.
start_editor() {
    tmux_ kill-server 2>/dev/null
    runs=$((runs + 1))
    socket="qm-tui-e2e-$$-$runs"
    tmux_ -f /dev/null new-session -d -s qm -x 80 -y 24 \
        "ulimit -c 0; echo SHELL LINE; stty -a > '$work/stty.before'; ${1:+export TERM=$1;}
         QUILLMARSH_ENV='$work/env' QUILLMARSH_ENVARC='$work/envarc' \
         sh -c 'echo \$\$ > \"$work/pid\"; exec \"$editor\"';
         echo \$? > '$work/status'; stty -a > '$work/stty.after'; echo AFTER; sleep 600"
    wait_for "QuillMarsh Preferences"
}

# The terminal is as it was: the shell's line back on the screen, the same
# settings, and nothing printed between.
expect_terminal_back() {
    cmp -s "$work/stty.before" "$work/stty.after" || fail "$1: the terminal settings changed"
    local shown
    shown=$(screen | grep -v '^$' | head -n 2 | tr '\n' '/')
    [ "$shown" = "SHELL LINE/AFTER/" ] || fail "$1: the screen after the editor: $shown"
}

# Without a terminal the editor says so and ends with status 0.
printed=$("$editor" < /dev/null 2>&1)
status=$?
[ "$status" -eq 0 ] || fail "without a terminal: exit status $status"
[ "$printed" = "Unable to lock the default pubscreen" ] ||
    fail "without a terminal it printed: $printed"
printed=$(env -u TERM script -qec "$editor" /dev/null 2>&1 | tr -d '\r')
[ "$printed" = "Unable to lock the default pubscreen" ] || fail "without TERM it printed: $printed"
printed=$(TERM=no-such-terminal script -qec "$editor" /dev/null 2>&1 | tr -d '\r')
[ "$printed" = "Unable to lock the default pubscreen" ] ||
    fail "with an unknown TERM it printed: $printed"

# Add a server, open its properties, rename it, OK, Save: keys alone.
fresh_preferences
start_editor
tmux_ send-keys -t qm F8              # the "Servers" page
wait_for "[ Servers ]"
tmux_ send-keys -t qm Tab Tab Enter   # the list, "New"
wait_for "New Server"
tmux_ send-keys -t qm Tab Enter       # "Properties"
wait_for "Properties for 'New Server'"
tmux_ send-keys -t qm End
for _ in $(seq 10); do tmux_ send-keys -t qm BSpace; done
tmux_ send-keys -t qm -l "Renamed (web)"
tmux_ send-keys -t qm Escape o        # OK: the edit of the name ends first
wait_for "Renamed web"
tmux_ send-keys -t qm Escape s        # Save
expect_exit "rename"
for file in "$work/env/quillmarsh.prefs" "$work/envarc/quillmarsh.prefs"; do
    cmp -s "$file" "$here/tui_rename.expected" || {
        fail "the saved $file"
        diff "$here/tui_rename.expected" "$file"
    }
done
expect_terminal_back "save"

# A byte above 127 shows as its character and is written back unchanged.
fresh_preferences
printf "logdir 'caf\351'\n" > "$work/env/quillmarsh.prefs"
start_editor
wait_for "Directory  café"
tmux_ send-keys -t qm Escape u
expect_exit "latin-1"
grep -q "^logdir 'caf"$'\351'"'$" "$work/env/quillmarsh.prefs" ||
    fail "the byte 233 came back as $(grep logdir "$work/env/quillmarsh.prefs" | od -c)"

# Ctrl-C as a key, and SIGINT, SIGHUP and SIGTERM from outside: status 0,
# nothing written, the terminal given back.
for way in key INT HUP TERM; do
    fresh_preferences
    cp "$here/values.prefs" "$work/env/quillmarsh.prefs"
    start_editor
    if [ "$way" = key ]; then
        tmux_ send-keys -t qm C-c
    else
        kill -s "$way" "$(cat "$work/pid")"
    fi
    expect_exit "break by $way"
    cmp -s "$work/env/quillmarsh.prefs" "$here/values.prefs" || fail "$way wrote the file in use"
    [ -e "$work/envarc" ] && fail "$way wrote the permanent file"
    expect_terminal_back "break by $way"
done

# A file in use that someone else changed while the editor had it open:
# Save asks, and writes nothing until the answer; Go Back (Escape) keeps
# the editor and the other's file, Write Over (its letter) writes.
fresh_preferences
cp "$here/values.prefs" "$work/env/quillmarsh.prefs"
start_editor
printf "logdir 'deployed'\n" > "$work/env/quillmarsh.prefs"
tmux_ send-keys -t qm Escape s
wait_for "Changed - QuillMarsh Preferences"
wait_for "< Write Over >  < Go Back >"
screen | tr -d '│\n' | tr -s ' ' | grep -qF "(${work}/env/quillmarsh.prefs) was changed since the editor read it." ||
    fail "the question does not name the file and what was found"
tmux_ send-keys -t qm Escape
tmux_ send-keys -t qm Escape
wait_until_gone "Changed - QuillMarsh Preferences"
[ "$(cat "$work/env/quillmarsh.prefs")" = "logdir 'deployed'" ] || fail "Go Back wrote the file"
[ -e "$work/envarc" ] && fail "Go Back wrote the permanent file"
tmux_ send-keys -t qm Escape s
wait_for "< Write Over >  < Go Back >"
tmux_ send-keys -t qm w
expect_exit "write over"
grep -qF "logdir 'deployed'" "$work/env/quillmarsh.prefs" && fail "Write Over kept the other's file"
cmp -s "$work/env/quillmarsh.prefs" "$work/envarc/quillmarsh.prefs" || fail "Write Over wrote two different files"

# SIGQUIT ends the editor by the signal, but it first gives the terminal back
# and prints the messages it held, and writes nothing.
fresh_preferences
printf "logdir 'no end\n" > "$work/env/quillmarsh.prefs"
cp "$work/env/quillmarsh.prefs" "$work/quit.prefs"
start_editor
kill -s QUIT "$(cat "$work/pid")"
expect_exit "SIGQUIT" 131
cmp -s "$work/stty.before" "$work/stty.after" || fail "SIGQUIT: the terminal settings changed"
shown=$(screen | grep -v '^$' | head -n 2 | tr '\n' '/')
[ "$shown" = "SHELL LINE/Missing quote in 'ENV:quillmarsh.prefs', line 1/" ] ||
    fail "SIGQUIT: the screen after the editor: $shown"
cmp -s "$work/env/quillmarsh.prefs" "$work/quit.prefs" || fail "SIGQUIT wrote the file in use"
[ -e "$work/envarc" ] && fail "SIGQUIT wrote the permanent file"

# A terminal without colours: the defaults are written with Use; the screen,
# which such a terminal does not keep aside, is left clear.
fresh_preferences
start_editor vt100
wait_for "Tab next"
tmux_ send-keys -t qm Escape u
expect_exit "vt100"
cmp -s "$work/env/quillmarsh.prefs" "$here/defaults.expected" || fail "Use on a vt100"
cmp -s "$work/stty.before" "$work/stty.after" || fail "vt100: the terminal settings changed"
screen | grep -qF "QuillMarsh Preferences" && fail "vt100: the windows stayed on the screen"

# A small terminal shows what fits and asks for room; it works again when
# it has it.
fresh_preferences
start_editor
tmux_ resize-window -t qm -x 60 -y 20
wait_for "The terminal needs at least 80 x 24 characters"
tmux_ resize-window -t qm -x 80 -y 24
wait_for "Tab next"
tmux_ send-keys -t qm C-c
expect_exit "resize"

[ "$failures" -eq 0 ] || exit 1
echo "terminal editor end to end: all passed"
