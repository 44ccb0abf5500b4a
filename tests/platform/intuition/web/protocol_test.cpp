// The protocol as the page meets it: what the backend tells of a window,
// and what it takes, or ignores, of the page's lines.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/exec/signals.h"
#include "platform/intuition/listbrowser_node.h"
#include "platform/intuition/web/screen.h"
#include "platform/intuition/web/web_testing.h"

using namespace intuition;

namespace {

// Plays the page against a real window: a fixture opens one with a gadget of each kind under test,
// reads the page's lines from a pipe and writes the backend's to a temporary file. Lines go in
// either directly through page_sends or through the pipe, which needs the event pump or exec::Wait
// to run. The tests then compare the events queued in the window, the gadgets' state, the reasons
// printed on standard error and the exact text sent to the page.
enum { ID_NAME = 1, ID_PORT, ID_ON, ID_LIST, ID_TABS, ID_OK, ID_OFF, ID_HIDDEN_BUTTON };

// The column number is ignored because the list has a single column.
struct Row : ListBrowserNode {
    const char* text;
    static const char* column_text(const Row& row, int) { return row.text; }
};

// GoogleTest builds a new fixture for each test, so no test sees the text, selection or focus
// another one left.
class Protocol : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(pipe(page_), 0);
        output_ = std::tmpfile();
        // The backend gets the reading end of the pipe and the bare descriptor of the file; the
        // test keeps page_[1] to write as the page does.
        use_page(page_[0], fileno(output_));
        exec::install_break_handler();
        library_ = OpenLibrary("intuition.library", 50);
        ASSERT_NE(LockPubScreen(), nullptr);
        exec::NewList(&rows_);
        // The nodes are linked into rows_ by address, so both are members of the fixture and stay
        // in place until TearDown has disposed of the window.
        for (Row& row : row_nodes_) {
            row.text = &row == &row_nodes_[0] ? "first" : "second";
            row.column_count = 1;
            row.kind = row_kind<Row>();
            exec::AddTail(&rows_, &row);
        }
        // The 8 counts the ending zero byte: seven characters fit, and "12345678" is refused as
        // too long.
        name_ = NewString(ID_NAME, 8, "abc", {.reports = true});
        port_ = NewInteger(ID_PORT, 1, 9999, 80);
        on_ = NewCheckBox(ID_ON, "On", {.reports = true});
        list_ = NewListBrowser(ID_LIST, {{"Name", 100}}, true);
        // The underscore marks the shortcut letter, here O.
        ok_ = NewButton(ID_OK, "_OK");
        off_ = NewButton(ID_OFF, "_Fade");
        hidden_ = NewButton(ID_HIDDEN_BUTTON, "_Hidden");
        // hidden_ sits on the second page, so it is out of reach until a tab message brings that
        // page forward.
        Object* first = NewLayout({}, {{name_, "Name"}, {port_, "Port"}, {on_}, {list_}});
        Object* second = NewLayout({}, {{hidden_}});
        tabs_ = NewClickTab(ID_TABS, {"First", "Second"}, NewPageGroup({first, second}));
        window_ = NewWindowObject({"Test <b>window</b>", "", nullptr, nullptr},
                                  NewLayout({}, {{tabs_}, {ok_}, {off_}}));
        ASSERT_NE(window_, nullptr);
        // Rows and the disabled state are set before WM_OPEN, so they are part of the opening
        // message and cause no update later.
        set_labels(list_, &rows_);
        set_disabled(off_, true);
        ASSERT_NE(WM_OPEN(window_), nullptr);
    }

    // Undoes SetUp backwards: the window goes while the screen lock and the library are still
    // held.
    void TearDown() override {
        DisposeObject(window_);
        UnlockPubScreen(nullptr);
        CloseLibrary(library_);
        close(page_[0]);
        // A test that closed the writing end has set it to -1; a second close could hit a
        // descriptor that has since been given that number.
        if (page_[1] >= 0) {
            close(page_[1]);
        }
        std::fclose(output_);
        // Takes the descriptors back from the backend, since the system may give the same numbers
        // to the next test's pipe.
        use_page(-1, -1);
    }

    // The events queued in the window since the last call.
    std::vector<std::uint32_t> queued() {
        std::vector<std::uint32_t> events;
        // WM_HANDLEINPUT hands out one event per call and 0 once the queue is empty. Comparing the
        // whole vector therefore also catches extra events and a wrong order.
        for (std::uint32_t event; (event = WM_HANDLEINPUT(window_)) != 0;) {
            events.push_back(event);
        }
        return events;
    }

    // What `line` printed on standard error.
    std::string refusal_of(const std::string& line) {
        ::testing::internal::CaptureStderr();
        // The line is handled before the call returns, so its complaint falls inside the capture;
        // an accepted line gives an empty string.
        page_sends(line);
        return ::testing::internal::GetCapturedStderr();
    }

    std::string id(Object* object) { return std::to_string(handle_of(object)); }

    // What the backend has written to the page so far.
    std::string sent() {
        std::fflush(output_);
        std::string text;
        // The stream and the backend's descriptor share one file position. Reading on to the end
        // puts it back where the backend's next write belongs; stopping early would let that write
        // overwrite older output.
        std::rewind(output_);
        for (int c; (c = std::fgetc(output_)) != EOF;) {
            text += static_cast<char>(c);
        }
        return text;
    }

    // Runs the pump once, as a Wait does, with a blank line from the page
    // so that it returns.
    void wait_once() {
        // The newline has to be in the pipe first, as the same thread writes it and then runs the
        // pump.
        ASSERT_EQ(write(page_[1], "\n", 1), 1);
        web::pump_events(-1);
    }

    // Reading end, then writing end; -1 means not open.
    int page_[2] = {-1, -1};
    std::FILE* output_ = nullptr;
    Library* library_ = nullptr;
    exec::List rows_;
    Row row_nodes_[2];
    Object* name_ = nullptr;
    Object* port_ = nullptr;
    Object* on_ = nullptr;
    Object* list_ = nullptr;
    Object* ok_ = nullptr;
    Object* off_ = nullptr;
    Object* hidden_ = nullptr;
    Object* tabs_ = nullptr;
    Object* window_ = nullptr;
};

std::uint32_t up(int id) { return WMHI_GADGETUP | static_cast<std::uint32_t>(id); }

TEST_F(Protocol, WhatAPersonCannotDoIsIgnoredWithItsReason) {
    // The requester is answered before the table runs, so the table's own answer finds none left.
    // Button n is reported as gadget 100 + n, here 101.
    EasyRequest(window_, "Ask", "Sure?", "_Yes|_No", 100);
    page_sends(R"({"type":"answer","id":)" + id(window_) + R"(,"button":1})");
    ASSERT_EQ(queued(), std::vector<std::uint32_t>{up(101)});
    const struct {
        std::string line;
        // A fragment looked for in the printed message, not the whole of it.
        const char* reason;
    } cases[] = {
        {"not json", "not a JSON object"},
        {R"({"type":"dance","id":)" + id(ok_) + "}", "unknown type"},
        {R"({"type":"press","id":999999})", "no such object"},
        {R"({"type":"press"})", "no such object"},
        {R"({"type":"press","id":")" + id(ok_) + "\"}", "no such object"},
        {R"({"type":"press","id":)" + id(name_) + "}", "is a string, not a button"},
        {R"({"type":"row","id":)" + id(ok_) + R"(,"row":0})", "is a button, not a listbrowser"},
        {R"({"type":"press","id":)" + id(off_) + "}", "disabled"},
        {R"({"type":"press","id":)" + id(hidden_) + "}", "not shown"},
        {R"({"type":"edit","id":)" + id(name_) + R"(,"text":"12345678","end":"return"})",
         "longer than the field holds"},
        {R"({"type":"text","id":)" + id(name_) + R"(,"text":"a\nb"})", "breaks its line"},
        {R"({"type":"text","id":)" + id(name_) + "}", "needs its text"},
        {R"({"type":"edit","id":)" + id(name_) + R"(,"text":"a","end":"later"})",
         "return or leave"},
        {R"({"type":"text","id":)" + id(port_) + R"(,"text":"8o"})", "no number"},
        {R"({"type":"text","id":)" + id(port_) + R"(,"text":"123456789012"})", "no number"},
        {R"({"type":"row","id":)" + id(list_) + R"(,"row":2})", "no such row"},
        {R"({"type":"row","id":)" + id(list_) + R"(,"row":-1})", "no such row"},
        {R"({"type":"tab","id":)" + id(tabs_) + R"(,"tab":2})", "no such tab"},
        {R"({"type":"check","id":)" + id(on_) + "}", "needs on"},
        {R"({"type":"shortcut","id":)" + id(window_) + R"(,"key":"z"})", "no button"},
        {R"({"type":"shortcut","id":)" + id(window_) + R"(,"key":"f"})", "no button"},
        {R"({"type":"shortcut","id":)" + id(window_) + R"(,"key":"h"})", "no button"},
        {R"({"type":"shortcut","id":)" + id(window_) + R"(,"key":"ok"})", "one letter"},
        {R"({"type":"answer","id":)" + id(window_) + R"(,"button":0})", "no requester"},
        {R"({"type":"focus","id":)" + id(window_) + "}", "cannot be on a window"},
        {R"({"type":"focus","id":)" + id(off_) + "}", "disabled"},
    };
    for (const auto& c : cases) {
        std::string printed = refusal_of(c.line);
        EXPECT_NE(printed.find("message ignored"), std::string::npos) << c.line;
        EXPECT_NE(printed.find(c.reason), std::string::npos) << c.line << " printed " << printed;
    }
    // A refused line must leave no trace: no event, and focus, text, number and tab as they were.
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(focused_gadget(window_), name_) << "where the window opened it";
    EXPECT_STREQ(text_of(name_), "abc");
    EXPECT_EQ(number_of(port_), 80);
    EXPECT_EQ(current_tab(tabs_), 0);
}

TEST_F(Protocol, NothingReachesAWindowUnderARequesterOrAClosedWindow) {
    EasyRequest(window_, "Ask", "Sure?", "_Yes|_No", 100);
    EXPECT_NE(refusal_of(R"({"type":"press","id":)" + id(ok_) + "}").find("requester"),
              std::string::npos);
    EXPECT_NE(refusal_of(R"({"type":"close","id":)" + id(window_) + "}").find("requester"),
              std::string::npos);
    page_sends(R"({"type":"answer","id":)" + id(window_) + R"(,"button":0})");
    // The single event shows that the press and the close refused above were dropped, not held
    // back until the requester went.
    EXPECT_EQ(queued(), std::vector<std::uint32_t>{up(100)});
    // Closing does not dispose of the objects. Their handles are still known, so the reason is
    // "not open" and not "no such object".
    WM_CLOSE(window_);
    EXPECT_NE(refusal_of(R"({"type":"press","id":)" + id(ok_) + "}").find("not open"),
              std::string::npos);
    EXPECT_NE(refusal_of(R"({"type":"close","id":)" + id(window_) + "}").find("not open"),
              std::string::npos);
}

TEST_F(Protocol, APersonsActionsQueueWhatTheyQueueOnTheOtherFrontEnds) {
    // The steps share one window and their order matters. The second check and the second row find
    // nothing to change and queue nothing, and the hidden button can be pressed only after the tab
    // step has shown its page.
    const struct {
        std::string line;
        std::vector<std::uint32_t> events;
    } steps[] = {
        {R"({"type":"focus","id":)" + id(ok_) + "}", {}},
        {R"({"type":"press","id":)" + id(ok_) + "}", {up(ID_OK)}},
        {R"({"type":"shortcut","id":)" + id(window_) + R"(,"key":"O"})", {up(ID_OK)}},
        // Return ends an edit with a report even when nothing changed; the
        // focus leaving only after typing.
        {R"({"type":"edit","id":)" + id(name_) + R"(,"text":"abc","end":"return"})", {up(ID_NAME)}},
        {R"({"type":"edit","id":)" + id(name_) + R"(,"text":"abc","end":"leave"})", {}},
        {R"({"type":"text","id":)" + id(name_) + R"(,"text":"ab\u00e9"})", {}},
        {R"({"type":"edit","id":)" + id(name_) + R"(,"text":"ab\u00e9","end":"leave"})",
         {up(ID_NAME)}},
        {R"({"type":"check","id":)" + id(on_) + R"(,"on":true})", {up(ID_ON)}},
        {R"({"type":"check","id":)" + id(on_) + R"(,"on":true})", {}},
        {R"({"type":"row","id":)" + id(list_) + R"(,"row":1})", {up(ID_LIST)}},
        {R"({"type":"row","id":)" + id(list_) + R"(,"row":1})", {}},
        {R"({"type":"close","id":)" + id(window_) + "}", {WMHI_CLOSEWINDOW}},
        {R"({"type":"tab","id":)" + id(tabs_) + R"(,"tab":1})", {}},
        {R"({"type":"press","id":)" + id(hidden_) + "}", {up(ID_HIDDEN_BUTTON)}},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(refusal_of(step.line), "") << step.line;
        EXPECT_EQ(queued(), step.events) << step.line;
    }
    // The steps since the focus message have not moved the focus, though they acted on other
    // gadgets.
    EXPECT_EQ(focused_gadget(window_), ok_);
    EXPECT_STREQ(text_of(name_), "ab\xe9");
    EXPECT_TRUE(is_checked(on_));
    EXPECT_EQ(selected_row(list_), 1);
    EXPECT_EQ(current_tab(tabs_), 1);
}

TEST_F(Protocol, ANumberTypedIsKeptInItsRange) {
    // A number out of range is moved to the nearer limit, so 0 becomes 1 and 123456 becomes 9999.
    // The cases run on the same field, so the 9999 expected for "" and "-" is also what the case
    // before them left.
    const struct {
        const char* typed;
        std::int32_t number;
    } cases[] = {{"443", 443}, {"0", 1}, {"-5", 1}, {"123456", 9999}, {"", 9999}, {"-", 9999}};
    for (const auto& c : cases) {
        // The typed text goes into the JSON unescaped, which works while the cases hold just
        // digits and minus signs.
        page_sends(R"({"type":"edit","id":)" + id(port_) + R"(,"text":")" + c.typed +
                   R"(","end":"return"})");
        EXPECT_EQ(number_of(port_), c.number) << c.typed;
    }
}

TEST_F(Protocol, TheWindowOpensWholeAndThenOnlyWhatChangedIsSent) {
    std::string opened = sent();
    EXPECT_EQ(
        opened.rfind(
            "{\"type\":\"open\",\"window\":" + id(window_) + ",\"focus\":" + id(name_) + ",", 0),
        0u)
        << opened;
    EXPECT_NE(opened.find(R"("title":"Test <b>window</b>")"), std::string::npos);
    EXPECT_NE(opened.find(R"("selected":-1,"rows":[["first"],["second"]])"), std::string::npos);
    EXPECT_NE(opened.find(R"("tabs":["First","Second"])"), std::string::npos);
    // The first newline must also be the last character.
    EXPECT_EQ(opened.find('\n'), opened.size() - 1) << "one line";

    set_text(name_, "new\x01");
    set_disabled(ok_, true);
    wait_once();
    // sent() returns the output from the beginning, so the part already checked is cut off.
    std::string update = sent().substr(opened.size());
    // Both changes travel in one line. An object's disabled state is sent along even when only its
    // text changed, while ok_, whose text is the same, sends none.
    EXPECT_EQ(update, "{\"type\":\"update\",\"window\":" + id(window_) +
                          ",\"objects\":[{\"id\":" + id(name_) +
                          ",\"disabled\":false,\"text\":\"new\\u0001\"},{\"id\":" + id(ok_) +
                          ",\"disabled\":true}]}\n");
    wait_once();
    EXPECT_EQ(sent().size(), opened.size() + update.size()) << "nothing changed since";

    // No pump runs between this and the check: WM_CLOSE itself writes the closing line.
    WM_CLOSE(window_);
    EXPECT_EQ(sent().substr(opened.size() + update.size()),
              "{\"type\":\"close\",\"window\":" + id(window_) + "}\n");
}

TEST_F(Protocol, AListSendsItsRowsOnlyWhenTheyChange) {
    std::string before = sent();
    // The part the expected updates have in common; a case adds its own members and the closing
    // brackets.
    const std::string list = "{\"type\":\"update\",\"window\":" + id(window_) +
                             ",\"objects\":[{\"id\":" + id(list_) + ",\"disabled\":false";
    const struct {
        const char* name;
        // A plain function pointer takes only lambdas that capture nothing, so the list, its rows
        // and the second row are passed in.
        void (*change)(Object* list, exec::List* rows, Row* second);
        // Empty means that no update at all may be sent.
        std::string members;
    } cases[] = {
        {"a row selected", [](Object* l, exec::List*, Row* r) { select_node(l, r); },
         ",\"selected\":1"},
        {"the list refreshed as it was",
         [](Object* l, exec::List* rows, Row*) {
             // Detaching and attaching the same rows keeps the selection made by the case before,
             // and nothing is sent because the contents are equal.
             detach_labels(l);
             set_labels(l, rows);
         },
         ""},
        {"a row's text changed in a refresh",
         [](Object* l, exec::List* rows, Row* r) {
             // The text is changed while the rows are detached. One changed row sends all rows
             // again, "first" included, along with the selection.
             detach_labels(l);
             r->text = "changed";
             set_labels(l, rows);
         },
         ",\"selected\":1,\"rows\":[[\"first\"],[\"changed\"]]"},
        {"the selection gone", [](Object* l, exec::List*, Row*) { select_node(l, nullptr); },
         ",\"selected\":-1"},
    };
    for (const auto& c : cases) {
        c.change(list_, &rows_, &row_nodes_[1]);
        wait_once();
        std::string update = sent().substr(before.size());
        EXPECT_EQ(update, c.members.empty() ? "" : list + c.members + "}]}\n") << c.name;
        // The cases build on each other, so the next one is measured from here.
        before = sent();
    }
}

TEST_F(Protocol, TheEndOfThePagesInputIsABreak) {
    const char lines[] = "{\"type\":\"press\",\"id\":";
    std::string press = lines + id(ok_) + "}\n";
    ASSERT_EQ(write(page_[1], press.data(), press.size()), static_cast<ssize_t>(press.size()));
    // This closes the pipe's last writing end, so the reader meets the end of input once it has
    // taken the line above.
    close(page_[1]);
    page_[1] = -1;
    // Both signals are waited for, yet only the window's comes back: the press is delivered before
    // the break, which the second Wait then returns.
    EXPECT_EQ(exec::Wait(exec::SIGBREAKF_CTRL_C | sig_mask_of(window_)), sig_mask_of(window_));
    EXPECT_EQ(queued(), std::vector<std::uint32_t>{up(ID_OK)}) << "a whole line before the end";
    EXPECT_EQ(exec::Wait(exec::SIGBREAKF_CTRL_C), exec::SIGBREAKF_CTRL_C);
}

TEST_F(Protocol, ALineTooLongIsDroppedAndTheNextIsTaken) {
    std::string lines = "{\"type\":\"text\",\"id\":" + id(name_) + ",\"text\":\"" +
                        std::string(70000, 'x') + "\"}\n{\"type\":\"press\",\"id\":" + id(ok_) +
                        "}\n";
    // A pipe holds a limited amount, so writing 70000 bytes from the thread that is to read them
    // could block for good. A write may also take just part of the data, hence the loop.
    std::thread page([&] {
        for (std::size_t done = 0; done < lines.size();) {
            ssize_t written = write(page_[1], lines.data() + done, lines.size() - done);
            if (written <= 0) {
                return;
            }
            done += static_cast<std::size_t>(written);
        }
    });
    ::testing::internal::CaptureStderr();
    // The checks before join do not end the test on failure; returning with the thread unjoined
    // would terminate the program. The dropped line queues nothing, so it is the press after it
    // that ends this Wait.
    EXPECT_EQ(exec::Wait(sig_mask_of(window_)), sig_mask_of(window_));
    std::string printed = ::testing::internal::GetCapturedStderr();
    page.join();
    EXPECT_EQ(queued(), std::vector<std::uint32_t>{up(ID_OK)});
    EXPECT_NE(printed.find("a line longer than 65536 bytes ignored"), std::string::npos) << printed;
    EXPECT_STREQ(text_of(name_), "abc");
}

}  // namespace
