#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Reads the running program's window through AT-SPI, as a screen reader does:
each control's role, name, description and key binding, the result fields'
read-only state and the check box's checked state, and field texts after a
real key press and after real shortcuts, sent with xdotool; and that a
BIN field full of digits shows every one of them on screen.
Usage: atspi_check.py WINDOW_ID PID"""
import os
import subprocess
import sys
import time

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from window_controls import BUTTONS, CHECK_BOX, FIELDS  # noqa: E402

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what, file=sys.stderr)


def eventually(read, expected, seconds=10):
    """Polls read() until it returns expected or time runs out; returns the last value."""
    deadline = time.monotonic() + seconds
    while True:
        value = read()
        if value == expected or time.monotonic() > deadline:
            return value
        time.sleep(0.1)


def find_application(name, pid, seconds=30):
    """The application of that name and process on the accessibility bus."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == name and app.get_process_id() == pid:
                return app
        time.sleep(0.2)
    return None


def controls(app):
    """Every accessible under the application, by name."""
    found = {}
    stack = [app]
    while stack:
        node = stack.pop()
        for child in node:
            if child is None:
                continue
            if child.name:
                found.setdefault(child.name, child)
            stack.append(child)
    return found


def control(app, name, seconds=10):
    """The accessible of that name under the application, once the tree has it.

    A walk skips a child that did not answer (pyatspi gives None for it), and
    with it every control below; seen under load right after a message box
    closed, when the application's list of windows still names the box.
    """
    deadline = time.monotonic() + seconds
    while True:
        found = controls(app).get(name)
        if found is not None or time.monotonic() > deadline:
            return found
        time.sleep(0.1)


def states(acc):
    return acc.getState()


def text_of(acc):
    text = acc.queryText()
    return text.getText(0, text.characterCount)


def within_field(field, name):
    """The field's first and last characters, where the program says they are
    on screen, lie within the field's own box there."""
    text = field.queryText()
    box = field.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    right, bottom = box.x + box.width, box.y + box.height
    for which, offset in (("first", 0), ("last", text.characterCount - 1)):
        x, y, width, height = text.getCharacterExtents(offset, pyatspi.DESKTOP_COORDS)
        check(width > 0 and box.x <= x and x + width <= right and box.y <= y and y + height <= bottom,
              f"{name}: its {which} digit is at x {x}..{x + width}, y {y}..{y + height}, outside the field"
              f" at x {box.x}..{right}, y {box.y}..{bottom}")


def key(*keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True, timeout=20)


def main():
    window, pid = sys.argv[1], int(sys.argv[2])
    app = find_application("Bitvane", pid)
    if app is None:
        print(f"FAIL: no application \"Bitvane\" of process {pid} on the accessibility bus", file=sys.stderr)
        return 1
    by_name = controls(app)

    for name, read_only in FIELDS.items():
        field = by_name.get(name)
        check(field is not None, f"no field named {name!r}")
        if field is None:
            continue
        check(field.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY),
              f"{name}: role {field.getRoleName()}")
        description = field.description
        check(description.startswith(("Register 1 in", "Register 2 in", "The result register in")),
              f"{name}: description {description!r}")
        state = states(field)
        shown_read_only = state.contains(pyatspi.STATE_READ_ONLY) or not state.contains(pyatspi.STATE_EDITABLE)
        check(shown_read_only == read_only, f"{name}: read-only {shown_read_only}, expected {read_only}")
        check(("Read-only" in description) == read_only, f"{name}: description {description!r}")
        check(text_of(field) == "0", f"{name}: text {text_of(field)!r} at start")

    for name, shortcut in BUTTONS.items():
        button = by_name.get(name)
        check(button is not None, f"no button named {name!r}")
        if button is None:
            continue
        check(button.getRole() == pyatspi.ROLE_PUSH_BUTTON, f"{name}: role {button.getRoleName()}")
        check(f"Shortcut: {shortcut}" in button.description, f"{name}: description {button.description!r}")
        action = button.queryAction()
        bindings = [action.getKeyBinding(i) for i in range(action.nActions)]
        check(shortcut in bindings, f"{name}: key bindings {bindings!r}")

    box = by_name.get(CHECK_BOX)
    check(box is not None, f"no check box named {CHECK_BOX!r}")
    if box is not None:
        check(box.getRole() == pyatspi.ROLE_CHECK_BOX, f"check box: role {box.getRoleName()}")
        check("Shortcut: Alt+R" in box.description, f"check box: description {box.description!r}")
        check(not states(box).contains(pyatspi.STATE_CHECKED), "check box checked at start")

    if failures:
        return 1
    reg1_hex, reg1_dec = by_name["Reg 1 HEX"], by_name["Reg 1 DEC"]
    reg2_hex, reg2_bin = by_name["Reg 2 HEX"], by_name["Reg 2 BIN"]
    res_hex = by_name["Reg Res HEX"]

    # The focus starts in Reg 1 HEX with its text selected: a key replaces it.
    check(states(reg1_hex).contains(pyatspi.STATE_FOCUSED), "Reg 1 HEX is not focused at start")
    subprocess.run(["xdotool", "type", "--window", window, "--delay", "30", "a"], check=True, timeout=20)
    check(eventually(lambda: text_of(reg1_dec), "10") == "10", f"Reg 1 DEC reads {text_of(reg1_dec)!r} after 'a'")

    # Alt+Left shifts the register whose field has the focus, which stays.
    key("alt+Left")
    check(eventually(lambda: text_of(reg1_hex), "14") == "14", f"Reg 1 HEX reads {text_of(reg1_hex)!r} after Alt+Left")
    check(text_of(reg1_dec) == "20", f"Reg 1 DEC reads {text_of(reg1_dec)!r} after Alt+Left")
    check(states(reg1_hex).contains(pyatspi.STATE_FOCUSED), "the focus left Reg 1 HEX after Alt+Left")

    # Alt+R ticks the check box without taking the focus.
    key("alt+r")
    check(eventually(lambda: states(box).contains(pyatspi.STATE_CHECKED), True), "Alt+R did not tick the check box")
    check(states(reg1_hex).contains(pyatspi.STATE_FOCUSED), "the focus left Reg 1 HEX after Alt+R")

    # Into Reg 2 as a screen reader moves there, type, shift Reg 2, then ADD.
    reg2_hex.queryComponent().grabFocus()
    check(eventually(lambda: states(reg2_hex).contains(pyatspi.STATE_FOCUSED), True), "Reg 2 HEX did not take the focus")
    subprocess.run(["xdotool", "type", "--window", window, "--delay", "30", "3"], check=True, timeout=20)
    check(eventually(lambda: text_of(reg2_bin), "11") == "11", f"Reg 2 BIN reads {text_of(reg2_bin)!r} after '3'")
    key("alt+Left")
    check(eventually(lambda: text_of(reg2_hex), "6") == "6", f"Reg 2 HEX reads {text_of(reg2_hex)!r} after Alt+Left")
    check(text_of(reg1_hex) == "14", f"Reg 1 HEX reads {text_of(reg1_hex)!r} after Alt+Left in Reg 2")
    key("alt+a")
    check(eventually(lambda: text_of(res_hex), "1A") == "1A", f"Reg Res HEX reads {text_of(res_hex)!r} after Alt+A")
    check(eventually(lambda: text_of(reg1_hex), "1A") == "1A", f"Reg 1 HEX reads {text_of(reg1_hex)!r} after Alt+A")
    check(states(reg2_hex).contains(pyatspi.STATE_FOCUSED), "the focus left Reg 2 HEX after Alt+A")

    # 32 digits in a BIN field. In a font too wide for them the line edit
    # scrolls, and the leading digits fall out of sight on the left with
    # nothing on screen to say so.
    reg1_bin = by_name["Reg 1 BIN"]
    reg1_hex.queryComponent().grabFocus()
    check(eventually(lambda: states(reg1_hex).contains(pyatspi.STATE_FOCUSED), True), "Reg 1 HEX did not take the focus")
    subprocess.run(["xdotool", "type", "--window", window, "--delay", "30", "deadbeef"], check=True, timeout=20)
    bits = "11011110101011011011111011101111"
    check(eventually(lambda: text_of(reg1_bin), bits) == bits, f"Reg 1 BIN reads {text_of(reg1_bin)!r} after DEADBEEF")
    if text_of(reg1_bin) == bits:
        within_field(reg1_bin, "Reg 1 BIN")

    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
