# Sourced by the shell tests: a work folder that goes at the end, and
# failures counted and reported.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

# Ends the test; $1 names what was tested.
finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures failed"
        exit 1
    fi
    echo "$1: all passed"
}
