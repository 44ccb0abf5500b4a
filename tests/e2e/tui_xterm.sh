#!/usr/bin/env bash
# The terminal editor in a real XTerm under Xvfb, as Debian ships it (Meta
# sets the eighth bit, no Escape before it), with the keys of the X
# keyboard typed through xdotool: the keypad's Home, Delete and End edit
# the field, Alt+S saves. Exits 77 (skipped) where XTerm is absent.
# Arguments: the terminal editor.
set -u
editor=$1
command -v xterm > /dev/null || {
    echo "no xterm: skipped"
    exit 77
}
work=$(mktemp -d)
failures=0

fail() {
    echo "FAIL $1"
    failures=$((failures + 1))
}

. "$(dirname "$0")/../support/xvfb.sh"
start_xvfb

# Waits until what the editor drew holds $1 (20 s at most).
wait_for_drawn() {
    local deadline=$((SECONDS + 20))
    until LC_ALL=C grep -qaF -- "$1" "$work/drawn" 2> /dev/null; do
        if [ $SECONDS -ge $deadline ]; then
            fail "the editor never drew '$1'"
            return 1
        fi
        sleep 0.05
    done
}

mkdir -p "$work/env"
export QUILLMARSH_ENV="$work/env" QUILLMARSH_ENVARC="$work/envarc"
# script keeps what the editor draws, to see when it is ready; it passes
# the keys on untouched.
LC_ALL=C.UTF-8 xterm -T qm-xterm -geometry 80x24 \
    -xrm 'XTerm*eightBitInput: true' -xrm 'XTerm*metaSendsEscape: false' \
    -e script -qfec "'$editor'; echo \$? > '$work/status'" "$work/drawn" 2> "$work/xterm.log" &
terminal=$!
window=$(timeout 30 xdotool search --sync --name '^qm-xterm$' | head -n 1)
[ -n "$window" ] || fail "the XTerm did not show"
wait_for_drawn "Tab next"
xdotool windowfocus --sync "$window"
# The focus is in Directory ("logs").
xdotool key KP_Home Y KP_Delete KP_End X
xdotool key alt+s
for _ in $(seq 200); do
    [ -s "$work/status" ] && break
    sleep 0.05
done
if [ -s "$work/status" ]; then
    [ "$(cat "$work/status")" = 0 ] || fail "the editor ended with status $(cat "$work/status")"
    for file in "$work/env/quillmarsh.prefs" "$work/envarc/quillmarsh.prefs"; do
        line=$(grep -a '^logdir ' "$file" 2> /dev/null)
        [ "$line" = "logdir 'YogsX'" ] || fail "the saved $file has: ${line:-no logdir}"
    done
else
    fail "Alt+S did not save and end the editor"
    kill "$terminal" 2> /dev/null
fi
wait "$terminal" 2> /dev/null

[ "$failures" -eq 0 ] || exit 1
echo "terminal editor in XTerm: all passed"
