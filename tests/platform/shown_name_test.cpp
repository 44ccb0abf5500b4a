// File names as messages show them: control bytes escaped, everything else
// as it is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/shown_name.h"

namespace {

struct ShownCase {
    const char* name;
    const char* shown;
};

// Newline, tab and return become letter escapes, other control bytes \x and two hex digits. The
// bytes c2 80 and c2 9b are control characters in UTF-8, so both bytes are escaped; c2 a0, a
// no-break space, lies just past that range and stays. One literal is split before "2J" because
// the compiler would read the 2 as a third hex digit.
const ShownCase shown_cases[] = {
    {"quillmarsh.prefs", "quillmarsh.prefs"},
    {"hosts/web 01/quillmarsh.prefs", "hosts/web 01/quillmarsh.prefs"},
    {"back\\slash and 'quote'", "back\\slash and 'quote'"},
    {"caf\xc3\xa9 \xc5\x9b \xe2\x82\xac", "caf\xc3\xa9 \xc5\x9b \xe2\x82\xac"},  // UTF-8 stays
    {"latin-1 \xe9\x9b", "latin-1 \xe9\x9b"},                                    // so do lone bytes
    {"two\nlines", "two\\nlines"},
    {"tab\there\rreturn", "tab\\there\\rreturn"},
    {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
    {"bell\a delete\x7f", "bell\\x07 delete\\x7f"},
    {"\x01\x1f", "\\x01\\x1f"},
    {"c1 \xc2\x9b"
     "2J \xc2\x80 \xc2\xa0",
     "c1 \\xc2\\x9b2J \\xc2\\x80 \xc2\xa0"},
    {"ends in \xc2", "ends in \xc2"},
    {"", ""},
};

TEST(ShownName, EscapesControlBytesAndKeepsEveryOtherByte) {
    for (const ShownCase& c : shown_cases) {
        EXPECT_EQ(dos::shown_name(c.name), c.shown) << c.name;
    }
}

TEST(ShownName, QuotedNamesShowBothTheNameAndItsHostPathEscaped) {
    // The newline sits in the folder and the escape byte in the name, so both halves of the host
    // path need escaping.
    setenv("QUILLMARSH_ENV", "/srv/a\nb", 1);
    EXPECT_EQ(dos::quoted_name("ENV:x\x1b"), "'ENV:x\\x1b' (/srv/a\\nb/x\\x1b)");
    EXPECT_EQ(dos::quoted_name("plain/name"), "'plain/name'");
    unsetenv("QUILLMARSH_ENV");
}

}  // namespace
