#!/bin/sh
# Builds the Debian packages from a Release build (in build-package/ unless a
# build directory is given) and checks each: its changelog names its version,
# and lintian finds no tag at all, of any level, but the one that the
# editors' own column title "Extention" earns; the checker's package holds
# the page of the file format and the examples; the README's lines that
# build and install the packages work as written.
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build-package}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_TESTS=OFF -DQM_GUI=ON -DQM_TUI=ON -DQM_WEB=ON > /dev/null
cmake --build "$build" --parallel 8
rm -f "$build"/*.deb
if ! (cd "$build" && cpack > cpack.log 2>&1); then
    cat "$build/cpack.log"
    exit 1
fi
changelog=$(sed -n '1s/^quillmarsh-prefs (\([^)]*\)).*/\1/p' packaging/changelog)
failures=0
for name in quillmarsh-prefs quillmarsh-prefs-tui quillmarsh-prefs-cockpit quillmarsh-prefs-check; do
    package=$(ls "$build/${name}_"*.deb)
    version=$(dpkg-deb -f "$package" Version)
    if [ "$version" != "$changelog" ]; then
        echo "FAIL $name is version $version, its changelog's last entry $changelog"
        failures=$((failures + 1))
    fi
    case $name in
    quillmarsh-prefs-check) expected="" ;;
    quillmarsh-prefs-cockpit) expected="I: $name: spelling-error-in-binary Extention Extension [usr/bin/quillmarsh-prefs-web]" ;;
    *) expected="I: $name: spelling-error-in-binary Extention Extension [usr/bin/$name]" ;;
    esac
    found=$(lintian --pedantic --display-info --display-experimental --no-tag-display-limit "$package" 2> /dev/null)
    if [ "$found" != "$expected" ]; then
        echo "FAIL lintian on $package:"
        printf '%s\n' "$found" | grep -v -x -F "$expected" || true
        failures=$((failures + 1))
    fi
done
# The terminal editor needs no Qt and no X.
if dpkg-deb -f "$build"/quillmarsh-prefs-tui_*.deb Depends | grep -E -i 'qt|libx' > /dev/null; then
    echo "FAIL the terminal editor's package depends on Qt or X:"
    dpkg-deb -f "$build"/quillmarsh-prefs-tui_*.deb Depends
    failures=$((failures + 1))
fi
# The web console's package needs no Qt, no X and no terminal library, and
# the console's bridge.
depends=$(dpkg-deb -f "$build"/quillmarsh-prefs-cockpit_*.deb Depends)
if printf '%s\n' "$depends" | grep -E -i 'qt|libx|ncurses' > /dev/null ||
    ! printf '%s\n' "$depends" | grep -q 'cockpit-bridge'; then
    echo "FAIL the web console's package depends on: $depends"
    failures=$((failures + 1))
fi
# The checker's package holds the page of the file format and the examples,
# as they stand in the sources.
unpacked="$build/unpacked-checker"
rm -rf "$unpacked"
dpkg-deb -x "$build"/quillmarsh-prefs-check_*.deb "$unpacked"
examples="$unpacked/usr/share/doc/quillmarsh-prefs-check/examples"
while read -r packaged source; do
    if ! cmp -s "$examples/$packaged" "$source"; then
        echo "FAIL the checker's package does not hold $source as examples/$packaged"
        failures=$((failures + 1))
    fi
done << 'EOF'
quillmarsh.prefs docs/examples/quillmarsh.prefs
pre-commit-config.yaml docs/examples/pre-commit-config.yaml
pre-commit-hooks.yaml .pre-commit-hooks.yaml
deploy-prefs.yml docs/ansible/deploy-prefs.yml
puppet/quillmarsh/manifests/prefs.pp docs/puppet/quillmarsh/manifests/prefs.pp
EOF
if ! gzip -dc "$unpacked/usr/share/man/man5/quillmarsh.prefs.5.gz" | cmp -s - man/quillmarsh.prefs.5; then
    echo "FAIL the checker's package does not hold quillmarsh.prefs(5)"
    failures=$((failures + 1))
fi
# The README's apt lines install these packages, and its quick start's
# lines, as written but in a folder of this build, build the terminal
# editor's packages from the packages it names; apt only simulates here.
. tests/support/readme_blocks.sh
as_here() {
    sed -e "s#sudo apt install#apt-get --simulate -qq install#" -e "s#-B build #-B $2 #" \
        -e "s#--build build#--build $2#" -e "s#cd build #cd $2 #" -e "s#\./build/#$2/#g" "$1"
}
readme_blocks README.md "sudo apt install ./build/" > "$build/readme-apt"
readme_block README.md "sudo apt install cmake" > "$build/readme-quick-start"
for lines in readme-apt readme-quick-start; do
    if [ ! -s "$build/$lines" ]; then
        echo "FAIL no $lines in the README"
        failures=$((failures + 1))
    fi
done
if ! as_here "$build/readme-apt" "$(cd "$build" && pwd)" | bash -e > "$build/readme-apt.log" 2>&1; then
    echo "FAIL the README's apt lines do not install the packages:"
    cat "$build/readme-apt.log"
    failures=$((failures + 1))
fi
rm -rf "$build/quick-start"
if ! as_here "$build/readme-quick-start" "$(cd "$build" && pwd)/quick-start" |
    CMAKE_BUILD_PARALLEL_LEVEL=8 bash -e > "$build/readme-quick-start.log" 2>&1; then
    echo "FAIL the quick start's lines do not build and install the packages:"
    tail -n 20 "$build/readme-quick-start.log"
    failures=$((failures + 1))
fi
if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "Debian packages: lintian clean but for the column title \"Extention\""
