// The line protocol between the web backend and its page: one JSON object a
// line, each with its "type".
//
// Out, to the page:
//   {"type":"open","window":W,"focus":H,"tree":OBJECT}  a window opens
//   {"type":"close","window":W}                          it closes
//   {"type":"raise","window":W}                          it comes to the front
//   {"type":"update","window":W,"objects":[STATE,...]}   what changed in it
// An OBJECT is its STATE with "kind", its static members and "children";
// a STATE is {"id":H,"disabled":...} with what changes of its kind: a
// window's "title", "requester" ({"title","body","buttons":[...]} or
// false) and "focus" (the control the keyboard goes to; 0 for none), a field's "text", a number's
// "number", a checkbox's "on", a list's "rows" ([[column, ...], ...]) and "selected", a tab strip's
// and a page group's "current".
//
// In, from the page, each naming an object by its "id":
//   {"type":"focus","id":H}                   the keyboard on a control
//   {"type":"text","id":H,"text":T}           what a field shows as typed
//   {"type":"edit","id":H,"text":T,"end":"return"|"leave"}  its edit ends
//   {"type":"press","id":H}                   a button
//   {"type":"check","id":H,"on":B}            a checkbox clicked to B
//   {"type":"row","id":H,"row":N}             a row chosen
//   {"type":"tab","id":H,"tab":N}             a page chosen
//   {"type":"close","id":W}                   a window's close button
//   {"type":"shortcut","id":W,"key":"s"}      Alt and a button's letter
//   {"type":"answer","id":W,"button":N}       a requester's button
// A message that names no object of that kind, in an open window, shown,
// enabled and not under a requester, or that carries what a person could
// not have typed (a text beyond the field's limit, a line break, a number
// out of the field's digits), is ignored with a line on standard error.
#pragma once

#include <string>
#include <string_view>

#include "platform/intuition/web/window_object.h"

namespace intuition::web {

// The protocol's output goes to `fd` from now on.
void send_to(int fd);
// Whether the output could not be written (the page is gone).
bool output_lost();

void send_open(WindowObject* window);
void send_close(WindowObject* window);
void send_raise(WindowObject* window);
// Tells the page what changed in every open window since it was last told.
void send_changes();
// The page shows `object` as it is now (a person typed or clicked it so):
// no change of it is sent for that.
void page_shows(const Object& object);
// The page is told `object`'s state again with the next changes.
void page_forgets(const Object& object);

// The object with everything in it, as the open message gives it.
std::string object_json(const Object& object);

// Acts on one line from the page, as the person's action it tells of.
void take_line(std::string_view line);

}  // namespace intuition::web
