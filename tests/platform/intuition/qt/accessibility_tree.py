"""What a screen reader reads of the desktop editor over AT-SPI: the roles
and names of its windows and controls, and the list's current row and
selection as the keyboard moves them. Run by accessibility_test.sh inside
a session bus with the editor showing its main window."""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL " + what)


def application():
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "quillmarsh-prefs":
                return app
        time.sleep(0.1)
    return None


def nodes(node):
    yield node
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield from nodes(child)


def window(app, title):
    for _ in range(100):
        for child in app:
            if child is not None and child.name == title:
                return child
        time.sleep(0.1)
    return None


def focusable(node):
    return node.getState().contains(pyatspi.STATE_FOCUSABLE)


def check_tree(top, what):
    everything = list(nodes(top))
    for node in everything:
        role = node.getRoleName()
        check(role != "layered pane", what + ": a layered pane")
        check(not (focusable(node) and node.name == ""),
              what + ": a focusable " + role + " without a name")
        check(not (role == "table column header" and node.name == ""),
              what + ": a column header without a name")
        check(not (role == "frame" and node is not top), what + ": a frame inside the window")
    return {(node.getRoleName(), node.name) for node in everything}


# The windows with their roles, and controls that each must show; a tab
# strip is called by its current tab.
WINDOWS = [
    ("frame", "QuillMarsh Preferences",
     [("page tab list", "Servers"), ("page tab", "Basic Settings"), ("text", "Directory"),
      ("tree", "Index files"), ("table column header", "Index files"),
      ("tree", "Servers"), ("table column header", "Port"), ("separator", ""),
      ("push button", "Save")]),
    ("dialog", "Properties for 'web'",
     [("page tab list", "Basic Settings"), ("text", "Name"), ("spin button", "Port"),
      ("tree", "Virtual Hosts"), ("push button", "OK")]),
]

events = []


def heard(event):
    if event.detail1 == 1:
        events.append((event.type, event.source.getRoleName(), event.source.name))


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "150"] + list(names), check=True)


def act_afresh(action):
    """Forgets the events told before (the bus hands them over once the
    registry listens again), then runs `action`."""
    events.clear()
    action()
    return False


def listen_while(action, seconds=1.5):
    """Runs `action` and collects the focus and selection events it gives."""
    events.clear()
    pyatspi.Registry.registerEventListener(
        heard, "object:state-changed:focused", "object:state-changed:selected")
    GLib.timeout_add(300, lambda: act_afresh(action))
    GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop() and False)
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(
        heard, "object:state-changed:focused", "object:state-changed:selected")
    return list(events)


def keyboard_focus(top):
    """The controls of `top` that say they have the keyboard, a list's rows
    left out, and the current page tab, which Qt always calls focused."""
    return [(node.getRoleName(), node.name) for node in nodes(top)
            if node.getRoleName() not in ("table cell", "page tab")
            and node.getState().contains(pyatspi.STATE_FOCUSED)]


def step(top, key, control, row=None, taken=False):
    """`key` moves the keyboard to `control` (role, name), or keeps it there:
    only that control is told focused, a list's row `row` last of all
    (after the list itself), and with `taken` the row is told selected."""
    told = listen_while(lambda: keys(key))
    what = "%s to %r: %r" % (key, control, told)
    focused = [e[1:] for e in told if e[0].endswith("focused")]
    own = [control] + ([("table cell", row)] if row is not None else [])
    check(all(e in own for e in focused), what + ": another control is told focused")
    if row is not None and not taken:
        check(focused[-1:] == [("table cell", row)], what + ": the row is not told last")
    if row is None:
        check(focused[-1:] == [control], what + ": the control is not told focused")
    if taken:
        check(told[-1:] == [("object:state-changed:selected", "table cell", row)],
              what + ": the row taken is not told last")
    check(keyboard_focus(top) == [control], what + ": has the keyboard: %r" % keyboard_focus(top))


def main():
    app = application()
    if app is None:
        print("FAIL the editor is not on the accessibility bus")
        return 1
    main_window = window(app, "QuillMarsh Preferences")
    # Through Basic Settings with Tab from "Directory": at each step only the
    # control with the keyboard says it has it; the list says its row on
    # entry, the row it takes with Space, and its row again where Down finds
    # no row after it; leaving the field of the row
    # for Save leaves no word of the list behind.
    step(main_window, "Tab", ("spin button", "Size limit"))
    step(main_window, "Tab", ("tree", "Index files"), row="start.html")
    step(main_window, "space", ("tree", "Index files"), row="start.html", taken=True)
    step(main_window, "Down", ("tree", "Index files"), row="start.html")   # the only row
    step(main_window, "Tab", ("push button", "New"))
    step(main_window, "Tab", ("push button", "Delete"))
    step(main_window, "Tab", ("text", "Index file name"))
    step(main_window, "Tab", ("push button", "Save"))
    keys(*["shift+Tab"] * 6)   # back to "Directory"
    # Ctrl+Tab from "Directory" takes the keyboard straight to the server
    # list on the next page, by way of no other control, and the list tells
    # its current row, the first time and each time again; Space takes the
    # row.
    step(main_window, "ctrl+Tab", ("tree", "Servers"), row="web")
    taken = listen_while(lambda: keys("space"))
    check(any(e[1] == "table cell" and e[2] == "web" and e[0].endswith("selected") for e in taken),
          "Space on a row: its selection is not told: %r" % taken)
    keys("Tab")
    back = listen_while(lambda: keys("shift+Tab"))
    check(any(e[1] == "table cell" and e[2] == "web" and e[0].endswith("focused") for e in back),
          "back in the list: its current row is not told: %r" % back)
    keys("Tab", "Tab", "space")   # past "New" to "Properties"
    for role, title, wanted in WINDOWS:
        top = window(app, title)
        check(top is not None, "no window " + title)
        if top is None:
            continue
        check(top.getRoleName() == role, title + ": role " + top.getRoleName())
        shown = check_tree(top, title)
        for control in wanted:
            check(control in shown, title + ": no %s %r" % control)
    return 1 if failures else 0


sys.exit(main())
