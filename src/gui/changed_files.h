// What others did to the preferences files while the editor had them open:
// a Save or Use asks before it writes over a file that someone changed,
// replaced, removed or created since the editor read it (ENV:) or saw it
// at start (ENVARC:, which it does not read but replaces), over a file it
// cannot read now to tell, and over a file that it did not read whole.
#pragma once

#include <string>

#include "platform/dos/stamp.h"

// The answers of the requester that asks, as gadget-ups of the main window.
inline constexpr int ANSWER_WRITE_OVER = 1000;
inline constexpr int ANSWER_GO_BACK = 1001;

// Takes the stamp of the permanent file, and has the stamp of the file in
// use taken as it is read; both count as read whole until a failed read is
// noted. Call it right before the file in use is read.
void remember_prefs_files();

// Takes the stamp of the file in use from its reading, once it is read;
// anew when it was not read through.
void remember_prefs_file_read();

// Takes the stamp of `file`, one of the two, again, once the editor wrote it.
void remember_prefs_file(const char* file);

// Notes that `file`, one of the two, was read only in part: a read failed.
void note_prefs_file_not_read_whole(const char* file);

// What others did to `file`, one of the two, since its stamp: "" when
// nothing, else a line that names it and says what was found.
std::string change_of_prefs_file(const char* file);

// The stamp that change_of_prefs_file took of `file` last, for its save.
const dos::FileStamp* checked_stamp_of_prefs_file(const char* file);

// Takes what change_of_prefs_file found of `file` last as what the editor
// knows of it: the person chose to write over it. A change after that is
// a change again.
void accept_change_of_prefs_file(const char* file);
