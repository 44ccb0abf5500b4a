// The terminal backend: what it draws on a screen of 80 by 24, the focus
// order, keys, clicks, resizes, and the terminal given back.
#include <optional>
#include <string>
#include <vector>

#include "platform/exec/signals.h"
#include "platform/intuition/listbrowser_node.h"
#include "platform/intuition/terminal/gadgets.h"
#include "platform/intuition/terminal/keys.h"
#include "platform/intuition/terminal/screen.h"
#include "terminal_fixture.h"

using namespace intuition;

namespace {

// Drives the terminal backend by calls and by raw bytes typed into a pseudo-terminal, then checks
// the lines of the screen, the events queued in a window and the bytes written out. Many tests
// open the same form, send keys to it and read the outcome back. Reading the events empties the
// queue, so a second reading shows only what came since. The ids start at 1, which leaves 0 to
// mean "no focus", and their numbers appear in the event strings: "up 1" comes from the name field
// and "up 6" from the OK button.
enum { ID_NAME = 1, ID_PORT, ID_SECRET, ID_ACTIVE, ID_LIST, ID_OK, ID_CANCEL, ID_TABS, ID_OTHER };

// A field, a number, a password, a checkbox, a list and two buttons.
Object* form() {
    return NewLayout({}, {{NewString(ID_NAME, 8, "abc", {.reports = true}), "Name", true},
                          {NewInteger(ID_PORT, 1, 255, 80), "Port", true},
                          {NewString(ID_SECRET, 16, "hush", {.hidden = true}), "Secret", true},
                          {NewCheckBox(ID_ACTIVE, "Active", {.reports = true}), nullptr, true},
                          {NewListBrowser(ID_LIST, {{"Name", 50}, {"Kind", 50}}, true)},
                          {NewLayout({.orientation = LAYOUT_HORIZONTAL,
                                      .frame_label = nullptr,
                                      .even_size = true,
                                      .margins = false},
                                     {{NewButton(ID_OK, "_OK"), nullptr, true},
                                      {NewSpace()},
                                      {NewButton(ID_CANCEL, "_Cancel"), nullptr, true}}),
                           nullptr, true}});
}

// Searches depth first and counts the starting object itself, so it works from a window as well as
// from the root layout. The first object with the id wins; nullptr means there is none.
Object* find(Object* object, int id) {
    if (object->id == id) {
        return object;
    }
    for (Object* child : object->children) {
        if (Object* found = find(child, id)) {
            return found;
        }
    }
    return nullptr;
}

// Returns 0 when nothing has the focus, a number none of the ids uses.
int focused_id(Object* window) {
    Object* gadget = focused_gadget(window);
    return gadget != nullptr ? gadget->id : 0;
}

// Looks at each line by itself, so a text that wraps onto a second line is not found. The
// comparison is by bytes, which also works for the UTF-8 frame characters.
bool shows(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// A list row that carries its own texts. Deriving from ListBrowserNode lets it be linked into an
// exec::List and shown by the list control.
struct Row : ListBrowserNode {
    std::string name;
    std::string kind;

    // The pointer returned belongs to the row's own string, so it holds only while the row lives
    // and that string is unchanged. Column 0 is the name; any other column gives the kind.
    static const char* column_text(const Row& row, int column) {
        return (column == 0 ? row.name : row.kind).c_str();
    }
};

}  // namespace

TEST_F(TerminalTest, DrawsTheFirstWindowOverTheScreenAboveTheKeyLine) {
    Object* window = open_window("Demo", form());
    std::vector<std::string> lines = screen();
    // An assertion that ends the test here, because the lines are indexed up to 23 below.
    ASSERT_EQ(lines.size(), 24u);
    // The ">" before abc marks the focused field; Port and Secret have a blank in that place.
    // "hush" shows as four stars. The empty lines of the list between 6 and 21 are not compared.
    const std::vector<std::pair<int, std::string>> expected = {
        {0, "┌──────────────────────────────────── Demo ─────────────────────────────────[x]┐"},
        {1, "│ Name  >abc                                                                   │"},
        {2, "│ Port   80                                                                    │"},
        {3, "│ Secret ****                                                                  │"},
        {4, "│ [ ] Active                                                                   │"},
        {5, "│  Name                                 Kind                                   │"},
        {6, "│                                                                              │"},
        {21, "│   < OK >                                                          < Cancel > │"},
        {22, "└──────────────────────────────────────────────────────────────────────────────┘"},
        {23, "Tab next  F6 window  F7/F8 page  Alt/Esc+letter button  F10 close  ^C quit"},
    };
    for (const auto& [line, text] : expected) {
        EXPECT_EQ(lines[static_cast<std::size_t>(line)], text) << "line " << line;
    }
    EXPECT_EQ(focused_id(window), ID_NAME);
}

TEST_F(TerminalTest, AWindowOpenedOverAnotherIsCentredAndActive) {
    Object* first = open_window("First", form());
    // Of the 80 columns 24 are left over beside a window 56 wide, so its frame starts at column 12
    // and the first window's frame stays visible on both sides.
    Object* second =
        open_window("Second", NewLayout({}, {{NewButton(ID_OTHER, "_Go"), nullptr, true}}));
    std::vector<std::string> lines = screen();
    // 56 wide (the least a later window is), 3 high, in the middle.
    EXPECT_EQ(lines[10],
              "│           ┌─────────────────────── Second ────────────────────[x]┐           │");
    EXPECT_EQ(lines[11],
              "│           │                        < Go >                        │           │");
    EXPECT_EQ(lines[12],
              "│           └──────────────────────────────────────────────────────┘           │");
    EXPECT_EQ(active_window_object(), second);
    // With two windows open, one step forward from the second wraps round to the first, and one
    // step back returns to the second.
    send_key(Key::NEXT_WINDOW);
    EXPECT_EQ(active_window_object(), first);
    send_key(Key::PREVIOUS_WINDOW);
    EXPECT_EQ(active_window_object(), second);
    // A click on the window under it activates that one.
    send_click(10, 2);
    EXPECT_EQ(active_window_object(), first);
    EXPECT_EQ(focused_id(first), ID_PORT);
    // The active window's title stands out: reversed.
    screen();
    // The screen lines hold text without attributes, so the reversal can only be seen in the bytes
    // sent: "7m" ends the sequence that turns reverse video on, directly before the title. The
    // screen is drawn first so that those bytes have been written.
    EXPECT_TRUE(wrote("7m First ")) << written();
}

TEST_F(TerminalTest, TabAndShiftTabGoInReadingOrderPastDisabledControls) {
    Object* root = form();
    Object* window = open_window("Demo", root);
    // Disabled after the window opened, so the order has to be worked out when Tab is pressed and
    // not once at opening.
    set_disabled(find(root, ID_SECRET), true);
    std::vector<int> forward = {focused_id(window)};
    // Six controls can still take the focus, so the sixth Tab wraps from Cancel to the name field.
    // The space between the buttons is no stop.
    for (int i = 0; i < 6; ++i) {
        send_key(Key::TAB);
        forward.push_back(focused_id(window));
    }
    EXPECT_EQ(forward,
              (std::vector<int>{ID_NAME, ID_PORT, ID_ACTIVE, ID_LIST, ID_OK, ID_CANCEL, ID_NAME}));
    // Backwards it wraps as well, from the first control to the last.
    send_key(Key::BACK_TAB);
    EXPECT_EQ(focused_id(window), ID_CANCEL);
}

TEST_F(TerminalTest, ATabStripShowsItsPagesAndFocusesOnlyTheShownOne) {
    Object* pages = NewPageGroup(
        {NewLayout({}, {{NewString(ID_NAME, 8, "one", {}), "Name", true}}),
         NewLayout({}, {{NewCheckBox(ID_ACTIVE, "Active", {.selected = true}), nullptr, true}})});
    Object* tabs = NewClickTab(ID_TABS, {"First", "Second"}, pages);
    Object* window = open_window("Tabs", NewLayout({}, {{tabs}}));
    std::vector<std::string> lines = screen();
    // rfind with position 0 can match only at the start of the line, so this checks how the line
    // begins and leaves its tail open.
    EXPECT_EQ(lines[1].rfind("│ [ First ]  Second   ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[3].rfind("│ Name>one   ", 0), 0u) << lines[3];
    // The key is sent while the name field has the focus; the field leaves it to the window, which
    // turns the page.
    send_key(Key::NEXT_PAGE);
    EXPECT_EQ(current_tab(tabs), 1);
    lines = screen();
    EXPECT_EQ(lines[1].rfind("│   First  [ Second ]   ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[3].rfind("│ [x] Active   ", 0), 0u) << lines[3];
    EXPECT_FALSE(shows(lines, "Name"));
    // The name field lies on the hidden page: the focus goes to the strip.
    EXPECT_EQ(focused_id(window), ID_TABS);
    // Only two stops are left, the strip and the checkbox of the shown page, so the second Tab is
    // back at the strip. The hidden name field is passed over.
    send_key(Key::TAB);
    EXPECT_EQ(focused_id(window), ID_ACTIVE);
    send_key(Key::TAB);
    EXPECT_EQ(focused_id(window), ID_TABS);
    // On the strip itself the arrow keys turn the pages.
    send_key(Key::LEFT);
    EXPECT_EQ(current_tab(tabs), 0);
}

TEST_F(TerminalTest, AFieldKeepsItsLimitAndTakesNoLineBreak) {
    Object* root = form();
    Object* window = open_window("Demo", root);
    Object* name = find(root, ID_NAME);
    // Starting from "abc", the keys d to g fill the 7 bytes; h and i find no room, the line feed
    // is not taken as text, and Return reports without adding anything.
    for (KeyPress key : std::vector<KeyPress>{'d', 'e', 'f', 'g', 'h', '\n', Key::RETURN, 'i'}) {
        send_key(key);
    }
    // 8 characters with the terminating zero: 7 bytes.
    EXPECT_EQ(text_shown(name), "abcdefg");
    // Replaces the whole text and drops both line breaks, where a paste would stop at the first
    // one.
    type_text(name, "x\ny\rz");
    EXPECT_EQ(text_shown(name), "xyz");
    // From "xyz", Delete at the start removes the x and Backspace at the end removes the z.
    send_key(Key::HOME);
    send_key(Key::DELETE);
    send_key(Key::END);
    send_key(Key::BACKSPACE);
    EXPECT_EQ(text_shown(name), "y");
    // The edits made after the Return have not been ended by another Return or by the focus
    // leaving, so they have queued nothing.
    EXPECT_EQ(events(window), (std::vector<std::string>{"up 1"}));  // the Return
}

TEST_F(TerminalTest, ABytesShowsAsItsLatin1CharacterAndComesBackUnchanged) {
    Object* root = form();
    open_window("Demo", root);
    Object* name = find(root, ID_NAME);
    // One byte in the field, but two bytes of UTF-8 in the screen line compared next.
    set_text(name, "caf\xe9");
    EXPECT_TRUE(shows(screen(), "Name  >café"));
    send_key(0xfc);  // ü, as the terminal gives it
    // The key arrives as a character number and is stored as the single byte of the same number,
    // not as UTF-8.
    EXPECT_EQ(text_shown(name), "caf\xe9\xfc");
    EXPECT_STREQ(text_of(name), "caf\xe9\xfc");
}

// What a field shows is what it holds: a character with no byte in the
// file's character set is left out and said to be, a letter and a
// combining mark become the letter that has it.
TEST_F(TerminalTest, ACharacterWithoutAByteIsLeftOutVisiblyOrComposed) {
    // Each text held is shorter than the field's 7 bytes, so a missing character was left out for
    // want of a byte and not for want of room. In the row with two acutes, the first joins the e
    // to give 0xe9; the second finds no letter to form with that, so it is refused and the 0xe9
    // stays.
    const struct {
        std::vector<KeyPress> keys;
        const char* held;
        bool refused;
    } cases[] = {
        {{'C', 'a', 'f', 0xe9, ' ', 'x', 0x65e5}, "Caf\xe9 x", true},  // 日
        {{'x', 0x20ac}, "x", true},                                    // €
        {{'e', 0x301}, "\xe9", false},                                 // e and its acute
        {{'C', 0x327, 'a', 0x308}, "\xc7\xe4", false},
        {{'x', 0x301}, "x", true},  // no x with an acute
        {{0x301}, "", true},        // a mark with nothing before it
        {{'e', 0x301, 0x301}, "\xe9", true},
        {{'e', 0x301, 'y'}, "\xe9y", false},  // the next key takes the message away
        {{0x85, 0x9b, 'z'}, "z", false},      // C1 controls (Meta with a control) are no text
    };
    for (const auto& c : cases) {
        Object* root = form();
        Object* window = open_window("Demo", root);
        Object* name = find(root, ID_NAME);
        // Clears the "abc" of the form, so that a mark sent first really has nothing before it.
        type_text(name, "");
        for (KeyPress key : c.keys) {
            send_key(key);
        }
        std::string what = std::string("held ") + c.held;
        EXPECT_STREQ(text_of(name), c.held) << what;
        EXPECT_EQ(text_shown(name), c.held) << what;
        // Comparing with the flag checks both ways: the message must be there after a refusal and
        // must be absent otherwise.
        EXPECT_EQ(shows(screen(), "Left out: a character that the file's character set"), c.refused)
            << what;
        WM_CLOSE(window);
    }
}

TEST_F(TerminalTest, APasswordShowsStarsAndKeepsItsBytes) {
    Object* root = form();
    open_window("Demo", root);
    Object* secret = find(root, ID_SECRET);
    type_text(secret, "s3cret");
    std::vector<std::string> lines = screen();
    // Six stars for the six characters typed, with the ">" of the focused field. The plain text
    // must be nowhere on the screen, while text_of still returns it to the program.
    EXPECT_TRUE(shows(lines, "Secret>******"));
    EXPECT_FALSE(shows(lines, "s3cret"));
    EXPECT_STREQ(text_of(secret), "s3cret");
}

TEST_F(TerminalTest, ANumberFieldKeepsItsRange) {
    struct Case {
        std::vector<KeyPress> keys;
        std::int32_t number;
    } cases[] = {
        {{'9', '9', '9', Key::RETURN}, 255},  // three digits, above the top
        {{'0', Key::RETURN}, 1},              // below the bottom
        {{'4', 'x', '2', Key::RETURN}, 42},   // a letter is not taken
        {{'-', '7', Key::RETURN}, 7},         // no sign where none is allowed
        {{Key::RETURN, Key::UP}, 81},
        {{Key::BACKSPACE, Key::BACKSPACE, Key::RETURN}, 80},  // empty keeps the number
    };
    for (const Case& c : cases) {
        Object* root = form();
        Object* window = open_window("Demo", root);
        Object* port = find(root, ID_PORT);
        focus(port);
        // Rows that begin with Return or Backspace work on the 80 the form starts with. The others
        // need an empty field: without this, typing 0 would give 800 and end at 255 instead of 1.
        if (c.keys.front() != Key::RETURN && c.keys.front() != Key::BACKSPACE) {
            type_text(port, "");
        }
        for (KeyPress key : c.keys) {
            send_key(key);
        }
        EXPECT_EQ(number_of(port), c.number) << "after " << c.keys.size() << " keys";
        // The text is checked as well as the number, since Return has to rewrite what was typed:
        // 999 becomes "255", and an emptied field shows "80" again.
        EXPECT_EQ(text_shown(port), std::to_string(c.number));
        WM_CLOSE(window);
    }
}

TEST_F(TerminalTest, SpaceTogglesACheckboxThatReports) {
    Object* root = form();
    Object* window = open_window("Demo", root);
    focus(find(root, ID_ACTIVE));
    send_key(' ');
    EXPECT_TRUE(is_checked(find(root, ID_ACTIVE)));
    EXPECT_TRUE(shows(screen(), "[x] Active"));
    send_key(' ');
    EXPECT_FALSE(is_checked(find(root, ID_ACTIVE)));
    // One report for each change, whether the box was turned on or off.
    EXPECT_EQ(events(window), (std::vector<std::string>{"up 4", "up 4"}));
}

TEST_F(TerminalTest, AShortcutEndsTheEditInTheFieldBeforeItPressesItsButton) {
    // A fresh form opens with the focus in the name field, so the x edits that field. Ending the
    // edit queues "up 1", which has to come before the button's event so that the program knows of
    // the new text when it handles the button. Alt with a letter that no button has leaves the
    // edit open, so not even "up 1" is queued.
    struct Case {
        std::vector<KeyPress> keys;
        std::optional<KeyPress> alt;  // then pressed with Alt
        std::vector<std::string> events;
    } cases[] = {
        {{'x'}, 'o', {"up 1", "up 6"}},
        {{'x'}, 'C', {"up 1", "up 7"}},               // either case
        {{}, 'o', {"up 6"}},                          // nothing edited: no report
        {{'x'}, 'q', {}},                             // no button has it
        {{'x', Key::TAB}, std::nullopt, {"up 1"}},    // the focus leaving ends it too
        {{'x', Key::ESCAPE, 'o'}, std::nullopt, {}},  // the Escape key, then a letter
    };
    for (const Case& c : cases) {
        Object* root = form();
        Object* window = open_window("Demo", root);
        for (KeyPress key : c.keys) {
            send_key(key);
        }
        // Alt and the letter arrive as one key press here. Escape followed by a letter through
        // send_key is two separate keys and presses no button.
        if (c.alt) {
            send_alt_key(*c.alt);
        }
        EXPECT_EQ(events(window), c.events) << "after " << c.keys.size() << " keys";
        WM_CLOSE(window);
    }
}

TEST_F(TerminalTest, AListShowsItsColumnsScrollsAndTakesARowByKeysAndMouse) {
    Object* root = form();
    Object* window = open_window("Demo", root);
    Object* list = find(root, ID_LIST);
    exec::List rows;
    exec::NewList(&rows);
    // Keeps the rows reachable by number, both to choose one and to free them, since the test owns
    // them and the control only shows them.
    std::vector<Row*> made;
    for (int i = 0; i < 30; ++i) {
        Row* row = AllocListBrowserNode<Row>(2);
        row->name = "row" + std::to_string(i);
        row->kind = i % 2 == 0 ? "even" : "odd";
        exec::AddTail(&rows, row);
        made.push_back(row);
    }
    set_labels(list, &rows);
    std::vector<std::string> lines = screen();
    EXPECT_EQ(lines[6],
              "│  row0                                 even                                   │");
    focus(list);
    // No row is chosen at first, so the first Down chooses row 0 and the second row 1.
    send_key(Key::DOWN);
    send_key(Key::DOWN);
    EXPECT_EQ(selected_row(list), 1);
    send_key(Key::END);
    EXPECT_EQ(selected_row(list), 29);
    lines = screen();
    EXPECT_TRUE(shows(lines, "row29"));
    EXPECT_FALSE(shows(lines, "row0 "));
    EXPECT_TRUE(shows(lines, "^"));
    send_key(Key::HOME);
    send_key(Key::RETURN);  // the row chosen already: nothing new
    // Two Downs, End and Home each changed the choice, which makes four reports; the Return adds
    // none.
    EXPECT_EQ(events(window), (std::vector<std::string>{"up 5", "up 5", "up 5", "up 5"}));
    send_click(5, 8);  // the third row on the screen
    EXPECT_EQ(selected_row(list), 2);
    EXPECT_EQ(events(window), (std::vector<std::string>{"up 5"}));
    select_node(list, made[7]);  // the program's choice reports nothing
    EXPECT_EQ(events(window), (std::vector<std::string>{}));
    // The list must let go of the rows before they are unlinked and freed, or it would be left
    // pointing at freed memory.
    set_labels(list, nullptr);
    for (Row* row : made) {
        exec::Remove(row);
        FreeListBrowserNode(row);
    }
}

TEST_F(TerminalTest, TheFailedSaveRequesterIsABoxOverTheWindowAndTakesTheKeys) {
    Object* root = form();
    Object* window = open_window("Demo", root);
    // Returns without waiting for an answer; the keys sent afterwards answer the requester. No id
    // is given for its buttons here, and the answer queues no event.
    EasyRequest(window, "Demo", "Unable to write 'ENVARC:x'", "OK");
    std::vector<std::string> lines = screen();
    EXPECT_TRUE(shows(lines, "│ Unable to write 'ENVARC:x' │"));
    EXPECT_TRUE(shows(lines, "< OK >"));
    // Neither key gets past the requester: the q is not added to the name field, and the Tab does
    // not move the window's focus.
    send_key('q');
    send_key(Key::TAB);
    EXPECT_EQ(text_shown(find(root, ID_NAME)), "abc");
    EXPECT_EQ(focused_id(window), ID_NAME);
    send_key(Key::RETURN);
    // An empty string means that no requester is open any more.
    EXPECT_EQ(requester_of(window), "");
    EXPECT_FALSE(shows(screen(), "Unable to write"));
    EXPECT_EQ(events(window), (std::vector<std::string>{}));
}

// The requester wraps its whole text to the window, at any width from 80
// columns, and stays inside it.
TEST_F(TerminalTest, TheRequesterWrapsItsWholeText) {
    const std::string body =
        "Unable to write 'ENVARC:quillmarsh.prefs' "
        "(/home/ann/.config/quillmarsh/envarc/quillmarsh.prefs): No space left on device\n"
        "Unable to write 'ENV:quillmarsh.prefs' (/srv/www/a-rather-long-folder-name-of-the-"
        "web-server/and-some-more/quillmarsh.prefs): No space left on device";
    for (int columns : {80, 100, 132}) {
        resize_screen(columns, 24);
        Object* window = open_window("Demo", form());
        EasyRequest(window, "Not Saved", body.c_str(), "OK");
        std::string shown;
        for (const std::string& line : screen()) {
            // The first "│ " is the window's frame and the second the requester's, and likewise
            // from the right. On a line that the box does not cross, the window's right frame has
            // no blank after it, so no second one is found and the line is skipped.
            std::size_t left = line.find("│ ", line.find("│ ") + 1);
            std::size_t right = line.rfind(" │", line.rfind(" │") - 1);
            if (left != std::string::npos && right != std::string::npos && right > left) {
                // The frame character takes three bytes in UTF-8 and the blank one, hence 4. The
                // blank added at the end keeps the last word of a line apart from the first word
                // of the next.
                shown += line.substr(left + 4, right - left - 4) + " ";
            }
        }
        std::string joined;
        // Squeezes each run of blanks into one, so that padding and the places where lines wrap no
        // longer matter to the search.
        for (char c : shown) {
            if (c != ' ' || (!joined.empty() && joined.back() != ' ')) {
                joined += c;
            }
        }
        // Spans the line feed in the body: the end of the first message must be followed directly
        // by the start of the second, with nothing lost between.
        EXPECT_NE(joined.find("No space left on device Unable to write"), std::string::npos)
            << columns << " columns: " << joined;
        EXPECT_NE(joined.find("quillmarsh.prefs): No space left on device"), std::string::npos)
            << columns << " columns: " << joined;
        answer_requester(window);
        WM_CLOSE(window);
    }
    resize_screen(80, 24);
}

// A requester of two buttons answers into the window's input: the last
// button is chosen at first, the arrows and Tab choose another, a letter
// or a click presses its button, Escape the last.
TEST_F(TerminalTest, ARequesterOfTwoButtonsAnswersIntoTheInput) {
    // The buttons are numbered from the id given to EasyRequest: Write Over is 500 and Go Back
    // 501. With two buttons, a second Tab comes round to Go Back again. Escape answers 501 even
    // after Left has chosen the other button.
    const struct {
        const char* what;
        std::vector<KeyPress> keys;
        const char* answer;
        std::optional<KeyPress> alt = std::nullopt;  // then pressed with Alt
    } cases[] = {
        {"Return", {Key::RETURN}, "up 501"},
        {"Left, Return", {Key::LEFT, Key::RETURN}, "up 500"},
        {"Tab, Space", {Key::TAB, ' '}, "up 500"},
        {"Tab twice, Return", {Key::TAB, Key::TAB, Key::RETURN}, "up 501"},
        {"the letter", {'w'}, "up 500"},
        {"Escape", {Key::ESCAPE}, "up 501"},
        {"Left, Escape", {Key::LEFT, Key::ESCAPE}, "up 501"},
        {"Alt and the letter", {}, "up 500", 'W'},
    };
    for (const auto& c : cases) {
        Object* window = open_window("Demo", form());
        EasyRequest(window, "Changed", "The file was changed.", "_Write Over|_Go Back", 500);
        EXPECT_TRUE(shows(screen(), "< Write Over >  < Go Back >")) << c.what;
        for (KeyPress key : c.keys) {
            send_key(key);
        }
        if (c.alt) {
            send_alt_key(*c.alt);
        }
        EXPECT_EQ(requester_of(window), "") << c.what;
        // Exactly one event: the keys that only move the choice queue nothing.
        EXPECT_EQ(events(window), (std::vector<std::string>{c.answer})) << c.what;
        WM_CLOSE(window);
    }
}

TEST_F(TerminalTest, AClickOnARequestersButtonPressesIt) {
    Object* window = open_window("Demo", form());
    EasyRequest(window, "Changed", "The file was changed.", "_Write Over|_Go Back", 500);
    std::vector<std::string> lines = screen();
    for (std::size_t y = 0; y < lines.size(); ++y) {
        // A byte position, which has to be turned into a column first, because the frame
        // characters to its left take three bytes each.
        std::size_t at = lines[y].find("< Write Over >");
        if (at != std::string::npos) {
            // The columns before it: one for each character, whatever its bytes.
            int x = 0;
            for (std::size_t i = 0; i < at; ++i) {
                // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so
                // "│" adds 1 and not 3.
                x += (static_cast<unsigned char>(lines[y][i]) & 0xc0) != 0x80;
            }
            // Three columns on from the "<" is the second letter of the label, well inside the
            // button.
            send_click(x + 3, static_cast<int>(y));
        }
    }
    EXPECT_EQ(requester_of(window), "");
    EXPECT_EQ(events(window), (std::vector<std::string>{"up 500"}));
}

TEST_F(TerminalTest, F10AndTheCloseBoxAskToCloseTheWindow) {
    Object* window = open_window("Demo", form());
    send_key(Key::CLOSE_WINDOW);
    // Column 77 is the x of "[x]", whose brackets stand at 76 and 78. The window is still open
    // after F10, as closing is left to the program, so a second request can be queued.
    send_click(77, 0);
    EXPECT_EQ(events(window), (std::vector<std::string>{"close", "close"}));
}

TEST_F(TerminalTest, ASmallTerminalShowsWhatFitsAndAsksForRoom) {
    open_window("Demo", form());
    resize_screen(60, 20);
    std::vector<std::string> lines = screen();
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[19], "The terminal needs at least 80 x 24 characters");
    EXPECT_EQ(lines[0].rfind("┌", 0), 0u);
    EXPECT_TRUE(shows(lines, "Name  >abc"));
    // Narrower, the line wraps as a box's text does, under the window.
    resize_screen(40, 12);
    lines = screen();
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[10], "The terminal needs at least 80 x 24");
    EXPECT_EQ(lines[11], "characters");
    EXPECT_EQ(lines[9].rfind("└", 0), 0u);
    resize_screen(80, 24);
    lines = screen();
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines[23].rfind("Tab next", 0), 0u);
    EXPECT_EQ(lines[22].rfind("└", 0), 0u);
}

// A window opens on the control its build chose, past those before it;
// where that one cannot take the focus, on its first control.
TEST_F(TerminalTest, AWindowOpensOnTheControlChosenForItsFirstFocus) {
    const struct {
        int chosen;
        bool disabled;
        int focused;
    } cases[] = {
        {ID_PORT, false, ID_PORT}, {ID_CANCEL, false, ID_CANCEL}, {ID_PORT, true, ID_NAME}};
    for (const auto& c : cases) {
        Object* root = form();
        Object* window = NewWindowObject({"Demo", "screen", nullptr, nullptr}, root);
        ASSERT_NE(window, nullptr);
        // Chosen before the window opens, because the focus is settled at opening. The control is
        // disabled after being chosen, which shows that the choice is tested only then.
        set_first_focus(window, find(root, c.chosen));
        set_disabled(find(root, c.chosen), c.disabled);
        ASSERT_NE(WM_OPEN(window), nullptr);
        EXPECT_EQ(focused_id(window), c.focused) << c.chosen;
        WM_CLOSE(window);
        // This window was not made by open_window, so the test disposes of it itself.
        DisposeObject(window);
    }
}

TEST_F(TerminalTest, CtrlCIsTheBreak) {
    open_window("Demo", form());
    send_key(Key::CTRL_C);
    // The key has already set the signal, so Wait returns at once with it.
    EXPECT_EQ(exec::Wait(exec::SIGBREAKF_CTRL_C), exec::SIGBREAKF_CTRL_C);
}

// Wait sleeps in the pump until a key comes from the terminal.
TEST_F(TerminalTest, WaitBlocksUntilAKeyFromTheTerminal) {
    Object* root = form();
    Object* window = open_window("Demo", root);
    focus(find(root, ID_OK));
    // The pause gives the main thread time to fall asleep in Wait, so that the key has to wake it.
    std::thread typist([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        type_into_terminal("\r");
    });
    std::uint32_t mask = sig_mask_of(window);
    EXPECT_EQ(exec::Wait(mask), mask);
    // The thread has to be joined before it goes out of scope; destroying a joinable std::thread
    // ends the program.
    typist.join();
    EXPECT_EQ(events(window), (std::vector<std::string>{"up 6"}));
}

TEST_F(TerminalTest, KeysFromTheTerminalReachTheProgramOneEventAtATime) {
    Object* root = form();
    Object* window = open_window("Demo", root);
    std::uint32_t mask = sig_mask_of(window);
    // A letter, then Alt+o as tmux sends it: the edit ends, then OK.
    type_into_terminal("x\x1bo");
    EXPECT_EQ(exec::Wait(mask), mask);
    // One key, two events: the end of the edit and the button come out together after a single
    // Wait.
    EXPECT_EQ(events(window), (std::vector<std::string>{"up 1", "up 6"}));
    // Two presses typed at once reach the program one by one.
    focus(find(root, ID_OK));
    type_into_terminal("\r\r");
    // Both bytes were typed at once, but the first Wait returns after the first press. The second
    // press is kept for the next Wait, so the program can react to one before the other is
    // handled.
    EXPECT_EQ(exec::Wait(mask), mask);
    EXPECT_EQ(events(window), (std::vector<std::string>{"up 6"}));
    EXPECT_EQ(exec::Wait(mask), mask);
    EXPECT_EQ(events(window), (std::vector<std::string>{"up 6"}));
}

TEST_F(TerminalTest, TheTerminalIsGivenBackAsItWas) {
    open_window("Demo", form());
    screen();
    termios during{};
    tcgetattr(terminal_, &during);
    // With ICANON off, bytes arrive as they are typed and not a line at a time.
    EXPECT_EQ(during.c_lflag & ICANON, 0u);
    give_back();
    termios after{};
    tcgetattr(terminal_, &after);
    EXPECT_EQ(after.c_lflag, settings_before_.c_lflag);
    EXPECT_EQ(after.c_iflag, settings_before_.c_iflag);
    EXPECT_EQ(after.c_oflag, settings_before_.c_oflag);
    // The terminal's screen for full-screen programs was taken and left (the
    // contents before come back), and the cursor shows again.
    EXPECT_TRUE(wrote("\x1b[?1049h"));
    EXPECT_TRUE(wrote("\x1b[?1049l"));
    // The modes asked of the terminal meanwhile are turned off again.
    const struct {
        const char* what;
        const char* on;
        const char* off;
    } modes[] = {
        {"the keypad in keypad mode", "\x1b[?1h\x1b=", "\x1b[?1l\x1b>"},
        {"Alt as an Escape first", "\x1b[?1036h", "\x1b[?1036l"},
        {"clicks in the SGR form", "\x1b[?1006h", "\x1b[?1006l"},
        {"a paste marked as one", "\x1b[?2004h", "\x1b[?2004l"},
    };
    for (const auto& mode : modes) {
        EXPECT_TRUE(wrote(mode.on)) << mode.what;
        EXPECT_TRUE(wrote(mode.off)) << mode.what;
        // The first switching on must come before the last switching off.
        EXPECT_LT(written().find(mode.on), written().rfind(mode.off)) << mode.what;
        // The first and the last place are the same, so the mode was asked for only once.
        EXPECT_EQ(written().rfind(mode.on), written().find(mode.on)) << mode.what;
    }
    // One copy for both searches, so that the two positions belong to the same text.
    std::string drawn = written();
    std::size_t shown = drawn.rfind("\x1b[?25h");
    ASSERT_NE(shown, std::string::npos);
    std::size_t hidden = drawn.rfind("\x1b[?25l");
    // Hiding the cursor is allowed as long as the last thing sent about it shows it again.
    EXPECT_TRUE(hidden == std::string::npos || hidden < shown);
}

// The column of `text` in a line of the screen, counted in characters.
int column_of(const std::string& line, const std::string& text) {
    // When the text is missing, the loop runs to the end of the line, but its count is dropped and
    // -1 returned.
    std::size_t at = line.find(text);
    int column = 0;
    for (std::size_t i = 0; i < at && i < line.size(); ++i) {
        column += (static_cast<unsigned char>(line[i]) & 0xc0) != 0x80 ? 1 : 0;
    }
    return at == std::string::npos ? -1 : column;
}

// Screen readers follow the cursor: it is on the focused control whatever
// it is, on a button's label.
TEST_F(TerminalTest, TheCursorStandsOnTheFocusedControl) {
    Object* window = open_window("Demo", form());
    const struct {
        int id;
        int x;
        int y;
    } stops[] = {{ID_NAME, 12, 1}, {ID_PORT, 11, 2}, {ID_SECRET, 13, 3}, {ID_ACTIVE, 3, 4},
                 {ID_LIST, 2, 6},  {ID_OK, 6, 21},   {ID_CANCEL, 70, 21}};
    for (const auto& stop : stops) {
        int x = -1;
        int y = -1;
        EXPECT_EQ(focused_id(window), stop.id);
        EXPECT_TRUE(screen_cursor(&x, &y)) << stop.id;
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(stop.x, stop.y)) << stop.id;
        // The stops are listed in Tab order, so each Tab leads to the next row; the one after
        // Cancel goes back to the name field.
        send_key(Key::TAB);
    }
    EXPECT_EQ(focused_id(window), ID_NAME);
}

TEST_F(TerminalTest, TheCursorStandsOnTheRequestersButton) {
    Object* window = open_window("Demo", form());
    focus(find(window, ID_CANCEL));
    EasyRequest(window, "Demo", "Unable to write 'ENVARC:x'", "Retry");
    std::vector<std::string> lines = screen();
    int x = -1;
    int y = -1;
    ASSERT_TRUE(screen_cursor(&x, &y));
    ASSERT_GE(y, 0);
    // The 2 skips the "< " before the label.
    EXPECT_EQ(x, column_of(lines[static_cast<std::size_t>(y)], "< Retry >") + 2);
    send_key(Key::RETURN);
    EXPECT_TRUE(screen_cursor(&x, &y));
    // Once the requester is answered, the cursor is back on the C of Cancel, the control focused
    // before it opened.
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(70, 21));
}

// A paste is text for the focused field as far as its first line end; it
// never moves the focus nor presses a button, whatever it holds.
TEST_F(TerminalTest, APasteIsTextForTheFocusedFieldOnly) {
    // A tab becomes a blank and the limit of 7 bytes holds: "abc" with x, three tabs and a blank
    // ends as "abcx" and three blanks. Control bytes are dropped, so a pasted Escape [ A leaves
    // "[A". Characters without a byte are left out, and an e with its mark is joined. The literals
    // are split after some escapes because a following c or d would count as another hex digit.
    const struct {
        int focused;
        std::string pasted;
        std::string name;
        std::string port;
    } pastes[] = {
        {ID_NAME, "x\t\t\t ", "abcx   ", "80"},
        {ID_NAME, "X\tY \tZ", "abcX Y ", "80"},
        {ID_NAME, "de\r\nfgh", "abcde", "80"},
        {ID_NAME,
         "\x1b[A\x03\x7f\x01"
         "d",
         "abc[Ad", "80"},
        {ID_NAME, "\xc3\xa9\xe2\x82\xac", "abc\xe9", "80"},
        {ID_NAME, "e\xcc\x81\xe6\x97\xa5x", "abc\xe9x", "80"},
        {ID_PORT, "1x2\t", "abc", "801"},
        {ID_OK,
         "\r \t\x1b"
         "c",
         "abc", "80"},
        {ID_ACTIVE, " ", "abc", "80"},
    };
    for (const auto& paste : pastes) {
        Object* root = form();
        Object* window = open_window("Demo", root);
        focus(find(root, paste.focused));
        // The Ctrl-C after the end mark is a typed key. Its signal tells the test that everything
        // before it has been read, so the checks below do not run too early.
        type_into_terminal("\x1b[200~" + paste.pasted + "\x1b[201~\x03");
        EXPECT_EQ(exec::Wait(exec::SIGBREAKF_CTRL_C), exec::SIGBREAKF_CTRL_C);
        EXPECT_EQ(focused_id(window), paste.focused) << paste.pasted;
        EXPECT_EQ(text_shown(find(root, ID_NAME)), paste.name) << paste.pasted;
        // The number field has room for three digits, so "80" takes the 1 and not the 2. The text
        // may stand at 801, above the top of 255, because it is brought into range only when the
        // edit ends.
        EXPECT_EQ(static_cast<TextField*>(find(root, ID_PORT))->bytes(), paste.port)
            << paste.pasted;
        EXPECT_EQ(text_shown(find(root, ID_ACTIVE)), "off") << paste.pasted;
        EXPECT_EQ(events(window), (std::vector<std::string>{})) << paste.pasted;
        WM_CLOSE(window);
    }
}

// In a locale of ISO-8859-1 the terminal is sent each byte itself, as the
// locale's character; in the C locale, which has none above 127, a "?".
TEST_F(TerminalTest, ABytesShowsAsTheLocalesCharacterWhereTheLocaleHasIt) {
    // A writable array, since mkdtemp puts the name it made in place of the X characters.
    char folder[] = "/tmp/qm-locale-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string made = std::string("localedef -i en_US -f ISO-8859-1 ") + folder +
                       "/en_US.ISO-8859-1 > /dev/null 2>&1";
    if (std::system(made.c_str()) != 0) {
        GTEST_SKIP() << "no locale of ISO-8859-1 could be made";
    }
    // Ends the fixture's use of the terminal, so that each LockPubScreen below starts the backend
    // again under the locale just set. LOCPATH points the C library to the locale built in the
    // folder.
    give_back();
    setenv("LOCPATH", folder, 1);
    const struct {
        const char* locale;
        const char* shown;
    } locales[] = {{"en_US.ISO-8859-1", "caf\xe9 \xbd"}, {"C", "caf? ?"}};
    for (const auto& locale : locales) {
        setenv("LC_ALL", locale.locale, 1);
        ASSERT_NE(LockPubScreen(), nullptr) << locale.locale;
        Object* root = form();
        Object* window = open_window("Demo", root);
        set_text(find(root, ID_NAME), "caf\xe9 \xbd");
        render();
        // The search covers everything written since the test began, but the two expected texts
        // differ, so the second pass cannot be satisfied by output of the first.
        EXPECT_TRUE(wrote(locale.shown)) << locale.locale;
        WM_CLOSE(window);
        give_back_screen();
    }
    unsetenv("LOCPATH");
    // The environment belongs to the whole process, so the UTF-8 locale is set again for the tests
    // that run after this one.
    setenv("LC_ALL", "C.UTF-8", 1);
    std::system((std::string("rm -rf ") + folder).c_str());
}

TEST_F(TerminalTest, ATerminalThatCannotPlaceItsCursorIsRefused) {
    give_back();
    const struct {
        const char* type;
        bool taken;
    } terminals[] = {{"dumb", false}, {"vt100", true}, {"xterm", true}};
    for (const auto& terminal : terminals) {
        // Set before the screen is asked for, so each attempt sees its own terminal type. A "dumb"
        // terminal's description has no way to place the cursor.
        setenv("TERM", terminal.type, 1);
        EXPECT_EQ(LockPubScreen() != nullptr, terminal.taken) << terminal.type;
        give_back_screen();
    }
}

// The view follows the cursor when the screen is drawn: a text longer than
// its field shows the part around the cursor, and a list shown again with
// fewer rows keeps its cursor on one of them, in view.
TEST_F(TerminalTest, TheViewFollowsTheCursorWhenTheScreenIsDrawn) {
    Object* field = NewString(1, 200, "", {});
    Object* list = NewListBrowser(2, {{"Name", 100}}, false);
    Object* window = open_window("Demo", NewLayout({}, {{field, "Text"}, {list}}));
    // 93 characters, more than the 78 columns inside the frame, so the beginning and the end can
    // never be in view together.
    type_text(field, ("0123456789" + std::string(80, 'm') + "XYZ").c_str());
    send_key(Key::END);
    EXPECT_TRUE(shows(screen(), "XYZ"));
    EXPECT_FALSE(shows(screen(), "0123456789"));
    int x = -1;
    int y = -1;
    EXPECT_TRUE(screen_cursor(&x, &y));
    send_key(Key::HOME);
    EXPECT_TRUE(shows(screen(), "0123456789"));
    EXPECT_FALSE(shows(screen(), "XYZ"));

    exec::List rows;
    exec::NewList(&rows);
    std::vector<Row*> made;
    for (int i = 0; i < 30; ++i) {
        Row* row = AllocListBrowserNode<Row>(2);
        row->name = "row" + std::to_string(i);
        exec::AddTail(&rows, row);
        made.push_back(row);
    }
    set_labels(list, &rows);
    focus(list);
    // Puts the list's cursor on row 29, which is about to disappear.
    send_key(Key::END);
    // Taken from the control while rows 3 to 29 are unlinked and freed. When the same list is set
    // again it has three rows, and the cursor has to move from 29 to the last of them, row 2.
    set_labels(list, nullptr);
    for (std::size_t i = 3; i < made.size(); ++i) {
        exec::Remove(made[i]);
        FreeListBrowserNode(made[i]);
    }
    set_labels(list, &rows);
    std::vector<std::string> lines = screen();
    EXPECT_TRUE(shows(lines, "row0")) << "the first rows are in view again";
    EXPECT_TRUE(screen_cursor(&x, &y));
    // Only the line under the cursor is searched, so row2 elsewhere on the screen would not do.
    EXPECT_TRUE(shows({lines[static_cast<std::size_t>(y)]}, "row2")) << "on the last row left";
    set_labels(list, nullptr);
    for (std::size_t i = 0; i < 3; ++i) {
        exec::Remove(made[i]);
        FreeListBrowserNode(made[i]);
    }
    // The one report is from End. Moving the cursor to a row that still exists is not reported,
    // and the field was made without reports.
    EXPECT_EQ(events(window), (std::vector<std::string>{"up 2"}));
}
