# Sourced by the tests that need a display of their own: start_xvfb starts
# Xvfb (1280 by 1024) on a display number that it picks itself, its log in
# "$work/xvfb.log", waits until it takes clients and sets DISPLAY; the server
# is stopped and "$work" removed when the test ends. Needs $work.
start_xvfb() {
    exec 3> "$work/display"
    Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 > "$work/xvfb.log" 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2> /dev/null; rm -rf "$work"' EXIT
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    export DISPLAY=":$(head -n 1 "$work/display")"
}
