/*
 * Words a reader message in the form last set and prints it as one line. The form and the place
 * for kept messages are shared by the whole program, so that setting either affects each later
 * message. A kept message has its own wording, whichever form is printed.
 */
#include "prefsfile/reader_messages.h"

#include <string>

#include "platform/dos/output.h"
#include "platform/dos/shown_name.h"

namespace {

MessageForm form = MESSAGES_OWN;
// Not owned: what it points at must live until keep_messages is given another place or null.
KeptMessages* kept = nullptr;

std::string own_form(const ReaderMessage& message, const std::string& file, long line_number) {
    std::string text(message.text);
    switch (message.layout) {
        case IN_FILE_LINE:
            return text + " in '" + file + "', line " + std::to_string(line_number) + "\n";
        case AT_LINE_OF_FILE:
            return text + " at line " + std::to_string(line_number) + " of '" + file + "'\n";
        case FROM_READER: return "load_prefs(): " + text + "\n";
    }
    return text + "\n";
}

std::string gnu_form(const ReaderMessage& message, const std::string& file, long line_number) {
    return file + ":" + std::to_string(line_number) + ": " + std::string(message.text) + "\n";
}

// Keeps `message` about line `line_number` where keep_messages said.
void keep(const ReaderMessage& message, long line_number) {
    // With `most` at 8, the ninth message only raises `more`.
    if (kept->first.size() < kept->most) {
        kept->first.push_back("Line " + std::to_string(line_number) + ": " +
                              std::string(message.text));
    } else {
        kept->more++;
    }
}

}  // namespace

void keep_messages(KeptMessages* keeping) { kept = keeping; }

void set_message_form(MessageForm chosen) { form = chosen; }

void print_message(const ReaderMessage& message, const char* file_name, long line_number) {
    std::string file = dos::shown_name(file_name);
    std::string text = form == MESSAGES_GNU ? gnu_form(message, file, line_number)
                                            : own_form(message, file, line_number);
    // The text is an argument, not the format, so that a percent sign in a file name prints as it
    // is.
    dos::Printf("%s", text.c_str());
    if (kept != nullptr) {
        keep(message, line_number);
    }
}
