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

# The line of $1 in the file in use.
saved_line() { grep -a "^$1 " "$work/env/quillmarsh.prefs"; }

fresh_preferences() {
    rm -rf "$work/env" "$work/envarc" "$work/status"
    mkdir -p "$work/env"
}

# Starts the editor in a terminal of 80 by 24, after a line of the shell
# and the terminal's settings, and waits for its main window. Each start
# has a tmux server of its own.
# $1, when given, is the terminal type; $locale, when set, the locale.
start_editor() {
    tmux_ kill-server 2>/dev/null
    runs=$((runs + 1))
    socket="qm-tui-e2e-$$-$runs"
    rm -f "$work/go" "$work/output"
    tmux_ -f /dev/null new-session -d -s qm -x 80 -y 24 \
        "ulimit -c 0; echo SHELL LINE; stty -a > '$work/stty.before'; ${1:+export TERM=$1;} ${locale:+export LC_ALL=$locale;}
         until [ -e '$work/go' ]; do sleep 0.01; done
         QUILLMARSH_ENV='$work/env' QUILLMARSH_ENVARC='$work/envarc' \
         sh -c 'echo \$\$ > \"$work/pid\"; exec \"$editor\"';
         echo \$? > '$work/status'; stty -a > '$work/stty.after'; echo AFTER; sleep 600"
    # What the editor sends the terminal is kept, to check its modes.
    tmux_ pipe-pane -o -t qm "cat > '$work/output'"
    touch "$work/go"
    wait_for "QuillMarsh Preferences"
}

# The modes the editor asks of the terminal, each on and then off: the
# keypad in keypad mode (as the description of tmux's terminal says),
# Alt as an Escape first, clicks in the SGR form, pastes marked.
modes=(
    $'\e[?1h\e=' $'\e[?1l\e>'
    $'\e[?1036h' $'\e[?1036l'
    $'\e[?1006h' $'\e[?1006l'
    $'\e[?2004h' $'\e[?2004l'
)

# The terminal has the editor's modes: tmux's own flags for the keypad and
# the SGR mouse form say so ($1: 1 while the editor runs, 0 after).
expect_terminal_modes() {
    local flags
    flags=$(tmux_ display -p -t qm '#{keypad_flag}#{mouse_sgr_flag}')
    [ "$flags" = "$2$2" ] || fail "$1: the keypad and SGR mouse flags are $flags, not $2$2"
}

# Each mode was turned on at the start and off after its last turning on.
expect_modes_back() {
    local i on off
    expect_terminal_modes "$1" 0
    for ((i = 0; i < ${#modes[@]}; i += 2)); do
        on=$(LC_ALL=C grep -obaF -- "${modes[i]}" "$work/output" | tail -n 1 | cut -d: -f1)
        off=$(LC_ALL=C grep -obaF -- "${modes[i + 1]}" "$work/output" | tail -n 1 | cut -d: -f1)
        if [ -z "$on" ] || [ -z "$off" ] || [ "$off" -lt "$on" ]; then
            fail "$1: the mode $(printf %q "${modes[i]}") was not turned on and off again (at ${on:-none}, ${off:-none})"
        fi
    done
}

# The terminal is as it was: the shell's line back on the screen, the same
# settings, and nothing printed between.
expect_terminal_back() {
    cmp -s "$work/stty.before" "$work/stty.after" || fail "$1: the terminal settings changed"
    local shown
    shown=$(screen | grep -v '^$' | head -n 2 | tr '\n' '/')
    [ "$shown" = "SHELL LINE/AFTER/" ] || fail "$1: the screen after the editor: $shown"
}

# Without a terminal the editor says so, why, and what to use instead, and
# ends with status 1.
instead="; run quillmarsh-prefs-tui in a terminal, or quillmarsh-prefs on a display"
type_instead="; set TERM to the terminal's own, or use quillmarsh-prefs on a display"
printed=$("$editor" < /dev/null 2>&1)
status=$?
[ "$status" -eq 1 ] || fail "without a terminal: exit status $status"
[ "$printed" = "Unable to lock the default pubscreen
Standard input is not a terminal$instead" ] || fail "without a terminal it printed: $printed"
while IFS='|' read -r what environment why; do
    printed=$(env $environment script -qec "$editor; echo status \$?" /dev/null < /dev/null 2>&1 | tr -d '\r')
    [ "$printed" = "Unable to lock the default pubscreen
$why
status 1" ] || fail "$what: it printed: $printed"
done <<CASES
without TERM|-u TERM|No terminal type is set (TERM)$instead
an unknown TERM|TERM=no-such-terminal|The terminal type 'no-such-terminal' is unknown$type_instead
TERM=dumb|TERM=dumb|The terminal type 'dumb' cannot move the cursor$type_instead
CASES
TERM=xterm script -qec "$editor > $work/piped; echo status \$? >> $work/piped" /dev/null > /dev/null 2>&1
[ "$(cat "$work/piped")" = "Unable to lock the default pubscreen
Standard output is not a terminal$instead
status 1" ] || fail "with its output into a file it printed: $(cat "$work/piped")"

# The command line: --help with status 0, anything else refused with the
# usage and status 64.
"$editor" --help > "$work/out" 2>&1
[ $? = 0 ] || fail "--help fails"
grep -q "^The settings in use:  'ENV:quillmarsh.prefs' (" "$work/out" || fail "--help: $(cat "$work/out")"
"$editor" -reverse > "$work/out" 2>&1
[ $? = 64 ] || fail "an unknown argument is no usage error"
[ "$(head -n 2 "$work/out")" = "quillmarsh-prefs-tui: unknown argument '-reverse'
Usage: quillmarsh-prefs-tui [OPTION...]" ] || fail "an unknown argument: $(cat "$work/out")"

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
expect_modes_back "save"

# A byte above 127 shows as its character and is written back unchanged.
fresh_preferences
printf "logdir 'caf\351'\n" > "$work/env/quillmarsh.prefs"
start_editor
wait_for "Directory >café"
tmux_ send-keys -t qm Escape u
expect_exit "latin-1"
grep -q "^logdir 'caf"$'\351'"'$" "$work/env/quillmarsh.prefs" ||
    fail "the byte 233 came back as $(grep logdir "$work/env/quillmarsh.prefs" | od -c)"

# In a locale without UTF-8, each byte typed is that byte.
fresh_preferences
locale=C start_editor
wait_for "Tab next"
tmux_ send-keys -t qm End
tmux_ send-keys -t qm -H e9 c3 a9 41
tmux_ send-keys -t qm Escape u
expect_exit "bytes in the C locale"
[ "$(saved_line logdir)" = "logdir 'logs"$'\351\303\251'"A'" ] ||
    fail "bytes in the C locale: $(saved_line logdir | od -c)"

# An Escape that no letter follows within its second is the Escape key: a
# letter after it is a letter, and nothing is saved.
fresh_preferences
start_editor
wait_for "Tab next"
tmux_ send-keys -t qm End Escape
sleep 1.5
tmux_ send-keys -t qm s x
wait_for "Directory >logssx"
tmux_ send-keys -t qm Escape u
expect_exit "a lone Escape"
[ "$(saved_line logdir)" = "logdir 'logssx'" ] || fail "a lone Escape: $(saved_line logdir)"

# Ctrl-C as a key, and SIGINT, SIGHUP and SIGTERM from outside: status 0,
# nothing written, the terminal given back.
for way in key INT HUP TERM; do
    fresh_preferences
    cp "$here/values.prefs" "$work/env/quillmarsh.prefs"
    start_editor
    expect_terminal_modes "break by $way" 1
    if [ "$way" = key ]; then
        tmux_ send-keys -t qm C-c
    else
        kill -s "$way" "$(cat "$work/pid")"
    fi
    expect_exit "break by $way"
    cmp -s "$work/env/quillmarsh.prefs" "$here/values.prefs" || fail "$way wrote the file in use"
    [ -e "$work/envarc" ] && fail "$way wrote the permanent file"
    expect_terminal_back "break by $way"
    expect_modes_back "break by $way"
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
expect_modes_back "SIGQUIT"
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

# Every key of the field under a terminal type whose description names none
# of what tmux sends: each is its key, none is typed. Then Use.
fresh_preferences
start_editor vt100
wait_for "Tab next"
tmux_ send-keys -t qm End X Home Y Delete BTab Tab F9 F6 PageUp PageDown S-F6 F2 IC
tmux_ send-keys -t qm Escape u
expect_exit "keys on a vt100"
[ "$(saved_line logdir)" = "logdir 'YogsX'" ] || fail "keys on a vt100: $(saved_line logdir)"

# Home and End as PuTTY, the Linux console and rxvt send them, under xterm's
# description; a sequence cut in two by a slow link is still one key.
fresh_preferences
start_editor xterm
wait_for "Tab next"
tmux_ send-keys -t qm -H 1b 5b 31 7e 41 1b 5b 34 7e 42 1b 5b 37 7e 43 1b 5b 38 7e 44
tmux_ send-keys -t qm -H 1b 5b 31
sleep 0.3
tmux_ send-keys -t qm -H 7e 45
tmux_ send-keys -t qm Escape u
expect_exit "PuTTY's Home and End"
[ "$(saved_line logdir)" = "logdir 'ECAlogsBD'" ] || fail "PuTTY's Home and End: $(saved_line logdir)"

# A paste is text for the field: its Tabs are spaces, its line end ends it,
# and no button is pressed (no fifth index file, the focus still there).
fresh_preferences
start_editor
wait_for "Tab next"
tmux_ set-buffer "x$(printf '\t\t\t') "
tmux_ paste-buffer -p -t qm
tmux_ set-buffer "Y$(printf '\t')Z
W "
tmux_ paste-buffer -p -t qm
tmux_ send-keys -t qm Q
wait_for "logsx    Y ZQ"
tmux_ send-keys -t qm Escape u
expect_exit "paste"
[ "$(saved_line logdir)" = "logdir 'logsx    Y ZQ'" ] || fail "paste: $(saved_line logdir)"
[ "$(grep -c '^indexfile ' "$work/env/quillmarsh.prefs")" = 4 ] || fail "paste pressed a button"

# The cursor stands on the focused button's label, where a screen reader
# looks for it.
fresh_preferences
start_editor
wait_for "Tab next"
tmux_ send-keys -t qm BTab
for label in Cancel Use Save; do
    tmux_ send-keys -t qm BTab
    sleep 0.2
    at=$(tmux_ display -p -t qm '#{cursor_flag} #{cursor_x} #{cursor_y}')
    read -r shown x y <<< "$at"
    line=$(screen | sed -n "$((y + 1))p")
    under=$(LC_ALL=C.UTF-8 bash -c 'printf %s "${1:$2:$3}"' _ "$line" "$x" "${#label}")
    [ "$shown" = 1 ] && [ "$under" = "$label" ] || fail "the cursor at $at, not on $label: $line"
done
# On every page and in a property window, wherever Tab goes, the cursor
# shows; on a button, on its label's first letter.
expect_cursor_on_focus() {
    local at shown x y line
    at=$(tmux_ display -p -t qm '#{cursor_flag} #{cursor_x} #{cursor_y}')
    read -r shown x y <<< "$at"
    line=$(screen | sed -n "$((y + 1))p")
    before=$(LC_ALL=C.UTF-8 bash -c 'printf %s "${1:$2-2:3}"' _ "$line" "$x")
    [ "$shown" = 1 ] || fail "$1: the cursor hidden at $at"
    case $before in
    "< "*) [[ ${before:2} =~ [[:alpha:]] ]] || fail "$1: the cursor at $at, off the label: $line" ;;
    esac
}
for page in "Basic Settings" Servers Users "Mime Types" DynDNS; do
    wait_for "[ $page ]"
    for _ in $(seq 12); do
        tmux_ send-keys -t qm Tab
        sleep 0.05
        expect_cursor_on_focus "$page"
    done
    tmux_ send-keys -t qm F8
done
tmux_ send-keys -t qm C-c
expect_exit "cursor on the pages"
fresh_preferences
start_editor
tmux_ send-keys -t qm F8
wait_for "[ Servers ]"
tmux_ send-keys -t qm Tab Tab Enter
wait_for "New Server"
tmux_ send-keys -t qm Tab Enter
wait_for "Properties for 'New Server'"
for _ in $(seq 10); do
    tmux_ send-keys -t qm Tab
    sleep 0.05
    expect_cursor_on_focus "server properties"
done
tmux_ send-keys -t qm C-c
expect_exit "cursor"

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
