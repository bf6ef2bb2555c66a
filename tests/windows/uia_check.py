#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What a screen reader on Windows gets from the program, through UI
Automation, under Wine: starts the Windows program with Qt's windows platform
plugin and the UI Automation client (bitvane_uia_client.exe), which asks for
the window and so turns Qt's UI Automation on; checks the tree (each control's
name and control type); then presses real keys with xdotool and checks, after
each, the notifications the program raised (their texts, in order, none left
over) and the element with the focus. ADD's refusal must be a dialog in the
tree, with its text, and raise no notification.

Where the platform lets a client subscribe to notification events (real
Windows), the client's subscription says what was raised. Wine 10 has no such
subscription, and its UiaRaiseNotificationEvent does nothing but write each
call, with its text, to Wine's debug log (channel uiautomation, class fixme):
the program runs with that channel on and the test reads the calls there.
Wine's client answers names and control types only (help text, access key
and keyboard-focusable come back empty), so those are left to real Windows;
where the focus is it learns from the program's focus-changed events.
Usage: uia_check.py PATH/TO/bitvane.exe PATH/TO/bitvane_uia_client.exe OUTPUT_DIR
(run by run_uia_wine.sh in a Wine session)"""
import os
import queue
import re
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
from operation_steps import FIRST_FOCUS, STEPS, key  # noqa: E402
from window_close import close_and_check_exit  # noqa: E402
from window_controls import BUTTONS, CHECK_BOX, FIELDS, LABELS  # noqa: E402

TITLE = "Bitvane v0.1"
# Wine's record of a notification: the call, then its arguments, the text
# first among the strings (debugstr_w: L"...", every character outside
# printable ASCII as a backslash and four hex digits, "..." after a cut).
RAISED = re.compile(r":uiautomation:UiaRaiseNotificationEvent .*?L\"((?:[^\"\\]|\\.)*)\"(\.\.\.)?")
ESCAPE = re.compile(r"\\([0-9a-fA-F]{4}|.)")
SIMPLE_ESCAPES = {"n": "\n", "r": "\r", "t": "\t", '"': '"', "\\": "\\"}


def unescape_wine(text):
    def one(match):
        code = match.group(1)
        return chr(int(code, 16)) if len(code) == 4 else SIMPLE_ESCAPES.get(code, code)

    return ESCAPE.sub(one, text)


def unescape_client(text):
    return re.sub(r"\\(.)", lambda m: SIMPLE_ESCAPES.get(m.group(1), m.group(1)), text)


class Client:
    """bitvane_uia_client.exe, running under Wine: answers tree and focus, and
    reports notifications where it can subscribe to them."""

    def __init__(self, path, log_path):
        self._log = open(log_path, "w", encoding="utf-8")
        self._process = subprocess.Popen(["wine", path, TITLE], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                         stderr=self._log)
        self._answers = queue.Queue()
        self._lock = threading.Lock()
        self._notifications = []
        threading.Thread(target=self._read, daemon=True).start()
        ready = self._next_line(60)
        if ready is None or ready[0] != "ready":
            raise RuntimeError(f"the UI Automation client did not start: {ready!r}")
        self.subscribed = ready[1] == "events"

    def _read(self):
        for raw in self._process.stdout:
            fields = [unescape_client(f) for f in raw.decode("utf-8").rstrip("\n").split("\t")]
            if fields[0] == "notification":
                with self._lock:
                    self._notifications.append(fields[1])
            else:
                self._answers.put(fields)
        self._answers.put(None)

    def _next_line(self, seconds):
        try:
            return self._answers.get(timeout=seconds)
        except queue.Empty:
            return None

    def ask(self, command, seconds=60):
        """The lines the client answers to command, as lists of fields."""
        self._process.stdin.write(command.encode() + b"\n")
        self._process.stdin.flush()
        lines = []
        while True:
            line = self._next_line(seconds)
            if line is None:
                raise RuntimeError(f"the UI Automation client gave no whole answer to {command!r}: {lines!r}")
            if line[0] == "error":
                raise RuntimeError(f"the UI Automation client, asked {command!r}: {line[1]}")
            if line[0] == "done":
                return lines
            lines.append(line)

    def notifications(self):
        with self._lock:
            return list(self._notifications)

    def close(self):
        if self._process.poll() is None:
            try:
                self._process.stdin.close()
                self._process.wait(20)
            except (OSError, subprocess.TimeoutExpired):
                self._process.kill()
                self._process.wait()
        self._log.close()


class WineRecord:
    """The notifications that Wine's log shows the program raising."""

    def __init__(self, log_path):
        self._path = log_path

    def __call__(self):
        with open(self._path, encoding="utf-8", errors="replace") as log:
            calls = RAISED.findall(log.read())
        return [unescape_wine(text) + cut for text, cut in calls]


class Element:
    def __init__(self, control_type, name):
        self.control_type, self.name = control_type, name

    def __repr__(self):
        return f"{self.control_type} {self.name!r}"


def windows_in(client, which):
    """The main window ("tree") or the program's other windows ("others"),
    each as the list of its elements, the window's own first."""
    windows = []
    for kind, control_type, name in client.ask(which):
        if kind == "window":
            windows.append([])
        windows[-1].append(Element(control_type, name))
    return windows


def message_boxes(windows, text):
    """The windows that hold a text element `text` and an OK button."""
    return [w for w in windows
            if any(e.control_type == "Text" and e.name == text for e in w)
            and any(e.control_type == "Button" and e.name == "OK" for e in w)]


def check_tree(client):
    """Every control's name and control type, in the main window."""
    failures = []
    (window, *elements), = windows_in(client, "tree")
    if (window.control_type, window.name) != ("Window", TITLE):
        failures.append(f"the window is {window!r}")
    expected = ([(name, "Edit") for name in FIELDS] + [(name, "Button") for name in BUTTONS]
                + [(CHECK_BOX, "CheckBox")] + [(label, "Text") for label in LABELS])
    for name, control_type in expected:
        found = [e for e in elements if e.name.startswith(name)]
        if len(found) != 1 or found[0].control_type != control_type:
            failures.append(f"{control_type} {name!r}: the tree has {found!r}")
    for control_type, count in (("Edit", len(FIELDS)), ("Button", len(BUTTONS)), ("CheckBox", 1)):
        of_type = [e for e in elements if e.control_type == control_type]
        if len(of_type) != count:
            failures.append(f"{len(of_type)} elements of type {control_type}, not {count}: {of_type!r}")
    return failures


def eventually(read, good, seconds=20):
    """Polls read() until good(value) or time runs out; returns the last value."""
    deadline = time.monotonic() + seconds
    while True:
        value = read()
        if good(value) or time.monotonic() > deadline:
            return value
        time.sleep(0.1)


def focused(client):
    (_, _control_type, name), = client.ask("focus")
    return name


def start_walk(client):
    """The focus moved away and back to where the walk begins: under Wine the
    client learns where the focus is only from a focus-changed event."""
    key("Tab", "shift+Tab")()
    name = eventually(lambda: focused(client), lambda name: name == FIRST_FOCUS)
    return [] if name == FIRST_FOCUS else [f"the focus is on {name!r}, not {FIRST_FOCUS!r}, before the walk"]


def check_message_box(client, what, text, shown):
    """After the step `what`, a dialog with `text` and OK is open (shown) or
    gone (not shown)."""
    windows = eventually(lambda: windows_in(client, "others"), lambda w: bool(message_boxes(w, text)) == shown)
    boxes = message_boxes(windows, text)
    if not shown:
        return [f"after {what}: the message box is still open: {boxes!r}"] if boxes else []
    if len(boxes) != 1:
        return [f"after {what}: no dialog with the text {text!r} and OK among the windows {windows!r}"]
    print(f"after {what}, the message box: {boxes[0]!r}")
    if boxes[0][0].control_type != "Window":
        return [f"after {what}: the message box is a {boxes[0][0].control_type}, not a Window"]
    return []


def run_steps(client, raised):
    failures = []
    starts = []
    box_before = None
    for what, action, phrases, focus, _field, box in STEPS:
        phrases = list(phrases)
        begin = len(raised())
        starts.append(begin)
        action()
        now = eventually(raised, lambda said: len(said) >= begin + len(phrases))  # noqa: B023
        if now[begin:begin + len(phrases)] != phrases:
            failures.append(f"after {what}: raised {now[begin:]!r}, expected {phrases!r}")
            break
        name = eventually(lambda: focused(client), lambda name: name == focus)  # noqa: B023
        if name != focus:
            failures.append(f"after {what}: the focus is on {name!r}, not {focus!r}")
        if box:
            failures += check_message_box(client, what, box, True)
        elif box_before:
            failures += check_message_box(client, what, box_before, False)
        box_before = box
        if failures:
            break
    # Nothing raised that no step asked for: each step's notifications run
    # until the next step begins.
    time.sleep(1.0)
    said = raised()
    bounds = starts + [len(said)]
    for index, step in enumerate(STEPS[:len(starts)]):
        got = said[bounds[index]:bounds[index + 1]]
        what, phrases = step.what, list(step.phrases)
        if got != phrases and not failures:
            failures.append(f"after {what}: raised {got!r}, expected {phrases!r}")
    return failures


def walk(app, client_path, out, app_log_path, clients):
    """The whole check on the started program; returns the failures."""
    found = eventually(
        lambda: subprocess.run(["xdotool", "search", "--onlyvisible", "--name", r"^Bitvane v0\.1$"],
                               capture_output=True, text=True, check=False).stdout.split(),
        bool, 60)
    if not found:
        return ["the window did not appear"]
    window = found[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False, timeout=20)
    client = Client(client_path, os.path.join(out, "client.log"))
    clients.append(client)
    raised = client.notifications if client.subscribed else WineRecord(app_log_path)
    print(f"notifications read from {'the subscription' if client.subscribed else 'Wine log'}")
    failures = check_tree(client)
    if not failures:
        failures += start_walk(client)
    if not failures:
        failures += run_steps(client, raised)
    print("raised:", *(f"  {text}" for text in raised()), sep="\n")
    # After a failure a message box may still hold the program open.
    if not failures:
        failures += close_and_check_exit(app, window, 30)
    return failures


def main():
    app_path, client_path, out = sys.argv[1:4]
    app_log_path = os.path.join(out, "app.log")
    environment = dict(os.environ, WINEDEBUG="-all,fixme+uiautomation")
    environment.pop("QT_QPA_PLATFORM", None)
    clients = []
    with open(app_log_path, "w", encoding="utf-8") as app_log:
        app = subprocess.Popen(["wine", app_path], stdout=app_log, stderr=subprocess.STDOUT, env=environment)
        try:
            try:
                failures = walk(app, client_path, out, app_log_path, clients)
            except RuntimeError as error:
                failures = [str(error)]
            if failures:
                subprocess.run(["import", "-window", "root", os.path.join(out, "uia-failure.png")], check=False)
            return failures
        finally:
            for client in clients:
                client.close()
            if app.poll() is None:
                app.kill()
                app.wait()


if __name__ == "__main__":
    problems = main()
    for problem in problems:
        print("FAIL:", problem, file=sys.stderr)
    sys.exit(1 if problems else 0)
