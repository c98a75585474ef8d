#!/usr/bin/python3
"""Drives a running Pondrel by keys under Orca and checks what Orca said.

Run by scripts/orca-check.sh, which starts the virtual display, the window
manager, the accessibility bus, speech-dispatcher, Orca (its speech going to
its debug log) and Pondrel in a prepared start-up folder. This script sends
keys with xdotool, as a user would, and after each step waits (with a
timeout) until Orca's debug log shows the speech the step must give.

  orca_check.py DEBUG_LOG WEIGHT_FILE START_DATE   (the plan's start, YYYY-MM-DD)

Exits 1, naming every point that was not heard, when any is missing.
"""
import datetime
import re
import subprocess
import sys
import time

MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)$", re.M)


def utterance(rest):
    """The spoken text of a log line's rest: Orca appends the voice after the quote."""
    for end in ("'{", "' {", "' voice="):
        if end in rest:
            return rest[: rest.rindex(end)]
    return rest.rstrip().removesuffix("'")


def date_text(d):
    return f"{MONTHS[d.month - 1]} {d.day}, {d.year}"


class Log:
    """Orca's debug log, read from where the last step left off."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.heard = []  # everything spoken so far

    def read(self):
        try:
            with open(self.path, "rb") as f:
                f.seek(self.offset)
                chunk = f.read()
        except FileNotFoundError:
            return []
        # Only whole lines: Orca may be writing the last one.
        end = chunk.rfind(b"\n") + 1
        self.offset += end
        text = chunk[:end].decode("utf-8", errors="replace")
        new = [utterance(m.group(1)) for m in SPOKEN.finditer(text)]
        self.heard += new
        return new

    def mark(self):
        self.read()
        return len(self.heard)

    def wait(self, phrase, since, timeout=10.0):
        """True once Orca has said `phrase` (a substring) after mark `since`."""
        end = time.time() + timeout
        while True:
            self.read()
            if any(phrase in said for said in self.heard[since:]):
                return True
            if time.time() > end:
                return False
            time.sleep(0.05)

    def quiet(self, for_seconds=0.4, timeout=5.0):
        """Waits until Orca has said nothing new for a moment."""
        end = time.time() + timeout
        count, last = self.mark(), time.time()
        while time.time() < end:
            time.sleep(0.05)
            now = self.mark()
            if now != count:
                count, last = now, time.time()
            elif time.time() - last >= for_seconds:
                return


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def key(name):
    xdotool("key", "--delay", "40", name)


def hold(modifier, name):
    """A shortcut with a modifier: under Orca a combined press does not reach the menu."""
    xdotool("keydown", modifier)
    time.sleep(0.1)
    xdotool("key", name)
    time.sleep(0.1)
    xdotool("keyup", modifier)


def open_view_menu(log):
    """Opens the View menu; a key pressed while Orca is busy may be lost, so tries again."""
    for _ in range(3):
        log.quiet()
        m = log.mark()
        hold("alt", "v")
        if log.wait("Change File Info", m, timeout=4):
            return True
        key("Escape")
    return False


def canvas_tree(panel, timeout=8.0, selected=False):
    """The canvas named `panel` as AT-SPI shows it: a list with, for each
    child, its name, or for a group (a framed box) the list of its children's
    names (with `selected`, only those in the selected state). None when no
    such canvas shows up."""
    import pyatspi  # Debian's, beside Orca

    def find(obj, depth=0):
        if obj is None or depth > 12:
            return None
        try:
            if obj.name == panel and obj.getRole() in (pyatspi.ROLE_PANEL, pyatspi.ROLE_GROUPING,
                                                        pyatspi.ROLE_FILLER, pyatspi.ROLE_CANVAS):
                return obj
            for child in obj:
                found = find(child, depth + 1)
                if found is not None:
                    return found
        except Exception:
            return None
        return None

    end = time.time() + timeout
    while True:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and "pondrel" in (app.name or "").lower():
                canvas = find(app)
                if canvas is not None and canvas.childCount:
                    out = []
                    for child in canvas:
                        if child is None or not child.getState().contains(pyatspi.STATE_SHOWING):
                            continue
                        if child.getRole() in (pyatspi.ROLE_PANEL, pyatspi.ROLE_GROUPING) and not child.name:
                            members = [m.name for m in child if m is not None and (
                                not selected or m.getState().contains(pyatspi.STATE_SELECTED))]
                            # The box's members name it as their parent.
                            if all(m.parent == child for m in child if m is not None):
                                out.append(members)
                            else:
                                out.append(["<member with another parent>"] + members)
                        else:
                            out.append(child.name)
                    return out
        if time.time() > end:
            return None
        time.sleep(0.2)


def box_starting(tree, first):
    """The box (list of names) of `tree` whose first member is `first`."""
    for item in tree or []:
        if isinstance(item, list) and item and item[0] == first:
            return item
    return None


def main():
    log = Log(sys.argv[1])
    weight_file = sys.argv[2]
    start = datetime.date.fromisoformat(sys.argv[3])
    day = lambda n: start + datetime.timedelta(days=n - 1)  # plan day n
    failures = []

    def expect(point, phrase, since, timeout=10.0):
        ok = log.wait(phrase, since, timeout)
        print(("heard    " if ok else "MISSING  ") + f"{point}: {phrase!r}", flush=True)
        if not ok:
            failures.append(point)
            print("         Orca said: " + " | ".join(log.heard[since:][-6:]), flush=True)
        return ok

    def check(point, ok, seen):
        """A point read from the AT-SPI tree rather than heard."""
        print(("seen     " if ok else "MISSING  ") + point, flush=True)
        if not ok:
            failures.append(point)
            print(f"         tree: {seen!r}"[:600], flush=True)
        return ok

    # The window is up and Orca has taken it in.
    if not expect("start", "Pondrel, Current File: NEW frame", 0, timeout=40):
        return 1
    log.quiet()

    # Open through the file dialog; the window is heard again afterwards.
    m = log.mark()
    hold("ctrl", "o")
    expect("open dialog", "Open Weight File", m)
    log.quiet()
    xdotool("type", "--delay", "20", weight_file)
    log.quiet()
    m = log.mark()
    key("Return")
    expect("window active after the dialog", "Pondrel, Current File: SAMPLE", m)
    log.quiet()

    # Weight plot: the panel's name and the cursor's day; every move heard.
    m = log.mark()
    open_view_menu(log)
    key("w")
    expect("weight plot names the panel", "Weight plot", m)
    expect("weight plot names the cursor's day", f"{date_text(day(15))}: 157.0 lb", m)
    log.quiet()
    results = box_starting(canvas_tree("Weight plot"), "WEIGHT RESULTS")
    rate = results.index("Current Rate:") if results and "Current Rate:" in results else -1
    check("the results box is a group, \"Current Rate:\" followed by its value",
          rate >= 0 and rate + 1 < len(results) and re.match(r"^(Lose|Gain) ", results[rate + 1]) is not None,
          results)
    for k, d, w in [("Left", 8, "158.5"), ("Right", 15, "157.0"), ("Prior", 8, "158.5"), ("Next", 15, "157.0")]:
        m = log.mark()
        key(k)
        expect(f"plot cursor {k}", f"{date_text(day(d))}: {w} lb", m)
        log.quiet()
    m = log.mark()
    key("Tab")
    expect("Tab from the day goes to OK", "OK", m)
    log.quiet()
    m = log.mark()
    key("space")
    log.quiet()

    # Editor: it opens on today (plan day 15); a weight and Enter, the next row.
    m = log.mark()
    open_view_menu(log)
    key("e")
    expect("editor names the panel", "Weight editor", m)
    expect("editor names the selected row", f"{date_text(day(15))}: 157 lb", m)
    log.quiet()
    tree = canvas_tree("Weight editor")
    listed = box_starting(tree, "Date")
    check("the editor's list is a group: headings, then each day with its weights",
          listed is not None and listed[:3] == ["Date", "Weight", "Goal"] and "EDIT WEIGHTS" not in listed, listed)
    month = next((b for b in tree or [] if isinstance(b, list) and b and b[0][:3] in MONTHS
                  and b[0][-4:].isdigit() and len(b) > 28), None)
    check("the calendar is a group of its own", month is not None and "Date" not in month, month)
    chosen = [b for b in canvas_tree("Weight editor", selected=True) or [] if isinstance(b, list) and b]
    check("the calendar's highlighted day is selected", chosen == [[str(day(15).day)]], chosen)
    xdotool("type", "--delay", "60", "156")
    log.quiet()
    m = log.mark()
    key("Return")
    expect("Enter speaks the next row's date", date_text(day(16)), m)
    log.quiet()
    m = log.mark()
    hold("alt", "o")
    log.quiet()

    # File information: Tab speaks each field's name and value.
    m = log.mark()
    open_view_menu(log)
    key("c")
    expect("file info names the panel", "Change file info", m)
    expect("file info names its first field", "Goal weight: 150", m)
    log.quiet()
    for phrase in ["Sex: Female", "Age: 30", "Height: 5 ft 6 in"]:
        m = log.mark()
        key("Tab")
        expect(f"Tab to {phrase.split(':')[0]}", phrase, m)
        log.quiet()
    # Back to the goal weight, down by 60 pounds: too fast, the check refuses.
    for _ in range(3):
        key("shift+Tab")
    log.quiet()
    for _ in range(6):
        key("Next")
    log.quiet()
    m = log.mark()
    hold("alt", "o")
    expect("a failed check speaks its message",
           "Weight should not change by more than two pounds per week. Please adjust - suggestion shown.", m)
    log.quiet()
    key("Return")  # the message's OK
    log.quiet()
    m = log.mark()
    hold("alt", "o")  # the suggestion passes
    log.quiet()

    # Analysis: the calorie table row by row with its headers.
    m = log.mark()
    open_view_menu(log)
    key("a")
    expect("analysis names the panel", "Weight and calorie analysis", m)
    log.quiet()
    tree = canvas_tree("Weight and calorie analysis")
    profile, analysis = box_starting(tree, "PROFILE:"), box_starting(tree, "WEIGHT ANALYSIS:")
    numbers = re.compile(r"^\d{4}$")
    check("the profile box is a group without the calorie table",
          profile is not None and "Goal" in profile and not any(numbers.match(n) for n in profile), profile)
    rows = []
    if analysis:
        rows = [analysis[i:i + 3] for i, n in enumerate(analysis) if numbers.match(n)]
    check("the analysis box holds the calorie table row by row",
          len(rows) == 4 and all(len(r) == 3 and r[1].endswith(" lb") for r in rows), rows)
    row = re.compile(r"^Calories Per Day \d{4}, (Gain|Lose) Per Week (\d\.\d) lb, Weeks to Goal \d+\.\d\.?$")
    m = log.mark()
    key("Tab")
    log.quiet()
    key("Tab")
    expect("calorie table's first row with its headers", "Calories Per Day", m)
    log.quiet()
    for rate in ["1.0", "1.5", "2.0"]:
        m = log.mark()
        key("Down")
        expect(f"calorie table's row of {rate} lb a week", f"Per Week {rate} lb", m)
        log.quiet()
    rows = [said for said in log.heard if "Calories Per Day" in said]
    stray = [said for said in rows if not row.match(said)]
    print(("heard    " if rows and not stray else "MISSING  ") + "each table row read alone (no goal weight inside)"
          + "".join(f"\n         read: {said!r}" for said in stray), flush=True)
    if stray or not rows:
        failures.append("table rows read alone")
    m = log.mark()
    hold("alt", "o")
    log.quiet()

    # Help: a window of its own, read line by line with the caret.
    m = log.mark()
    key("F1")
    expect("help opens as a window", "Pondrel Help", m)
    log.quiet()
    m = log.mark()
    key("Down")
    log.quiet()
    lines = [said for said in log.heard[m:] if said.strip() and said.strip() not in ("down",)]
    ok = bool(lines)
    print(("heard    " if ok else "MISSING  ") + f"help read by the caret: {lines[:1]!r}", flush=True)
    if not ok:
        failures.append("help read by the caret")
    log.quiet()
    key("ctrl+Home")
    log.quiet()
    m = log.mark()
    key("Tab")
    expect("Tab to the first link speaks it", "Getting started", m, timeout=5)
    log.quiet()
    m = log.mark()
    key("Tab")
    expect("Tab to the next link speaks it", "The File menu", m, timeout=5)
    log.quiet()
    key("Escape")
    log.quiet()

    # A new file has no weights: the plot's notice is read out.
    m = log.mark()
    hold("alt", "f")
    log.wait("New Weight File", m, timeout=4)
    key("n")
    expect("the save question is read", "Do you want to save the current file before you start a new file?", m)
    log.quiet()
    key("n")  # No
    log.quiet()
    m = log.mark()
    hold("alt", "o")  # the new plan's file information: OK
    log.quiet()
    m = log.mark()
    open_view_menu(log)
    key("w")
    expect("a plot without weights reads its notice", "No weight values found.", m)
    log.quiet()
    key("Return")
    log.quiet()

    print()
    if failures:
        print(f"orca-check: {len(failures)} point(s) not heard: " + "; ".join(failures))
        return 1
    print("orca-check: every point heard")
    return 0


if __name__ == "__main__":
    sys.exit(main())
