# Sourced by the tests that run the README's commands as written.

# Prints the code blocks of the README $1 whose first line starts with $2
# (a fixed text, after the block's indent) and that hold the text $3, if
# given, each up to the blank line that ends it, without the indent; with
# $4 "first", only the first of them. A block starts after a blank line.
# Prints nothing when there is no such block.
readme_blocks() {
    awk -v first="$2" -v holds="${3:-}" -v only_first="${4:-}" '
        function flush() {
            if (inside && index(block, holds) > 0) { printf "%s", block; found = 1 }
            inside = 0; block = ""
        }
        found && only_first == "first" { exit }
        /^[ \t]*$/ { flush(); after_blank = 1; next }
        inside { block = block substr($0, indent + 1) "\n"; next }
        after_blank && match($0, /^ +/) && substr($0, RLENGTH + 1, length(first)) == first {
            inside = 1; indent = RLENGTH; block = substr($0, indent + 1) "\n"
        }
        { after_blank = 0 }
        END { flush() }
    ' "$1"
}

# The first of those blocks.
readme_block() {
    readme_blocks "$1" "$2" "${3:-}" first
}
