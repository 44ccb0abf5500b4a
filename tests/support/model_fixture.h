// A fresh, empty model with plain settings for each test, released after it
// with a check that nothing leaked.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/list_views.h"
#include "model/model.h"
#include "model/plain_settings.h"
#include "platform/exec/alloc.h"
#include "prefsfile/prefs_model.h"

// Records every refresh the model asks of the list views, as "detach 5" and
// "attach 5" lines.
class RecordingListViews final : public ListViews {
public:
    void detach(GadgetId id) override {
        events.push_back("detach " + std::to_string(id));
        attached[id] = nullptr;
    }
    void attach(GadgetId id, exec::List* list) override {
        events.push_back("attach " + std::to_string(id));
        attached[id] = list;
    }

    std::vector<std::string> events;
    exec::List* attached[GID_COUNT] = {};
};

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        live_before_ = exec::live_allocations();
        install_basic_settings(&settings);
        install_list_views(&views);
        ASSERT_EQ(prefs_model_new(), 1);
    }

    void TearDown() override {
        exec::fail_allocation(0);
        prefs_model_free();
        install_list_views(nullptr);
        install_basic_settings(nullptr);
        EXPECT_EQ(exec::live_allocations(), live_before_) << "allocations leaked";
    }

    PlainSettings settings;
    RecordingListViews views;

private:
    long live_before_ = 0;
};

// The entries of a list, in order.
template <class T>
std::vector<T*> entries_of(const exec::List* list) {
    std::vector<T*> result;
    for (T* entry : exec::entries<T>(list)) {
        result.push_back(entry);
    }
    return result;
}
