#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Uses the program as a blind user does, with Debian's screen reader Orca
beside it: starts Orca and the program, presses real keys with xdotool and
reads what Orca speaks from the SPEECH OUTPUT lines of its debug output, which
comes through a pseudo-terminal so that Orca writes it line by line. After
every step the phrases it must have caused are spoken, no other announcement
is, and the focus is where the user left it. From Qt 6.8 the program announces
through AT-SPI's announcement event, whose phrase Orca speaks as it is; before,
through a notification that it shows, which Orca speaks after its role.
Usage: orca_check.py PATH/TO/bitvane OUTPUT_DIR
(run by run_orca.sh, on its X server, session bus and accessibility bus)"""
import os
import pty
import re
import subprocess
import sys
import threading
import time
import tty

import pyatspi

from atspi_check import control, controls, eventually, find_application, states, text_of
# atspi_check has put tests/support on the path.
from operation_steps import FIRST_FOCUS, REG1_ONES, STEPS, key, typed
from window_close import close_and_check_exit

SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)$")
# The voice follows the text: "{...}" up to Orca 43, "[{...}]" from Orca 48.
SPOKEN_END = re.compile(r"^(.*)'\s*\[?\{.*\}\]?\s*$")
# Where Orca begins and ends handling an event: "vvvvv PROCESS OBJECT EVENT
# object:state-changed:focused vvvvv" in Orca 43, "vvvvv START PRIORITY-4
# OBJECT EVENT OBJECT:ANNOUNCEMENT (queue size: 0) vvvvv" in Orca 48.
EVENT_START = re.compile(r"^vvvvv .*OBJECT EVENT (\S+)")
EVENT_END = re.compile(r"^\^\^\^\^\^ .*OBJECT EVENT ")
ANNOUNCEMENT_EVENT = "object:announcement"
NOTIFIED = re.compile(r"^notification (.*)\.$")


class Said(str):
    """A text Orca spoke, with the AT-SPI event it was handling (`event`)."""

    def __new__(cls, text, event):
        said = super().__new__(cls, text)
        said.event = event
        return said


def is_announcement(text):
    return text.event == ANNOUNCEMENT_EVENT or NOTIFIED.match(text) is not None


# Whether the program announces through the announcement event (Qt 6.8 and
# later), as its toolkit version on the accessibility bus tells; set by run().
announces_by_event = False


class OrcaSpeech:
    """Orca's debug output, read as it is written; `spoken` holds its SPEECH OUTPUT texts."""

    def __init__(self, copy_path):
        self._master, self._slave = pty.openpty()
        tty.setraw(self._slave)
        self.terminal = os.ttyname(self._slave)
        self.spoken = []
        self._lock = threading.Lock()
        self._copy = open(copy_path, "w", encoding="utf-8")
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        pending = b""
        text = None  # a spoken text that goes on over more lines
        event = None  # the event Orca is handling
        while True:
            try:
                chunk = os.read(self._master, 65536)
            except OSError:
                return
            if not chunk:
                return
            pending += chunk
            *lines, pending = pending.split(b"\n")
            for raw in lines:
                line = raw.decode("utf-8", "replace").rstrip("\r")
                self._copy.write(line + "\n")
                if text is None:
                    handling = EVENT_START.match(line)
                    if handling:
                        event = handling.group(1).lower()
                    elif EVENT_END.match(line):
                        event = None
                    start = SPOKEN.search(line)
                    if not start:
                        continue
                    text, line = [], start.group(1)
                else:
                    line = line.strip()
                end = SPOKEN_END.match(line)
                text.append(end.group(1) if end else line)
                if end:
                    with self._lock:
                        self.spoken.append(Said("\n".join(text).strip(), event))
                    text = None

    def count(self):
        with self._lock:
            return len(self.spoken)

    def since(self, start):
        with self._lock:
            return self.spoken[start:]

    def wait_for(self, start, wanted, seconds=20):
        """Waits until every wanted item is spoken, in order, after position
        start; returns the position after the last, or None."""
        deadline = time.monotonic() + seconds
        while True:
            position, found = start, 0
            texts = self.since(start)
            for offset, text in enumerate(texts):
                if found < len(wanted) and wanted[found](text):
                    found += 1
                    position = start + offset + 1
            if found == len(wanted):
                return position
            if time.monotonic() > deadline:
                return None
            time.sleep(0.05)

    def close(self):
        self._copy.flush()


class Spoken:
    """What a step waits for Orca to speak: a test of one spoken text."""

    def __init__(self, test, describe, announcement):
        self.test, self.describe, self.announcement = test, describe, announcement

    def __call__(self, text):
        return self.test(text)


def announced(phrase):
    """Orca's words for one of the program's announcements: the phrase itself
    for an announcement event, after the role for a notification."""

    def heard(text):
        if announces_by_event:
            return text.event == ANNOUNCEMENT_EVENT and text == phrase
        return text == f"notification {phrase}."

    return Spoken(heard, f"the announcement {phrase!r}", True)


def saying(part):
    return Spoken(lambda text: part in text, f"speech containing {part!r}", False)


def whole_value(value):
    """Orca's words for the whole value selected, no digit cut off or added:
    the digits themselves, or, as Orca 43 says a run of one repeated digit,
    its count and the digit ("32 1 characters")."""
    forms = [re.escape(value)]
    if len(value) > 1 and len(set(value)) == 1:
        forms.append(f"{len(value)} {re.escape(value[0])} characters")
    pattern = re.compile(rf"(?<![0-9A-F])({'|'.join(forms)}) selected")
    return Spoken(lambda text: pattern.search(text) is not None,
                  f"speech with the whole value {value!r} selected", False)


def orca_steps():
    """The shared walk as Orca hears it: each step's announcements; where a
    step announces nothing, the message box it opens (its first line) or the
    control the focus moves to."""
    steps, focus = [], FIRST_FOCUS
    for step in STEPS:
        if step.phrases:
            wanted = [announced(phrase) for phrase in step.phrases]
        elif step.box:
            wanted = [saying(step.box.split("\n")[0])]
        elif step.focus != focus:
            wanted = [saying(step.focus)]
        else:
            wanted = []
        steps.append((step.what, step.action, wanted, step.focus, *([step.field] if step.field else [])))
        focus = step.focus
    return steps


# Each step: what the user does, what Orca must speak after it (in order),
# and which control has the focus afterwards; a typing step says nothing to
# wait for but the text it leaves in a field. The shared walk comes first.
ORCA_STEPS = orca_steps() + [
    # Into fields of several digits, whose whole values are spoken; then the
    # word and line keys in a field after typing, which must leave Orca and
    # the program answering.
    # Orca says the selected text: the whole value after Tab.
    ("Tab to Reg 1 BIN", key("Tab", "Tab"), [whole_value(REG1_ONES)], "Reg 1 BIN"),
    ("Tab to Reg 1 DEC", key("Tab"), [whole_value("4294967295")], "Reg 1 DEC"),
    ("type 12 in Reg 1 DEC", typed("12"), [], "Reg 1 DEC", ("Reg 1 HEX", "C")),
    ("Ctrl+Left in Reg 1 DEC", key("ctrl+Left"), [], "Reg 1 DEC"),
    ("Ctrl+Right in Reg 1 DEC", key("ctrl+Right"), [], "Reg 1 DEC"),
    ("Home in Reg 1 DEC", key("Home"), [], "Reg 1 DEC"),
    ("End in Reg 1 DEC", key("End"), [], "Reg 1 DEC"),
    ("Alt+A after the word and line keys", key("alt+a"), [announced("Reg Res = 19, hex 13")], "Reg 1 DEC"),
]


def focused_name(app):
    for name, acc in controls(app).items():
        if states(acc).contains(pyatspi.STATE_FOCUSED):
            return name
    return None


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def run(app_path, out):
    global announces_by_event
    speech = OrcaSpeech(os.path.join(out, "orca-debug.log"))
    failures = []
    orca_log = open(os.path.join(out, "orca.log"), "w")
    orca = subprocess.Popen(["orca", "--debug-file", speech.terminal], stdout=orca_log, stderr=subprocess.STDOUT)
    app = None
    try:
        if speech.wait_for(0, [saying("Screen reader on")], 60) is None:
            return ["Orca did not start"]
        app_log = open(os.path.join(out, "app.log"), "w")
        app = subprocess.Popen([app_path], stdout=app_log, stderr=subprocess.STDOUT)
        accessible = find_application("Bitvane", app.pid)
        if accessible is None:
            return [f"no application \"Bitvane\" of process {app.pid} on the accessibility bus"]
        qt = accessible.get_toolkit_version()
        announces_by_event = tuple(int(part) for part in qt.split(".")[:2]) >= (6, 8)
        # The window takes the focus in Reg 1 HEX, and Orca says so.
        start = speech.wait_for(0, [saying("Reg 1 HEX")], 30)
        if start is None:
            return ["Orca did not speak the focused Reg 1 HEX at start"]

        starts = []
        for what, action, wanted, focus, *field_text in ORCA_STEPS:
            begin = speech.count()
            starts.append(begin)
            action()
            if speech.wait_for(begin, wanted) is None:
                missing = ", ".join(w.describe for w in wanted)
                failures.append(f"after {what}: Orca did not speak {missing}; it said {speech.since(begin)!r}")
                break
            for field, expected_text in field_text:
                acc = control(accessible, field)
                if acc is None:
                    failures.append(f"after {what}: no control named {field!r} on the accessibility bus")
                    break
                now = eventually(lambda: text_of(acc), expected_text)  # noqa: B023
                if now != expected_text:
                    failures.append(f"after {what}: {field} reads {now!r}, not {expected_text!r}")
            now = eventually(lambda: focused_name(accessible), focus)
            if now != focus:
                failures.append(f"after {what}: the focus is on {now!r}, not {focus!r}")
            if failures:
                break
        # Announcements that no step asked for, or one said twice: each step's
        # speech runs until the next step begins.
        time.sleep(1.0)
        bounds = starts + [speech.count()]
        for index, (what, _action, wanted, *_rest) in enumerate(ORCA_STEPS[:len(starts)]):
            window = speech.since(bounds[index])[:bounds[index + 1] - bounds[index]]
            said = [text for text in window if is_announcement(text)]
            asked = [w for w in wanted if w.announcement]
            if len(said) != len(asked) or not all(w(text) for w, text in zip(asked, said)):
                failures.append(f"after {what}: announcements {said!r}, expected "
                                f"{[w.describe for w in asked]!r}")

        windows = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", r"^Bitvane v0\.1$"],
                                capture_output=True, text=True, check=False).stdout.split()
        if windows:
            failures += close_and_check_exit(app, windows[0])
        else:
            failures.append("the window was gone before it was closed")
        return failures
    finally:
        if app is not None:
            stop(app)
        stop(orca)
        speech.close()
        if failures:
            print("Orca said (with the event it was handling):", file=sys.stderr)
            for text in speech.since(0):
                print(f"  {text} ({text.event})", file=sys.stderr)


def main():
    app_path, out = sys.argv[1], sys.argv[2]
    failures = run(app_path, out)
    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
