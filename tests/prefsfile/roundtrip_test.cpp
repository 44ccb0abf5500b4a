// Generated models written, read back and written again.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "describe_model.h"
#include "files.h"
#include "model_fixture.h"
#include "prefsfile/load_prefs.h"
#include "prefsfile/save_prefs.h"

namespace {

// Each seed yields one model, built from random_ in a fixed sequence of calls. The arguments of a
// single call may draw in any order in C++, and the distributions differ between standard
// libraries, so a seed stands for the same model only within one build environment.
class RoundTrip : public ModelTest, public ::testing::WithParamInterface<unsigned> {
protected:
    // A text of up to `most` characters: letters, blanks, quotes,
    // backslashes and 8-bit characters; never a newline or a zero.
    std::string text(std::size_t most) {
        // Quotes and backslashes have to be escaped in the file, and the bytes from 0x80 up are
        // negative where char is signed. A newline would end the line in the file, and a zero
        // would cut the text at c_str().
        static const std::string alphabet = "abcXYZ019 \t'\\#:/?~()\x80\xe9\xff";
        std::size_t length = std::uniform_int_distribution<std::size_t>(0, most)(random_);
        std::string out;
        for (std::size_t i = 0; i < length; ++i) {
            out += alphabet[std::uniform_int_distribution<std::size_t>(
                0, alphabet.size() - 1)(random_)];
        }
        return out;
    }

    // Both ends are included. The standard distribution is not defined for 8-bit types, so callers
    // draw an int and cast it.
    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    // A null owner puts the users into the global list.
    void make_users(ServerNode* owner) {
        for (int i = number(0, 3); i > 0; --i) {
            UserNode* user = user_new(nullptr, owner, text(63).c_str(), text(63).c_str(),
                                      static_cast<std::uint16_t>(number(0, 65535)));
            // user_new takes no flags, so they are overwritten afterwards to cover the full 16-bit
            // range.
            user->flags = static_cast<std::uint16_t>(number(0, 65535));
        }
    }

    void make_server() {
        // Port 0 is left out: the writer tests show that a server made with it is saved under
        // another port.
        ServerNode* server =
            server_new(text(127).c_str(), static_cast<std::uint16_t>(number(1, 65535)));
        exec::AddTail(model().servers, server);
        for (int h = number(0, 3); h > 0; --h) {
            VHostNode* host =
                vhost_new(text(127).c_str(), static_cast<std::int8_t>(number(-128, 127)));
            server_add_vhost(server, host);
            // Paths stay short enough that a line of them fits the reader's
            // line buffer even when every character is escaped.
            for (int p = number(0, 3); p > 0; --p) {
                // With every character escaped, a line takes 6 + 1000 + 3 + 1000 + 18 = 2027
                // bytes, below the limit of 3111.
                path_insert_sorted(host,
                                   path_new(text(500).c_str(), text(500).c_str(), number(0, 255),
                                            number(0, 255), number(0, 255), number(0, 255)));
            }
        }
        make_users(server);
    }

    void make_model() {
        for (const SettingInfo& info : setting_table) {
            if (info.kind == SETTING_TEXT) {
                // One below the capacity leaves room for the closing zero.
                settings.set_text(info.id, text(info.capacity - 1).c_str());
            } else if (info.kind == SETTING_NUMBER) {
                settings.set_number(info.id, number(info.minimum, info.maximum));
            } else {
                settings.set_selected(info.id, number(0, 1));
            }
        }
        for (int i = number(0, 4); i > 0; --i) {
            index_add(text(127).c_str());
        }
        for (int i = number(0, 4); i > 0; --i) {
            mime_add(text(15).c_str(), text(63).c_str());
        }
        make_users(nullptr);
        for (int i = number(0, 4); i > 0; --i) {
            make_server();
        }
    }

    // One generator serves the whole test; a new one in each call would repeat the same draws.
    std::mt19937 random_{GetParam()};
};

TEST_P(RoundTrip, ReadsBackIntoTheSameModel) {
    make_model();
    TempDir dir;
    std::string first = dir.file("first.prefs");
    std::string second = dir.file("second.prefs");
    ASSERT_EQ(save_prefs(first.c_str()), 1);
    // Must be taken before prefs_model_free, since it is built from the live lists.
    std::string described = describe_model(settings);

    prefs_model_free();
    // The settings are not part of the lists, so they are reset separately. Otherwise values from
    // the generated model would remain and hide a line that was not read.
    settings = PlainSettings();
    ASSERT_EQ(prefs_model_new(), 1);
    testing::internal::CaptureStdout();
    ASSERT_EQ(load_prefs(first.c_str()), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    EXPECT_EQ(describe_model(settings), described);
    ASSERT_EQ(save_prefs(second.c_str()), 1);
    // Comparing the files covers the writer as well: order, escapes and the comment lines must
    // come out the same from the model that was read.
    EXPECT_EQ(read_file(second), read_file(first));
}

// The end of Range is excluded, so the seeds are 1 to 40.
INSTANTIATE_TEST_SUITE_P(Seeds, RoundTrip, ::testing::Range(1u, 41u));

}  // namespace
