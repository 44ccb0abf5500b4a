// The window toolkit: libraries and classes, the public screen, and objects
// (windows, layout groups, gadgets and images) with their attributes and
// methods, drawn by a backend (qt/ or terminal/). Nothing here names a type
// of either.
//
// Text is 8-bit: a byte shows as the character of the same number and comes
// back unchanged. A text field takes no line break and no zero.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/exec/list.h"
#include "platform/exec/signals.h"

namespace intuition {

// --- Libraries and classes ------------------------------------------------

struct Library;
struct Interface;

// Opens a library or class by name; none when it cannot be opened.
Library* OpenLibrary(const char* name, int version);
void CloseLibrary(Library* library);

// The library's interface of that name; none when it cannot be had.
Interface* GetInterface(Library* library, const char* name, int version);
void DropInterface(Interface* interface);

// --- The public screen ----------------------------------------------------

struct Screen;

// Connects to the display and locks its default public screen; none when
// there is no display. Never ends the program.
Screen* LockPubScreen();
void UnlockPubScreen(Screen* screen);
// Why the last LockPubScreen gave none, and what to use instead, as one
// line without its newline; "" when it gave a screen, or when the test
// switch made it fail.
std::string pubscreen_failure();
// Whether the screen that LockPubScreen locks takes standard output for
// itself (a terminal's screen, a page's protocol), holding or framing what
// the program prints from then on: nothing may print while it is locked.
// Where it does not, another thread may print and read files meanwhile.
bool screen_takes_output();

// --- Objects --------------------------------------------------------------

struct Object;  // a window object, layout group, gadget or image
struct Window;  // an open window

// A child of a layout group: the object, the text of the label image that
// stands to its left (none for no label), and whether it keeps its minimum
// size in the group's direction (weight 0) instead of sharing the extra
// space.
struct Child {
    Object* object;
    const char* label = nullptr;
    bool fixed = false;
};

enum Orientation { LAYOUT_VERTICAL, LAYOUT_HORIZONTAL };

struct LayoutSpec {
    Orientation orientation = LAYOUT_VERTICAL;
    const char* frame_label = nullptr;  // a framed group with this label
    bool even_size = false;             // every child as wide as the widest
    bool margins = true;
};

struct Column {
    const char* title;
    int width_percent;
};

struct WindowSpec {
    const char* title;
    const char* screen_title;
    const char* icon_title;  // with an iconify gadget; none for a window without
    exec::MsgPort* app_port;
};

// Each of these returns none when the object cannot be made. A group, page
// group, tab strip or window given a child that is none is not made either,
// and disposes the children it was given.
Object* NewLayout(const LayoutSpec& spec, const std::vector<Child>& children);
Object* NewPageGroup(std::initializer_list<Object*> pages);
// A tab strip bound to a page group; choosing a tab shows its page.
Object* NewClickTab(int id, std::initializer_list<const char*> tabs, Object* pages);
// "_" marks the letter after it as the button's keyboard shortcut.
Object* NewButton(int id, const char* text);

// How a text field shows its text and tells of its edits.
struct FieldOptions {
    bool hidden = false;   // its characters are not shown (a password)
    bool reports = false;  // a gadget-up when an edit ends
};

// `max_chars` counts the terminating zero.
Object* NewString(int id, int max_chars, const char* text, FieldOptions options);
Object* NewInteger(int id, std::int32_t minimum, std::int32_t maximum, std::int32_t number);

// How a checkbox starts and whether it tells of its clicks.
struct CheckBoxOptions {
    bool selected = false;
    bool reports = false;  // a gadget-up when it is checked or unchecked
};

Object* NewCheckBox(int id, const char* text, CheckBoxOptions options);
Object* NewListBrowser(int id, std::initializer_list<Column> columns, bool column_titles);
Object* NewSpace();
// A separator line across the group.
Object* NewBevel();
Object* NewWindowObject(const WindowSpec& spec, Object* root);

// Disposes an object with everything in it; a window object also closes its
// window. None is allowed.
void DisposeObject(Object* object);

// --- Attributes -----------------------------------------------------------
// An attribute set while the gadget's window is closed shows when it opens.

void set_disabled(Object* gadget, bool disabled);
void set_text(Object* string_gadget, const char* text);
const char* text_of(Object* string_gadget);
void set_number(Object* integer_gadget, std::int32_t number);
std::int32_t number_of(Object* integer_gadget);
void set_checked(Object* checkbox, bool checked);
bool is_checked(Object* checkbox);

// LISTBROWSER_Labels: shows `list`, or no list for none (and forgets the
// selection). Attaching the list that detach_labels took away keeps its
// selected row while that entry is still in the list.
void set_labels(Object* listbrowser, exec::List* list);
// LISTBROWSER_Labels ~0, for the refresh of a list that changes: the list
// browser shows no list until it is attached again; nothing is drawn.
void detach_labels(Object* listbrowser);
exec::List* labels_of(Object* listbrowser);
exec::Node* selected_node_of(Object* listbrowser);
// Selects the row of `node` (none: no row); returns its index, or -1.
int select_node(Object* listbrowser, exec::Node* node);
void make_visible(Object* listbrowser, int index);

void set_window_title(Object* window_object, const char* title);
// The control of the window that has the keyboard focus each time the
// window opens (none: the first control the backend finds).
void set_first_focus(Object* window_object, Object* gadget);

// The name that assistive tools give a gadget that has no label.
void set_accessible_name(Object* gadget, const char* name);

// --- Window methods -------------------------------------------------------

inline constexpr std::uint32_t WMHI_CLASSMASK = 0xffff0000;
inline constexpr std::uint32_t WMHI_GADGETMASK = 0x0000ffff;
inline constexpr std::uint32_t WMHI_CLOSEWINDOW = 0x10000;
inline constexpr std::uint32_t WMHI_GADGETUP = 0x20000;

// WM_OPEN: opens the window centred, or raises and activates the window
// already open and returns it; none when it cannot be opened. A window
// opened again keeps the size it had when it was closed.
Window* WM_OPEN(Object* window_object);
// WM_CLOSE: closes the window; the object and its gadgets stay, and input
// still queued for it is dropped.
void WM_CLOSE(Object* window_object);
// WM_HANDLEINPUT: the next queued input event, or 0 when none is left.
std::uint32_t WM_HANDLEINPUT(Object* window_object);
// WINDOW_SigMask: the signal of an open window's input, else 0.
std::uint32_t sig_mask_of(Object* window_object);

// Shows `body` in a requester over the window, with the buttons that
// `buttons` names, apart by "|" ("_" marks a button's key, as in
// "_Write Over|_Go Back"), and returns at once. The requester goes when one
// of its buttons is pressed; closing it (Escape) presses the last one,
// which is also the one that Return presses at first. With an `answer_id`
// other than 0, pressing the button at `i` (0 for the first) then queues
// a gadget-up of `answer_id` + `i` in the window's input.
void EasyRequest(Object* window_object, const char* title, const char* body, const char* buttons,
                 int answer_id = 0);

// --- Test switches --------------------------------------------------------

void fail_open_library(const char* name);   // none: no failure
void fail_get_interface(const char* name);  // none: no failure
void fail_screen(bool fail);
// The `n`th object made from now on fails (1 = the next); 0 switches off.
void fail_new_object(long n);
// The `n`th WM_OPEN from now on fails; 0 switches off.
void fail_window_open(long n);
// The number of objects that exist now.
long live_objects();
// The number of libraries and interfaces open now.
long open_libraries();

}  // namespace intuition
