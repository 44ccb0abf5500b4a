// The editor started in this process, on Qt's offscreen platform, with its
// preferences in a temporary directory; shut down after each test with a
// check that it released everything it acquired.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QTreeView>
#include <QWidget>
#include <string>
#include <vector>

#include "files.h"
#include "gui/event_loop.h"
#include "gui/gui_state.h"
#include "gui/startup.h"
#include "gui/window_protocol.h"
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
    // A pass that gives up after `milliseconds` (as if broken), for input
    // that reaches the window only through Qt's events.
    void pass_within(int milliseconds);
    // Queues a gadget-up and runs the pass that handles it.
    void command(WindowIndex window, GadgetId id) {
        gadget_up(window, id);
        pass();
    }

    QWidget* widget(GadgetId id) { return intuition::widget_of(gadget(id)); }
    // The rows a list view shows, each as its column texts joined by "|".
    std::vector<std::string> rows(GadgetId list_view);
    // Selects a row as the user does, so that the list view reports it.
    void pick_row(GadgetId list_view, int row);
    void type_text(GadgetId field, const std::string& text);
    std::string text(GadgetId field);
    bool enabled(GadgetId id) { return widget(id)->isEnabled(); }
    bool window_open(WindowIndex window);

    std::string env_file() const { return env_.file("quillmarsh.prefs"); }
    std::string envarc_file() const { return envarc_.file("quillmarsh.prefs"); }

    TempDir env_;
    TempDir envarc_;

private:
    long allocations_before_ = 0;
    bool started_ = false;
    int init_result_ = 0;
};
