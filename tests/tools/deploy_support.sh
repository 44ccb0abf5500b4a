# Sourced by the deploy tests after test_support.sh: whom the deployed file
# goes to (another user when run as root, oneself otherwise), the home it
# lands in, and what the file and its folders are left as.
if [ "$(id -u)" = 0 ]; then
    owner=nobody
    group=$(id -gn nobody)
else
    owner=$(id -un)
    group=$(id -gn)
fi
home="$work/srv/$owner"
mkdir -p "$home"
dest="$home/.config/quillmarsh/env/quillmarsh.prefs"

# The owner, group and mode of each of the file and its folders.
kept() {
    stat -c '%U:%G %a' "$home/.config" "$home/.config/quillmarsh" "$home/.config/quillmarsh/env" \
        "$dest" 2> /dev/null | tr '\n' ' '
}
