#!/usr/bin/env bash
# The real editor under Xvfb, driven with the keyboard through xdotool, as a
# person uses it. Arguments: the editor, the file checker, the close-request
# helper, this folder.
set -u
editor=$1
checker=$2
close_request=$3
here=$4
work=$(mktemp -d)
failures=0

fail() {
    echo "FAIL $1"
    failures=$((failures + 1))
}

# Without a display the editor says so, why, and what to use instead, and
# ends with status 1: the display that is not set, that is not there (as
# DISPLAY or as Qt's -display), or the Wayland display asked for.
instead="; use quillmarsh-prefs-tui in a terminal, or start this editor on a display"
while IFS='|' read -r what command why; do
    printed=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM $command 2> /dev/null)
    status=$?
    [ "$status" -eq 1 ] || fail "$what: exit status $status"
    [ "$printed" = "Unable to lock the default pubscreen
$why$instead" ] || fail "$what: it printed: $printed"
done <<CASES
no display|$editor|No display is set (DISPLAY)
an absent display|env DISPLAY=:987 $editor|The display ':987' cannot be opened
an absent -display|$editor -display :986|The display ':986' cannot be opened
an absent Wayland display|env WAYLAND_DISPLAY=gone $editor -platform wayland|The Wayland display 'gone' cannot be opened
CASES

# The command line: --help on standard output with status 0, Qt's options
# taken, anything else refused with the usage on standard error.
while IFS='|' read -r arguments status first; do
    # shellcheck disable=SC2086
    "$editor" $arguments > "$work/out" 2> "$work/err" < /dev/null
    got=$?
    [ "$got" = "$status" ] || fail "$arguments: exit status $got"
    stream="$work/err"
    [ "$status" = 64 ] || stream="$work/out"
    [ "$(head -n 1 "$stream")" = "$first" ] || fail "$arguments: it printed $(cat "$stream")"
    grep -q "^Usage: quillmarsh-prefs \[OPTION...\]$" "$stream" || fail "$arguments: no usage"
    grep -q "^-style STYLE" "$stream" || fail "$arguments: the usage names no Qt option"
done <<CASES
--help|0|Usage: quillmarsh-prefs [OPTION...]
--bogus|64|quillmarsh-prefs: unknown argument '--bogus'
-reverse file.prefs|64|quillmarsh-prefs: unknown argument 'file.prefs'
-style|64|quillmarsh-prefs: -style takes a value
CASES
"$editor" --help | grep -q "^The settings in use:  'ENV:quillmarsh.prefs' (" || fail "--help names no files"

. "$(dirname "$0")/../support/xvfb.sh"
start_xvfb

# Starts the editor on the preferences in $work/env and $work/envarc and
# gives its main window the keyboard.
start_editor() {
    QUILLMARSH_ENV="$work/env" QUILLMARSH_ENVARC="$work/envarc" "$editor" > "$work/out" 2> "$work/err" &
    pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --name '^QuillMarsh Preferences$' | head -n 1)
    [ -n "$window" ] || fail "the main window did not show"
    xdotool windowfocus --sync "$window"
}

# Waits for the editor to end and checks that it ended with status 0; an
# editor that does not end within 30 seconds is killed and fails.
expect_exit() {
    local status
    if ! timeout 30 tail --pid="$pid" -f /dev/null; then
        kill -KILL "$pid" 2> /dev/null
        fail "$1: the editor did not end"
    fi
    wait "$pid"
    status=$?
    [ "$status" -eq 0 ] || fail "$1: exit status $status"
}

# Gives the keyboard to the window whose title is $1.
focus_window() {
    local found
    found=$(timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -n 1)
    [ -n "$found" ] || fail "window '$1' did not show"
    xdotool windowfocus --sync "$found"
}

# Waits until no window named $1 shows, for at most 10 seconds.
wait_gone() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "$1" > /dev/null || return 0
        sleep 0.1
    done
    fail "window '$1' did not go"
}

# Closes the box of the lines not read that shows over the main window
# with Escape, and gives the main window the keyboard again.
close_not_read_box() {
    focus_window '^Not Read - QuillMarsh Preferences$'
    xdotool key Escape
    wait_gone '^Not Read - QuillMarsh Preferences$'
    focus_window '^QuillMarsh Preferences$'
}

fresh_preferences() {
    rm -rf "$work/env" "$work/envarc"
    mkdir -p "$work/env"
}

# A start without a file shows the defaults: Use writes them.
fresh_preferences
start_editor
xdotool key alt+u
expect_exit "defaults"
cmp -s "$work/env/quillmarsh.prefs" "$here/defaults.expected" || {
    fail "a start without a file shows the defaults"
    diff "$here/defaults.expected" "$work/env/quillmarsh.prefs"
}
[ -e "$work/envarc/quillmarsh.prefs" ] && fail "Use wrote the permanent file"

# The first drawing of the main window loads no image-format plugin and
# starts none of Qt's drawing threads: its frames are drawn without them.
fresh_preferences
start_editor
sleep 1
grep -qs '/imageformats/' "/proc/$pid/maps" && fail "the first drawing loaded image-format plugins"
grep -qs 'Thread (pooled)' /proc/"$pid"/task/*/comm && fail "the first drawing started drawing threads"
kill -INT "$pid"
expect_exit "first drawing"

# A start with a file shows its values: Use writes them back as read.
fresh_preferences
cp "$here/values.prefs" "$work/env/quillmarsh.prefs"
"$checker" --rewrite "$work/expected" "$here/values.prefs" > /dev/null
start_editor
xdotool key alt+u
expect_exit "values"
cmp -s "$work/env/quillmarsh.prefs" "$work/expected" || {
    fail "a start with a file shows its values"
    diff "$work/expected" "$work/env/quillmarsh.prefs"
}

# A Save without an edit after a deploy (a rewrite by the checker, which
# replaces the file, or a cp, which changes it): the editor asks, and writes
# nothing until the answer; Go Back (Escape) keeps the deployed file and the
# editor open, Write Over writes.
printf "logdir 'deployed'\n" > "$work/deployed.prefs"
for deploy in rewrite cp; do
    fresh_preferences
    cp "$here/values.prefs" "$work/env/quillmarsh.prefs"
    start_editor
    case $deploy in
        rewrite) "$checker" --rewrite "$work/env/quillmarsh.prefs" "$work/deployed.prefs" ;;
        cp) cp "$work/deployed.prefs" "$work/env/quillmarsh.prefs" ;;
    esac
    deployed=$(cat "$work/env/quillmarsh.prefs")
    xdotool key alt+s
    focus_window '^Changed - QuillMarsh Preferences$'
    xdotool key Escape
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name '^Changed - QuillMarsh Preferences$' > /dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2> /dev/null || fail "$deploy: Go Back ended the editor"
    [ "$(cat "$work/env/quillmarsh.prefs")" = "$deployed" ] || fail "$deploy: Go Back wrote the file"
    [ -e "$work/envarc" ] && fail "$deploy: Go Back wrote the permanent file"
    focus_window '^QuillMarsh Preferences$'
    xdotool key alt+s
    focus_window '^Changed - QuillMarsh Preferences$'
    xdotool key alt+w
    expect_exit "$deploy, then Write Over"
    grep -qF "logdir 'deployed'" "$work/env/quillmarsh.prefs" && fail "$deploy: Write Over kept the deployed file"
    cmp -s "$work/env/quillmarsh.prefs" "$work/envarc/quillmarsh.prefs" || fail "$deploy: Write Over wrote two different files"
done

# A break (SIGINT, or SIGHUP and SIGTERM, which the editor takes as one)
# ends the editor in order and writes nothing.
for signal in INT HUP TERM; do
    fresh_preferences
    cp "$here/values.prefs" "$work/env/quillmarsh.prefs"
    start_editor
    kill -"$signal" "$pid"
    expect_exit "SIG$signal"
    cmp -s "$work/env/quillmarsh.prefs" "$here/values.prefs" || fail "SIG$signal wrote the file in use"
    [ -e "$work/envarc" ] && fail "SIG$signal wrote the permanent file"
    [ -s "$work/out" ] && fail "SIG$signal printed: $(cat "$work/out")"
done

# Add a server, open its properties, rename it and save, by keyboard alone.
fresh_preferences
start_editor
xdotool key ctrl+Tab            # from the first field to the "Servers" tab
xdotool key Tab space           # "New", behind the server list
xdotool key Tab space           # "Properties"
focus_window "^Properties for 'New Server'$"
xdotool key ctrl+a              # the first field, "Name"
xdotool type --delay 20 "Renamed (web)"
xdotool key alt+o
focus_window '^QuillMarsh Preferences$'
xdotool key alt+s
expect_exit "rename"
for file in "$work/env/quillmarsh.prefs" "$work/envarc/quillmarsh.prefs"; do
    grep -q "^server 'Renamed web' 80$" "$file" 2> /dev/null || fail "the renamed server in $file"
    grep -q "^vhost '#?' -128$" "$file" 2> /dev/null || fail "the new server's host in $file"
    grep -q "^path '/' 'htdocs' 0 0 0 5$" "$file" 2> /dev/null || fail "the new server's path in $file"
done

# A setting changed on each of the five pages with the keyboard alone, then Save.
fresh_preferences
start_editor
xdotool key ctrl+a                       # "Directory", the first field
xdotool type --delay 20 "keyboard-logs"
xdotool key ctrl+Tab Tab space           # "Servers": "New"
xdotool key ctrl+Tab Tab space           # "Users": "New"
xdotool key ctrl+Tab Tab space           # "Mime Types": "New"
xdotool key Tab Tab                      # "Delete", "Extension"
xdotool type --delay 20 "kbd"
xdotool key Tab                          # "Type"
xdotool type --delay 20 "text/x-kbd"
xdotool key Tab                          # "Default"
xdotool key ctrl+Tab space               # "DynDNS": "Maintain DynDNS account"
xdotool key Tab Tab Tab                  # "Get IP from", "Check every (mins)", "Host"
xdotool type --delay 20 "kbd.example"
xdotool key alt+s
expect_exit "every page"
saved="$work/envarc/quillmarsh.prefs"
for line in "logdir 'keyboard-logs'" "server 'New Server' 80" "user 'New User'" \
    "userpassword 'quartzly'" "mimetype 'kbd' 'text/x-kbd'" "dyndns_active 1" \
    "dyndns_host 'kbd.example'"; do
    grep -qxF "$line" "$saved" 2> /dev/null || fail "every page: no line \"$line\" in $saved"
done
cmp -s "$saved" "$work/env/quillmarsh.prefs" || fail "every page: Save wrote two different files"

# An edit in a field that reports its edits ends before a shortcut's button
# acts: typed into the index file name, then Alt+U.
fresh_preferences
start_editor
xdotool key Tab Tab Down         # from "Directory": "Size limit", the index list: "index.htm"
xdotool key Tab Tab Tab ctrl+a   # "New", "Delete", "Index file name"
xdotool type --delay 20 "start.html"
xdotool key alt+u
expect_exit "index name and Alt+U"
grep -qxF "indexfile 'start.html'" "$work/env/quillmarsh.prefs" 2> /dev/null ||
    fail "index name and Alt+U: the typed name is not in the file"
grep -qxF "indexfile 'index.htm'" "$work/env/quillmarsh.prefs" 2> /dev/null &&
    fail "index name and Alt+U: the old name is still in the file"

# The same with the MIME type's extension and Alt+S.
fresh_preferences
start_editor
xdotool key ctrl+Tab ctrl+Tab ctrl+Tab   # "Mime Types", with the focus in its list
xdotool key Down                         # the list: "html"
xdotool key Tab Tab Tab ctrl+a           # "New", "Delete", "Extension"
xdotool type --delay 20 "xhtml"
xdotool key alt+s
expect_exit "MIME extension and Alt+S"
grep -q "^mimetype 'xhtml' 'text/html" "$work/envarc/quillmarsh.prefs" 2> /dev/null ||
    fail "MIME extension and Alt+S: the typed extension is not in the file"

# A window destroyed from outside, without a word to a window manager, is
# made anew when it opens again; the main window destroyed so ends the
# editor in order, writing nothing.
fresh_preferences
cp "$here/values.prefs" "$work/env/quillmarsh.prefs"
start_editor
xdotool key ctrl+Tab space Tab Tab space   # "Servers": the row "web", past "New" to "Properties"
destroyed=$(timeout 10 xdotool search --sync --onlyvisible --name "^Properties for 'web'$" | head -n 1)
[ -n "$destroyed" ] || fail "destroyed from outside: the Server window did not show"
xdotool windowclose "$destroyed"
focus_window '^QuillMarsh Preferences$'
xdotool key space                          # "Properties" again
again=$(timeout 10 xdotool search --sync --onlyvisible --name "^Properties for 'web'$" | head -n 1)
[ -n "$again" ] || fail "destroyed from outside: the Server window did not open again"
xdotool windowclose "$window"
expect_exit "the main window destroyed from outside"
cmp -s "$work/env/quillmarsh.prefs" "$here/values.prefs" ||
    fail "the main window destroyed from outside: the file in use changed"

# Every way out with the focus in a field that reports: status 0, nothing
# written, and the reader's messages printed at start-up all in the output.
for way in alt+c close-request break; do
    fresh_preferences
    printf "logsize x\nindexfile 'a.htm'\nindexfile 'b.htm'\n" > "$work/env/quillmarsh.prefs"
    start_editor
    close_not_read_box
    xdotool key Tab Tab Down Tab Tab Tab   # "Index file name" of "b.htm"
    case $way in
        alt+c) xdotool key alt+c ;;
        close-request) "$close_request" "$window" ;;
        break) kill -INT "$pid" ;;
    esac
    expect_exit "$way with the focus in a field"
    [ "$(cat "$work/out")" = "Number expected at line 1 of 'ENV:quillmarsh.prefs'" ] ||
        fail "$way with the focus in a field printed: $(cat "$work/out")"
    [ -e "$work/envarc" ] && fail "$way with the focus in a field wrote the permanent file"
done

# Ctrl-C typed in the terminal that the editor runs in, with the focus in a
# field: status 0, nothing written, the start-up messages all in the output.
fresh_preferences
printf "logsize x\nindexfile 'a.htm'\nindexfile 'b.htm'\n" > "$work/env/quillmarsh.prefs"
terminal="$work/terminal"
tmux -S "$terminal" new-session -d -x 100 -y 30 \
    "QUILLMARSH_ENV='$work/env' QUILLMARSH_ENVARC='$work/envarc' '$editor' > '$work/out' 2> '$work/err'; echo \$? > '$work/status'"
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^QuillMarsh Preferences$' | head -n 1)
if [ -n "$window" ]; then
    close_not_read_box
    xdotool key Tab Tab Down Tab Tab Tab   # "Index file name" of "b.htm"
fi
tmux -S "$terminal" send-keys C-c
for _ in $(seq 300); do
    [ -s "$work/status" ] && break
    sleep 0.1
done
[ "$(cat "$work/status" 2> /dev/null)" = 0 ] ||
    fail "Ctrl-C in the terminal: exit status $(cat "$work/status" 2> /dev/null)"
[ "$(cat "$work/out")" = "Number expected at line 1 of 'ENV:quillmarsh.prefs'" ] ||
    fail "Ctrl-C in the terminal printed: $(cat "$work/out")"
[ -e "$work/envarc" ] && fail "Ctrl-C in the terminal wrote the permanent file"
tmux -S "$terminal" kill-server 2> /dev/null

# Under a window manager, which gives a window just opened the keyboard a
# moment after it shows: keys typed while the editor is stopped (a loaded
# machine, a slow link), after the one that opens a window, land in that
# window in their order. The window manager comes last: the runs above have
# none.
openbox --sm-disable > "$work/openbox.log" 2>&1 &
window_manager=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id" && break
    sleep 0.1
done
for trial in 1 2 3; do
    fresh_preferences
    cp "$here/values.prefs" "$work/env/quillmarsh.prefs"
    start_editor
    xdotool key ctrl+Tab space Tab Tab   # "Servers": the row "web", past "New" to "Properties"
    kill -STOP "$pid"
    xdotool key --delay 60 space End x y z Tab 7
    kill -CONT "$pid"
    focus_window "^Properties for 'web'$"
    xdotool key alt+o
    focus_window '^QuillMarsh Preferences$'
    xdotool key alt+s
    expect_exit "keys typed while stopped, trial $trial"
    grep -qxF "server 'webxyz' 7" "$work/envarc/quillmarsh.prefs" 2> /dev/null ||
        fail "keys typed while stopped, trial $trial: $(grep '^server' "$work/envarc/quillmarsh.prefs" 2> /dev/null)"
done
kill "$window_manager" 2> /dev/null
wait "$window_manager" 2> /dev/null

if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "editor end to end: all passed"
