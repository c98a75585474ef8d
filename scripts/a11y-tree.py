#!/usr/bin/python3
"""Prints what a screen reader is told of a running Pondrel, over AT-SPI.

Opens the panels named on the command line one after another (through the
same toolbar buttons and menu items a screen reader user would press),
prints every child of the canvas as the accessibility bus hands it out
(role, name, text or value, focused state, place on the screen), moves the
panel's cursor or selection once and prints what changed together with the
events the bus sent, then closes the panel with its OK button.

  panels: open (the first recent file), analysis, weight-plot, goal-plot,
          editor, file-info; with no panel named: the main display.

Needs a session bus with the accessibility bus running and Pondrel started
with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1; scripts/a11y-try.sh sets all that
up under a virtual display.
"""
import argparse
import sys
import time

import pyatspi
from gi.repository import GLib

OPENERS = {
    "open": "1 ",  # the first recent file: its menu item starts with "1 "
    "analysis": "Weight/Calorie Analysis",
    "weight-plot": "Weight Plot",
    "goal-plot": "Goal Plot",
    "editor": "Edit Weight File",
    "file-info": "Change File Info",
}
# The control a move changes, by the start of its name, and by how much.
MOVERS = {
    "weight-plot": ("Cursor on", -1),
    "goal-plot": ("Cursor on", -1),
    "editor": ("Plan day", -1),
    "file-info": ("Change ", +1),
}


EVENTS = []  # what the bus has sent since the listener was set up


def listen():
    for kind in ("object:children-changed", "object:property-change:accessible-name",
                 "object:text-changed", "object:state-changed:focused"):
        pyatspi.Registry.registerEventListener(EVENTS.append, kind)


def wait(seconds):
    """Lets the bus deliver for a while."""
    GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop() or False)
    pyatspi.Registry.start()


def find_app(timeout=15):
    end = time.time() + timeout
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == "Pondrel":
                return app
        time.sleep(0.5)
    sys.exit("a11y-tree: no application named Pondrel on the accessibility bus")


def find(root, test):
    """The first object under root (depth first) that passes test."""
    try:
        if test(root):
            return root
        for i in range(root.childCount):
            hit = find(root.getChildAtIndex(i), test)
            if hit is not None:
                return hit
    except Exception:  # an object that went while we looked
        return None
    return None


def showing(obj):
    return obj.getState().contains(pyatspi.STATE_SHOWING)


def canvas_of(app):
    frame = find(app, lambda o: o.getRole() == pyatspi.ROLE_FRAME)
    return find(frame, lambda o: o.getRole() in (pyatspi.ROLE_FILLER, pyatspi.ROLE_PANEL))


def describe(obj):
    role = obj.getRoleName()
    name = obj.name
    parts = [f"{role:12} {name!r}"]
    try:
        text = obj.queryText().getText(0, -1)
        if text and text != name:
            parts.append(f"text {text!r}")
    except NotImplementedError:
        pass
    try:
        parts.append(f"value {obj.queryValue().currentValue:g}")
    except NotImplementedError:
        pass
    if obj.getState().contains(pyatspi.STATE_FOCUSED):
        parts.append("focused")
    try:
        box = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        parts.append(f"at {box.x},{box.y} {box.width}x{box.height}")
    except NotImplementedError:
        pass
    return "  ".join(parts)


def children(canvas):
    out = []
    for i in range(canvas.childCount):
        child = canvas.getChildAtIndex(i)
        if child is not None and showing(child):
            out.append(describe(child))
    return out


def press(app, label):
    item = find(app, lambda o: o.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_MENU_ITEM)
                and o.name.startswith(label))
    if item is None:
        sys.exit(f"a11y-tree: nothing to press named {label!r}")
    item.queryAction().doAction(0)


def move(canvas, panel):
    start, step = MOVERS[panel]
    control = find(canvas, lambda o: showing(o) and o.name.startswith(start)
                   and o.getRole() == pyatspi.ROLE_SCROLL_BAR)
    if control is None:
        print(f"  (no control named {start!r}...)")
        return
    value = control.queryValue()
    value.currentValue = value.currentValue + step


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("panels", nargs="*", choices=sorted(OPENERS), metavar="panel")
    args = parser.parse_args()

    app = find_app()
    canvas = canvas_of(app)
    listen()
    wait(0.5)
    if not args.panels:
        print("== main display")
        print("\n".join(children(canvas)))
    for panel in args.panels:
        press(app, OPENERS[panel])
        wait(1.0)
        if panel == "open":
            print("== opened:", find(app, lambda o: o.getRole() == pyatspi.ROLE_FRAME).name)
            continue
        before = children(canvas)
        print(f"== {panel}")
        print("\n".join(before))
        if panel in MOVERS:
            del EVENTS[:]
            move(canvas, panel)
            wait(1.0)
            after = children(canvas)
            kinds = sorted({str(e.type) for e in EVENTS})
            print(f"-- after one move: {len(EVENTS)} events ({', '.join(kinds)})")
            for line in after:
                if line not in before:
                    print("  +", line)
            for line in before:
                if line not in after:
                    print("  -", line)
        press(canvas, "OK")
        wait(0.5)


if __name__ == "__main__":
    main()
