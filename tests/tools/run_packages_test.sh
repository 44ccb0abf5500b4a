#!/usr/bin/env bash
# What ./run and ./test install, with dpkg-query and apt-get stood in for:
# only the packages that are missing, waiting for the lock of another
# installation; and ./run builds the desktop editor, and so installs Qt,
# only as QM_GUI says, or where there is a display or Qt already.
# Argument: the script of the packages.
set -u
packages_script=$1
. "$(dirname "$0")/../support/test_support.sh"

# dpkg-query that knows the packages of $INSTALLED as installed, and
# apt-get that writes its arguments to $work/apt.
mkdir "$work/bin"
cat > "$work/bin/dpkg-query" << 'STUB'
#!/bin/sh
for package in $INSTALLED; do
    [ "$package" = "$3" ] && { echo "install ok installed"; exit 0; }
done
exit 1
STUB
cat > "$work/bin/apt-get" << 'STUB'
#!/bin/sh
echo "$*" >> "$APT_LOG"
STUB
cat > "$work/bin/sudo" << 'STUB'
#!/bin/sh
exec "$@"
STUB
chmod +x "$work/bin/"*
export PATH="$work/bin:$PATH" APT_LOG="$work/apt"
# shellcheck source=/dev/null
source "$packages_script"

INSTALLED="cmake g++" ensure_packages cmake ninja-build g++ > /dev/null
grep -qx -- "-o DPkg::Lock::Timeout=600 update -qq" "$work/apt" ||
    fail "the package lists are not updated waiting for the lock: $(cat "$work/apt")"
grep -qx -- "-o DPkg::Lock::Timeout=600 install -y -qq ninja-build" "$work/apt" ||
    fail "the missing package is not installed alone, waiting for the lock: $(cat "$work/apt")"
: > "$work/apt"
INSTALLED="cmake g++" ensure_packages cmake g++ > /dev/null
[ -s "$work/apt" ] && fail "apt-get runs with nothing missing: $(cat "$work/apt")"

qt="${DESKTOP_PACKAGES[*]}"
# QM_GUI, DISPLAY, WAYLAND_DISPLAY, what is installed ("desktop": what the
# desktop editor needs), whether the desktop editor is built.
while IFS='|' read -r gui display wayland installed wanted; do
    if QM_GUI=$gui DISPLAY=$display WAYLAND_DISPLAY=$wayland INSTALLED=${installed/desktop/$qt} desktop_wanted; then
        got=yes
    else
        got=no
    fi
    [ "$got" = "$wanted" ] ||
        fail "QM_GUI='$gui' DISPLAY='$display' WAYLAND_DISPLAY='$wayland' installed '$installed': $got, not $wanted"
done << 'TABLE'
|||cmake|no
|:0||cmake|yes
||wayland-0|cmake|yes
|||desktop|yes
|||qt6-base-dev|no
OFF|:0||desktop|no
ON|||cmake|yes
on|||cmake|yes
off|:0||cmake|no
TABLE

finish "packages of ./run and ./test"
