#!/bin/sh
# The man pages as a reader finds them: each renders without a warning,
# has its EXAMPLES, FILES and BUGS with the address for reports, and names
# every other page under SEE ALSO; a program's page has its EXIT STATUS.
# The page of the file format tells every keyword that the reader knows,
# and its example, like the commented example file, is read by the checker
# with --strict without a message. The checker's options in its page are
# those of its --help. Arguments: the checker, the folder of the pages, the
# commented example file, the reader's dictionary of keywords.
set -u
check=$1
man_pages=$2
example=$3
dictionary=$4
. "$(dirname "$0")/../support/test_support.sh"
command -v man > /dev/null || { echo "no man"; exit 77; }

# The text between the line `.SH $2` and the next section of the page $1,
# with its hyphens plain.
section() {
    sed -n "/^\.SH $2\$/,\$p" "$1" | sed -e '1d' -e '/^\.SH /,$d' -e 's/\\-/-/g'
}

# The first example of the page $1 between .nf and .fi, as plain text.
first_example() {
    section "$1" EXAMPLES | sed -n '/^\.nf$/,/^\.fi$/p' | sed '1d;/^\.fi$/,$d' |
        sed -e "s/\\\\(aq/'/g" -e 's/\\e/\\/g'
}

pages=$(cd "$man_pages" && ls)
for page in $pages; do
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man_pages/$page" 2> "$work/warnings" > /dev/null ||
        fail "$page does not render"
    [ -s "$work/warnings" ] && fail "$page renders with warnings: $(cat "$work/warnings")"
    for name in EXAMPLES FILES BUGS "SEE ALSO"; do
        grep -q "^\.SH $name\$" "$man_pages/$page" || fail "$page has no $name"
    done
    case $page in *.1) grep -q '^\.SH EXIT STATUS$' "$man_pages/$page" || fail "$page has no EXIT STATUS" ;; esac
    section "$man_pages/$page" BUGS | grep -q '<prefs@quillmarsh.org>' ||
        fail "$page does not say where to report problems"
    for other in $pages; do
        [ "$other" = "$page" ] && continue
        reference=".BR ${other%.*} (${other##*.})"
        section "$man_pages/$page" "SEE ALSO" | grep -q -F "$reference" ||
            fail "$page does not name ${other%.*}(${other##*.}) under SEE ALSO"
    done
done

format="$man_pages/quillmarsh.prefs.5"
for keyword in $(sed -n 's/^"\([a-z_]*\)"$/\1/p' "$dictionary"); do
    grep -q "^\.BI \"$keyword[ \"]" "$format" || fail "quillmarsh.prefs(5) does not tell $keyword"
    grep -q "^$keyword " "$example" || fail "the example file does not show $keyword"
done
first_example "$format" > "$work/format-example.prefs"
grep -q '^server ' "$work/format-example.prefs" || fail "no example in quillmarsh.prefs(5)"
for file in "$work/format-example.prefs" "$example"; do
    "$check" --strict "$file" > "$work/messages" 2>&1 ||
        fail "$file is rejected: $(cat "$work/messages")"
done

# The checker's options: those its page lists and those its --help names.
sed -n 's/^\.BI\{0,1\} \\-\\-\([a-z][a-z]*\).*/--\1/p' "$man_pages/quillmarsh-prefs-check.1" | sort -u > "$work/page-options"
"$check" --help | sed -n 's/^  \(--[a-z]*\).*/\1/p' | sort -u > "$work/help-options"
[ -s "$work/page-options" ] || fail "no options in quillmarsh-prefs-check(1)"
cmp -s "$work/page-options" "$work/help-options" ||
    fail "the page's options and --help's differ: $(diff "$work/page-options" "$work/help-options" | tr '\n' ' ')"

finish "man pages"
