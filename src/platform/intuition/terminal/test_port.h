// What the tests need beyond the toolkit's interface: acting as a person
// does, reading what a person sees, and the screen of the terminal itself.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/intuition/intuition.h"

namespace intuition {

// Acting as a person does. Each returns once the input it makes is queued.
void queue_input(Object* window_object, std::uint32_t event);
void focus(Object* gadget);
// A click: the edit in the focused field of that window ends first.
void press(Object* button);
void press_shortcut(Object* window_object, char letter);
// Focuses the field and replaces its text as typing does; the edit goes on.
void type_text(Object* string_gadget, const char* text);
// Return in the field.
void end_edit(Object* string_gadget);
void enter_number(Object* integer_gadget, std::int32_t number);
void click_checkbox(Object* checkbox);
void choose_row(Object* listbrowser, int row);
void choose_tab(Object* clicktab, int tab);
void close_window(Object* window_object);

// Reading what a person sees.
bool is_enabled(Object* gadget);
bool is_open(Object* window_object);
std::string title_of(Object* window_object);
// A text field's bytes, a number field's number, a checkbox's "on" or "off".
std::string text_shown(Object* gadget);
// Each row's column texts joined by "|".
std::vector<std::string> rows_of(Object* listbrowser);
int selected_row(Object* listbrowser);
int current_tab(Object* clicktab);
// "title|body|button" of the requester over the window, "" for none.
std::string requester_of(Object* window_object);
void answer_requester(Object* window_object);
// The window's controls as text, one a line.
std::string describe(Object* window_object);

// The terminal itself.
// Takes the screen from these files instead of standard input and output.
void use_terminal(std::FILE* input, std::FILE* output);
// One key as the terminal gives it (a character, or a Key of keys.h).
void send_key(int key);
void send_click(int x, int y);
// The terminal changed to `columns` by `lines`.
void resize_screen(int columns, int lines);
// Draws the screen and returns its lines as UTF-8, trailing blanks cut.
std::vector<std::string> screen_lines();
// The window that has the keyboard, or none.
Object* active_window_object();
// The gadget with the focus in the window, or none.
Object* focused_gadget(Object* window_object);

}  // namespace intuition
