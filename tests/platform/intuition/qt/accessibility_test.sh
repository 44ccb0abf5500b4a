#!/usr/bin/env bash
# The desktop editor as a screen reader reads it: the editor under Xvfb on a
# session bus of its own with the accessibility bus started, and the AT-SPI
# tree checked by accessibility_tree.py. Arguments: the editor, this folder.
# Ends with 77 (skipped) where the tools it needs are missing.
set -u
editor=$1
here=$2
launcher=/usr/libexec/at-spi-bus-launcher
for tool in Xvfb xdotool dbus-run-session "$launcher"; do
    command -v "$tool" > /dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
/usr/bin/python3 -c "import pyatspi" 2> /dev/null || { echo "skipped: pyatspi is missing"; exit 77; }

if [ "${1:-}" != "--inside" ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    . "$(dirname "$0")/../../../support/xvfb.sh"
    start_xvfb
    export WORK="$work"
    dbus-run-session -- "$0" --inside "$editor" "$here" 2> "$work/bus.log"
    exit $?
fi

# Inside the session bus.
editor=$2
here=$3
"$launcher" --launch-immediately > /dev/null 2>&1 &
launcher_pid=$!
mkdir -p "$WORK/env"
printf "indexfile 'start.html'\nserver 'web' 80\n" > "$WORK/env/quillmarsh.prefs"
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QUILLMARSH_ENV="$WORK/env" \
    QUILLMARSH_ENVARC="$WORK/envarc" "$editor" > "$WORK/out" 2> "$WORK/err" &
editor_pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^QuillMarsh Preferences$' | head -n 1)
if [ -z "$window" ]; then
    echo "FAIL the main window did not show"
    status=1
else
    xdotool windowfocus --sync "$window"
    timeout 60 /usr/bin/python3 "$here/accessibility_tree.py"
    status=$?
fi
kill -INT "$editor_pid" 2> /dev/null
wait "$editor_pid"
kill "$launcher_pid" 2> /dev/null
[ "$status" -eq 0 ] && echo "accessibility tree: all passed"
exit "$status"
