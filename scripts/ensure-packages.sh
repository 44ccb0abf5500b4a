# Installs the Debian packages named as arguments that are not installed yet.
# Sourced by ./run and ./test.

# Prints those of the packages named as arguments that are not installed.
missing_packages() {
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            echo "$package"
        fi
    done
}

ensure_packages() {
    local missing
    mapfile -t missing < <(missing_packages "$@")
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    # Another installation under way holds the lock: wait for it rather
    # than fail.
    local wait_for_lock=(-o DPkg::Lock::Timeout=600)
    echo "Installing ${missing[*]}"
    $sudo apt-get "${wait_for_lock[@]}" update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get "${wait_for_lock[@]}" install -y -qq "${missing[@]}"
}

# What building each program needs: the file checker, the terminal editor
# and the desktop editor.
CHECKER_PACKAGES=(cmake ninja-build g++ pkg-config)
TERMINAL_PACKAGES=(libncurses-dev)
DESKTOP_PACKAGES=(qt6-base-dev libxcb1-dev libfontconfig-dev)
BUILD_PACKAGES=("${CHECKER_PACKAGES[@]}" "${TERMINAL_PACKAGES[@]}" "${DESKTOP_PACKAGES[@]}")

# Whether ./run builds the desktop editor: as QM_GUI says (ON or OFF),
# else where there is a display to show it or Qt is installed already. A
# machine with neither gets the terminal editor and the checker, no Qt.
desktop_wanted() {
    case ${QM_GUI:-} in
    ON | on | 1) return 0 ;;
    OFF | off | 0) return 1 ;;
    esac
    [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || [ -z "$(missing_packages "${DESKTOP_PACKAGES[@]}")" ]
}
