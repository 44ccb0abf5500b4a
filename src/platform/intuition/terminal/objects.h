// The objects of the toolkit as the terminal draws them. Used only inside
// the terminal backend.
//
// Every object has a place in its window (columns and lines inside the
// frame), measured from the bottom up and handed out from the top down.
// A control that takes the keyboard answers keys while it has the focus.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/intuition/as_kind.h"
#include "platform/intuition/description.h"
#include "platform/intuition/intuition.h"
#include "platform/intuition/object_count.h"
#include "platform/intuition/object_tree.h"
#include "platform/intuition/terminal/canvas.h"
#include "platform/intuition/terminal/keys.h"

namespace intuition {

class WindowObject;

struct Size {
    int width = 0;
    int height = 0;
};

// What a key did to the control that has the focus: a key it ignored goes
// to its window.
enum class KeyResult { IGNORED, TAKEN };

struct Object : ObjectTree<Object, WindowObject> {
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // What it is, said by each kind of object itself.
    virtual Kind kind() const = 0;
    // Disabled itself or inside a disabled group.
    bool is_disabled() const;

    // The smallest size it can be drawn in.
    virtual Size minimum() const { return {}; }
    // Takes `area` and places the objects inside it.
    virtual void arrange(const Rect& area);
    // Settles what it shows of itself (the part of a long text, the rows in
    // view) around its cursor, and what lies in it does; drawing then
    // shows that.
    virtual void settle_view();
    // Draws itself and what lies in it, as settled.
    virtual void draw(Canvas& canvas) const;
    // It has the keyboard focus of the active window.
    bool has_focus() const;
    // Whether Tab can stop here.
    virtual bool takes_focus() const { return false; }
    // The focus leaves; that ends an edit.
    virtual void focus_lost() {}
    // Answers a key while it has the focus: TAKEN when the key did
    // something here, IGNORED to leave it to the window (Tab moves the
    // focus, F7 and F8 turn the pages).
    virtual KeyResult key(KeyPress) { return KeyResult::IGNORED; }
    // A click at (x, y) of its window, inside its place.
    virtual void click(int, int) {}
    // Where the cursor stands while it has the focus; none hides it.
    virtual bool cursor(int*, int*) const { return false; }
    // Text pasted while it has the focus, as code points; a control that
    // takes no text does nothing.
    virtual void paste(const std::vector<char32_t>&) {}
    virtual bool is_visible_child(const Object*) const { return true; }

    Rect place;
    bool disabled = false;
    std::string name;  // for a control without a label of its own
    ObjectCount count;
};

}  // namespace intuition
