#!/usr/bin/env bash
# The picture of the terminal editor in the README: the editor in tmux (80 by
# 24) on the sample preferences of the end-to-end tests, the Servers page with
# a server's properties open, captured as text and drawn with ImageMagick.
# Argument: the terminal editor (default build/src/quillmarsh-prefs-tui).
set -euo pipefail
cd "$(dirname "$0")/.."
editor=$(realpath "${1:-build/src/quillmarsh-prefs-tui}")
work=$(mktemp -d)
socket="qm-shot-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/env"
cp tests/e2e/values.prefs "$work/env/quillmarsh.prefs"
tmux -L "$socket" -f /dev/null new-session -d -s shot -x 80 -y 24 \
    "QUILLMARSH_ENV='$work/env' QUILLMARSH_ENVARC='$work/envarc' exec '$editor'"
wait_for() {
    until tmux -L "$socket" capture-pane -p -t shot | grep -qF -- "$1"; do :; done
}
wait_for "QuillMarsh Preferences"
tmux -L "$socket" send-keys -t shot F8 Tab Down Tab Tab Enter
wait_for "Properties for"
tmux -L "$socket" capture-pane -p -t shot > "$work/screen.txt"
convert -size 820x480 xc:'#1e1e1e' -fill '#e0e0e0' \
    -font /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf -pointsize 16 \
    -annotate +12+22 "$(cat "$work/screen.txt")" docs/screenshots/terminal.png
echo "docs/screenshots/terminal.png"
