// The editor started in this process, with its preferences in a temporary
// directory; shut down after each test with a check that it released
// everything it acquired. The tests drive and read the windows through the
// toolkit's test port only, so that they run against every backend; of the
// loop's own records they read only what no window shows, through the few
// readers below: whether the loop ends, and what a closed window still
// holds (its entry, and whether the loop still waits for its input).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files.h"
#include "gui/event_loop.h"
#include "gui/gui_state.h"
#include "gui/startup.h"
#include "gui/window_protocol.h"
#include "messages.h"
#include "model/model.h"
#include "model_fixture.h"
#include "platform/exec/alloc.h"
#include "platform/intuition/testing.h"

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the editor, with `prefs` as the file in use when given; returns
    // what start-up printed.
    std::string start(const char* prefs = nullptr);
    bool started_well() const { return init_result_ == 1; }

    // Input as the windows queue it, and one pass of the loop.
    void gadget_up(WindowIndex window, GadgetId id);
    void close_gadget(WindowIndex window);
    void pass() { run_pass(); }
    // A pass that gives up after `milliseconds` with a break, for input that
    // may not come.
    void pass_within(int milliseconds);
    // Queues a gadget-up and runs the pass that handles it.
    void command(WindowIndex window, GadgetId id) {
        gadget_up(window, id);
        pass();
    }

    intuition::Object* window_object(WindowIndex window) { return ::window_object(window); }
    std::string title(WindowIndex window) { return intuition::title_of(window_object(window)); }
    // The rows a list view shows, each as its column texts joined by "|".
    std::vector<std::string> rows(GadgetId list_view) {
        return intuition::rows_of(gadget(list_view));
    }
    // Selects a row as the user does, so that the list view reports it.
    void pick_row(GadgetId list_view, int row) { intuition::choose_row(gadget(list_view), row); }
    // The row a list view has selected, -1 for none.
    int selected(GadgetId list_view) { return intuition::selected_row(gadget(list_view)); }
    void type_text(GadgetId field, const std::string& text) {
        intuition::type_text(gadget(field), text.c_str());
    }
    // What a field shows: a text, a number, or "on" or "off".
    std::string text(GadgetId field) { return intuition::text_shown(gadget(field)); }
    bool enabled(GadgetId id) { return intuition::is_enabled(gadget(id)); }
    bool window_open(WindowIndex window) { return intuition::is_open(window_object(window)); }

    // The loop's own records, for what no window shows: a window cannot
    // tell whether the loop goes on, which entry it keeps while it is
    // closed, or whether the loop still listens to it.
    //
    // Whether the loop ends after this pass.
    bool loop_ends() const { return loop_state().quit; }
    // Whether the loop still holds the main window as its own (its close
    // gadget lets it go, while the window stays shown).
    bool main_window_held() const { return slots().main.window != nullptr; }
    // The entry that the property window `window` is for, open or closed;
    // none when it has forgotten it (and for the main window).
    const void* entry_of(WindowIndex window) const;
    // Whether the loop waits for the input of `window`.
    bool loop_waits_for(WindowIndex window) const { return slot_of(window).signal_mask != 0; }
    // Makes the open User Properties window forget its entry, which no
    // input does, to show what its OK does then.
    void forget_user_entry() { slots().user.shown = nullptr; }

    std::string env_file() const { return env_.file("quillmarsh.prefs"); }
    std::string envarc_file() const { return envarc_.file("quillmarsh.prefs"); }

    TempDir env_;
    TempDir envarc_;

private:
    long allocations_before_ = 0;
    bool started_ = false;
    int init_result_ = 0;
};

// The editor started on `file` before each test.
class EditorOn : public EditorTest {
protected:
    explicit EditorOn(const char* file) : file_(file) {}

    void SetUp() override {
        EditorTest::SetUp();
        start(file_);
        ASSERT_TRUE(started_well());
    }

private:
    const char* file_;
};
