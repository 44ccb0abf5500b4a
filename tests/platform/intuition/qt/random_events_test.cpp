// Seeded sequences of real key presses and clicks over every window of the
// editor, each ended by one way out; after each, the model's lists keep
// their orders and owner links, and a file written reads back with no
// rejected line and rewrites to the same bytes.
//
// QM_RANDOM_SEED (default: from the clock), QM_RANDOM_SECONDS (default 3)
// and QM_RANDOM_SEQUENCES (default 500) bound a run; sequence n uses the
// seed SEED + n, printed on a failure, so QM_RANDOM_SEED=that
// QM_RANDOM_SEQUENCES=1 replays it. QM_RANDOM_TRACE=1 prints each
// sequence's seed before it runs, for a sanitizer report that ends the run.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>

#include "model/plain_settings.h"
#include "platform/dos/dos.h"
#include "prefsfile/load_prefs.h"
#include "prefsfile/prefs_model.h"
#include "prefsfile/save_prefs.h"
#include "qt_fixture.h"
#include "real_events.h"

namespace {

using namespace real_events;

// The test also uses this text as the mark of an untouched file, since file_faults passes over a
// file that still equals it. Its lists already stand in the order model_faults asks for:
// priorities 5 then -1, and path lengths 11 then 3.
const char* const start_file =
    "indexfile 'index.html'\n"
    "indexfile 'index.htm'\n"
    "mimetype 'html' 'text/html'\n"
    "mimetype 'txt' 'text/plain'\n"
    "user 'global'\n"
    "server 'A' 80\n"
    "vhost 'a1' 5\n"
    "path '/long/path/' 'x' 0 0 0 0\n"
    "path '/p/' 'y' 1 2 3 4\n"
    "vhost 'a2' -1\n"
    "user 'ua'\n"
    "server 'B' 81\n"
    "vhost 'b1' 0\n"
    "path '/' 'z' 0 0 0 0\n"
    "user 'ub'\n";

// An unset or empty variable gives the fallback. Text that is no number gives 0 through strtol, so
// a misspelt QM_RANDOM_SEQUENCES runs no sequence at all.
long setting(const char* name, long fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? std::strtol(value, nullptr, 10) : fallback;
}

// Backtab is sent with Shift in act(); the other keys go without a modifier.
const Qt::Key plain_keys[] = {Qt::Key_Tab,  Qt::Key_Backtab, Qt::Key_Up,       Qt::Key_Down,
                              Qt::Key_Left, Qt::Key_Right,   Qt::Key_Return,   Qt::Key_Space,
                              Qt::Key_A,    Qt::Key_Z,       Qt::Key_Slash,    Qt::Key_0,
                              Qt::Key_7,    Qt::Key_Minus,   Qt::Key_Backspace};

// Every shortcut letter of the windows: _Save, _Use, _Cancel, _OK.
const Qt::Key shortcut_keys[] = {Qt::Key_S, Qt::Key_U, Qt::Key_C, Qt::Key_O};

// Plays one person at the editor. Each choice comes from the one seeded generator, so a seed fixes
// the whole run of actions as long as the editor answers alike. The test calls act() until the
// editor quits or the length is reached, then leave() if it still runs; what was done gathers in
// the action log for the failure message.
class Sequence {
public:
    explicit Sequence(unsigned seed) : random_(seed) {}

    // Draws from 0 to n - 1, so n must be at least 1. The standard leaves the distribution's
    // method to the library, so a seed may play differently with another standard library.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    // An open window, the property windows weighted three times the main.
    QWidget* pick_window() {
        // A window's chance is the number of times it stands in here: with the main window and one
        // property window open there are four entries, three of them the property window.
        std::vector<QWidget*> weighted;
        for (int w = 0; w < WINDOW_COUNT; ++w) {
            QWidget* top = window_widget(static_cast<WindowIndex>(w));
            if (top->isVisible()) {
                for (int i = 0; i < (w == WINDOW_MAIN ? 1 : 3); ++i) {
                    weighted.push_back(top);
                }
            }
        }
        // Needs at least one visible window, for below(0) has no valid range. The test calls act()
        // only while the editor has not quit.
        return weighted[static_cast<std::size_t>(below(static_cast<int>(weighted.size())))];
    }

    // Opens a property window from the main window: a tab, a row, Properties.
    void open_property_window() {
        bool servers = below(2) == 0;
        click_tab(intuition::widget_of(gadget(GID_TABS)), servers ? 1 : 2);
        log("tab " + std::string(servers ? "Servers" : "Users"));
        QWidget* list = intuition::widget_of(gadget(servers ? GID_SERVER_LIST : GID_USER_LIST));
        // The range goes one past the last row: a list of two rows gives 0, 1 or 2, and an empty
        // list gives 0.
        click_row(list, below(static_cast<QAbstractItemView*>(list)->model()->rowCount() + 1));
        // The loop handles the click on the row before Properties is pressed, so the button meets
        // the selection that click left.
        settle();
        click(intuition::widget_of(gadget(servers ? GID_SERVER_PROPS : GID_USER_PROPS)));
        log("properties");
    }

    // A click on a control of `top`: lists and buttons more often.
    void click_something(QWidget* top) {
        std::vector<QWidget*> weighted;
        for (QWidget* w : top->findChildren<QWidget*>()) {
            // Controls on tab pages not in front are not visible either, so they drop out here
            // until their tab is chosen.
            if (!w->isVisible() || !w->isEnabled()) {
                continue;
            }
            // Weights count entries, as in pick_window: a list, two buttons and a field make 3 + 2
            // + 2 + 1 = 8 entries, so the list is hit three times in eight. A kind not named here
            // gets 0 and is never picked. A spin box's inner editor is a QLineEdit and adds an
            // entry of its own.
            int weight = qobject_cast<QAbstractItemView*>(w) != nullptr  ? 3
                         : qobject_cast<QAbstractButton*>(w) != nullptr  ? 2
                         : qobject_cast<QLineEdit*>(w) != nullptr        ? 1
                         : qobject_cast<QAbstractSpinBox*>(w) != nullptr ? 1
                         : qobject_cast<QTabBar*>(w) != nullptr          ? 1
                                                                         : 0;
            for (int i = 0; i < weight; ++i) {
                weighted.push_back(w);
            }
        }
        if (weighted.empty()) {
            return;
        }
        QWidget* target =
            weighted[static_cast<std::size_t>(below(static_cast<int>(weighted.size())))];
        if (QAbstractItemView* view = qobject_cast<QAbstractItemView*>(target)) {
            int row = below(view->model()->rowCount() + 1);
            log("row " + std::to_string(row) + " of " + view->accessibleName().toStdString());
            click_row(view, row);
        } else if (QTabBar* bar = qobject_cast<QTabBar*>(target)) {
            int tab = below(bar->count());
            log("tab " + std::to_string(tab));
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab).center());
        } else {
            // Null for a line edit or a spin box, which the log then names by its accessible name
            // instead of a button text.
            QAbstractButton* button = qobject_cast<QAbstractButton*>(target);
            log("click " +
                (button != nullptr ? button->text() : target->accessibleName()).toStdString());
            click(target);
        }
    }

    // A click into a field of `top` and a few characters typed there.
    void type_somewhere(QWidget* top) {
        std::vector<QLineEdit*> fields;
        for (QLineEdit* field : top->findChildren<QLineEdit*>()) {
            if (field->isVisible() && field->isEnabled()) {
                fields.push_back(field);
            }
        }
        if (fields.empty()) {
            return;
        }
        QLineEdit* field = fields[static_cast<std::size_t>(below(static_cast<int>(fields.size())))];
        // Holds the quote that the settings file puts around its strings, a space, a backslash and
        // a byte beyond ASCII, so that the read-back in file_faults meets them in written values.
        static const char typed_characters[] = "az09/.-' \\\xe9";
        std::string text;
        // One to six characters; the count is drawn once, before the first of them. The - 1 below
        // keeps the string's closing zero out of the draw: twelve bytes, indexes 0 to 10.
        for (int n = 1 + below(6); n > 0; --n) {
            text += typed_characters[below(static_cast<int>(sizeof typed_characters) - 1)];
        }
        log("type '" + text + "' into " + field->accessibleName().toStdString());
        click(field);
        // Latin-1 turns each byte into one character, 0xe9 included. The character travels as the
        // event's text, so it needs no key code.
        for (QChar c : QString::fromLatin1(text.c_str())) {
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    // One action of a person; the loop handles what it queued.
    void act() {
        QWidget* top = pick_window();
        activate(top);
        // Out of 24 on the main window: 3 open a property window, 6 click, 4 type, 8 press a plain
        // key, and one each goes to Ctrl+Tab, a shortcut and closing. On a property window the
        // first 3 fall through to clicking, which makes 9.
        int choice = below(24);
        int wait = 0;
        if (top == window_widget(WINDOW_MAIN) && choice < 3) {
            open_property_window();
        } else if (choice < 9) {
            click_something(top);
        } else if (choice < 13) {
            type_somewhere(top);
        } else if (choice < 21) {
            Qt::Key k = plain_keys[below(std::size(plain_keys))];
            Qt::KeyboardModifiers modifiers =
                k == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
            log("key " + QKeySequence(k).toString().toStdString());
            key(top, k, modifiers);
        } else if (choice < 22) {
            log("ctrl+tab");
            key(top, Qt::Key_Tab, Qt::ControlModifier);
        } else if (choice < 23) {
            Qt::Key k = shortcut_keys[below(std::size(shortcut_keys))];
            log("alt+" + QKeySequence(k).toString().toStdString());
            key(top, k, Qt::AltModifier);
            // A button's shortcut presses it at once but releases it about 100 ms later, and the
            // click comes with the release. Without the longer wait the next action could come
            // before it.
            wait = 120;
        } else {
            log("close " + top->windowTitle().toStdString());
            // On the main window this is one of the ways out, so a sequence may end here, before
            // its full length.
            top->close();
        }
        // Counts actions, not single events: opening a property window counts as one, and so does
        // an action that found nothing to click or type into.
        ++events;
        settle(wait);
    }

    // One of the ways out, by a real event or a break; while writes fail,
    // one that writes nothing.
    void leave(bool writes_fail) {
        QWidget* main = window_widget(WINDOW_MAIN);
        // A person answers the requester of a failed save first.
        for (QMessageBox* box : main->findChildren<QMessageBox*>()) {
            if (box->isVisible() && !box->buttons().isEmpty()) {
                log("answer the requester");
                click(box->buttons().first());
                settle();
            }
        }
        // These numbers are the case labels of the switch below, where 5 falls to the default;
        // renumbering a case means changing them too.
        const int writing_nothing[] = {2, 4, 5};  // Alt+C, close, break
        switch (writes_fail ? writing_nothing[below(3)] : below(6)) {
            case 0:
                log("out: alt+s");
                key(main, Qt::Key_S, Qt::AltModifier);
                break;
            case 1:
                log("out: alt+u");
                key(main, Qt::Key_U, Qt::AltModifier);
                break;
            case 2:
                log("out: alt+c");
                key(main, Qt::Key_C, Qt::AltModifier);
                break;
            case 3:
                log("out: click Save");
                click(intuition::widget_of(gadget(GID_SAVE)));
                break;
            case 4:
                log("out: close");
                main->close();
                break;
            default:
                log("out: break");
                // Relies on the break handler that the test's main installs before the tests run;
                // by default this signal would end the whole process.
                std::raise(SIGINT);
                break;
        }
        ++events;
    }

    void log(const std::string& line) { actions += line + "\n"; }

    std::string actions;
    long events = 0;

private:
    // Adding, removing or reordering a draw changes everything after it, so seeds noted earlier
    // then play other sequences.
    std::mt19937 random_;
};

// The orders and owner links of the model's lists, or what breaks them.
std::string model_faults() {
    // Stays empty when all holds; the test joins it with the other faults and compares the whole
    // with an empty string.
    std::string faults;
    for (ServerNode* s = exec::first<ServerNode>(model().servers); s != nullptr;
         s = exec::next(s)) {
        // Starts above the priorities in use so that the first vhost passes, and anew for each
        // server. Priorities may repeat but not rise: 5 then -1 passes, -1 then 5 is reported at
        // the second.
        int last_priority = 128;
        for (VHostNode* h = exec::first<VHostNode>(s->vhosts()); h != nullptr; h = exec::next(h)) {
            if (h->server() != s) {
                faults += "vhost " + std::string(h->pattern.c_str()) + " not owned by its server\n";
            }
            if (h->priority() > last_priority) {
                faults += "vhost " + std::string(h->pattern.c_str()) + " out of priority order\n";
            }
            last_priority = h->priority();
            // The largest size lets the first path of each vhost pass. Paths go from longest to
            // shortest, and equal lengths may follow one another.
            std::size_t last_length = SIZE_MAX;
            for (PathNode* p = exec::first<PathNode>(h->paths()); p != nullptr; p = exec::next(p)) {
                if (p->vhost() != h) {
                    faults += "path " + std::string(p->virtual_path.c_str()) + " not owned\n";
                }
                if (p->virtual_path.length() > last_length) {
                    faults += "path " + std::string(p->virtual_path.c_str()) + " out of order\n";
                }
                last_length = p->virtual_path.length();
            }
        }
        for (UserNode* u = exec::first<UserNode>(s->users()); u != nullptr; u = exec::next(u)) {
            if (u->server() != s) {
                faults += "user " + std::string(u->name.c_str()) + " not owned by its server\n";
            }
        }
    }
    for (UserNode* u = exec::first<UserNode>(model().global_users); u != nullptr;
         u = exec::next(u)) {
        if (u->server() != nullptr) {
            faults += "global user " + std::string(u->name.c_str()) + " owned by a server\n";
        }
    }
    return faults;
}

class RandomEvents : public QtEditorTest {
protected:
    // Reads `file` with plain settings; the number of rejected lines, and
    // in `rewritten` what Save writes from it.
    long read_back(const std::string& file, std::string* rewritten) {
        // The installed pointer refers to this local object, so it has to be cleared below before
        // the function returns.
        PlainSettings settings;
        install_basic_settings(&settings);
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value; it
        // also lets the model be freed and the settings be cleared after a failure.
        EXPECT_EQ(prefs_model_new(), 1);
        LoadReport report;
        EXPECT_EQ(load_prefs(file.c_str(), &report), 1);
        std::string copy = env_.file("rewritten");
        EXPECT_EQ(save_prefs(copy.c_str()), 1);
        *rewritten = read_file(copy);
        prefs_model_free();
        install_basic_settings(nullptr);
        return report.rejected;
    }

    // Every written file reads back cleanly and rewrites to its own bytes.
    std::string file_faults() {
        std::string faults;
        for (const std::string& file : {env_file(), envarc_file()}) {
            // The permanent file is missing unless the sequence saved it, and a file still equal
            // to the start text is the test's own writing rather than the editor's.
            if (!file_exists(file) || read_file(file) == start_file) {
                continue;
            }
            std::string rewritten;
            long rejected = 0;
            std::string printed = messages_of([&] { rejected = read_back(file, &rewritten); });
            if (rejected != 0) {
                faults += file + ": " + std::to_string(rejected) + " rejected: " + printed;
            }
            // Catches what the count of rejected lines cannot: a value or an order that loads
            // without complaint but is written differently the second time.
            if (rewritten != read_file(file)) {
                faults += file + " rewrites to other bytes\n";
            }
        }
        return faults;
    }
};

TEST_F(RandomEvents, SequencesOverEveryWindow) {
    unsigned base = static_cast<unsigned>(setting(
        "QM_RANDOM_SEED", std::chrono::system_clock::now().time_since_epoch().count() % 1000000));
    long seconds = setting("QM_RANDOM_SECONDS", 3);
    long most = setting("QM_RANDOM_SEQUENCES", 500);
    bool trace = setting("QM_RANDOM_TRACE", 0) != 0;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    long sequences = 0;
    long events = 0;
    long property_events = 0;
    // The first sequence runs even when no seconds are given, so a replay is not lost to the time
    // limit. The clock is looked at only between sequences, so a run may last a little longer than
    // asked.
    for (; sequences < most && (sequences == 0 || std::chrono::steady_clock::now() < until);
         ++sequences) {
        unsigned seed = base + static_cast<unsigned>(sequences);
        if (trace) {
            std::fprintf(stderr, "sequence seed %u\n", seed);
        }
        // Both files are put back for each sequence, so that nothing an earlier one saved is
        // judged again or changes a replay.
        write_file(env_file(), start_file);
        std::remove(envarc_file().c_str());
        start(start_file);
        ASSERT_TRUE(started_well());
        Sequence sequence(seed);
        // Now and then every write fails: a Save shows its requester.
        bool writes_fail = sequence.below(6) == 0;
        // Set after the start so that only the sequence itself meets failing writes; -1 lets
        // writes succeed again.
        dos::fail_writes_after(writes_fail ? 0 : -1);
        int length = 5 + sequence.below(40);
        for (int i = 0; i < length && !loop_state().quit; ++i) {
            bool property_open = false;
            // Noted before the action, which may itself open or close a property window.
            for (int w = WINDOW_SERVER; w < WINDOW_COUNT; ++w) {
                property_open =
                    property_open || window_widget(static_cast<WindowIndex>(w))->isVisible();
            }
            long before = sequence.events;
            sequence.act();
            property_events += property_open ? sequence.events - before : 0;
        }
        if (!loop_state().quit) {
            sequence.leave(writes_fail);
        }
        bool ended = settle_until_quit();
        std::string faults = ended ? "" : "the way out did not end the editor\n";
        // Looks at the editor's own model, so it comes before the clean-up and before file_faults,
        // which makes and frees models of its own.
        faults += model_faults();
        gui_cleanup();
        // Must come before file_faults, whose read-back saves a copy and would fail with it.
        dos::fail_writes_after(-1);
        if (writes_fail && read_file(env_file()) != start_file) {
            faults += "a failed write changed the file in use\n";
        }
        faults += file_faults();
        events += sequence.events;
        // Stops at the first sequence with a fault, so the message holds the seed and actions of
        // that one alone.
        ASSERT_EQ(faults, "") << "seed " << seed << ", replay with QM_RANDOM_SEED=" << seed
                              << " QM_RANDOM_SEQUENCES=1; actions:\n"
                              << sequence.actions;
    }
    std::printf(
        "random events: seed %u, %ld sequences, %ld events, %ld with a property window open\n",
        base, sequences, events, property_events);
}

}  // namespace
