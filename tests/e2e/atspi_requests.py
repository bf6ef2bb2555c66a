#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Asks the running program what an assistive technology asks of its fields,
with a short time-out on every request: every text question at the edges of
every field (each boundary, offsets before, at and after the text), the
character, extents, attribute and setter requests there, and a table of
EditableText requests, as an on-screen keyboard or voice control sends them,
and ADD pressed through its action with a sum that overflows.
Every request must be answered at once and within the text; each edit must
leave the register's three fields as typing or pasting there would, or be
refused with the conversion error's message box, opened after the answer;
the result fields take no edit; at the end the program still answers and is
idle.
Usage: atspi_requests.py PID"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

import pyatspi  # noqa: E402

from atspi_check import controls, find_application  # noqa: E402

# A request that takes longer than this is a hang: libatspi gives up on it.
REQUEST_TIMEOUT_MS = 2000
# An answer slower than this is not "at once".
SLOW_SECONDS = 1.0

REGISTERS = {
    "Reg 1": ("Reg 1 BIN", "Reg 1 DEC", "Reg 1 HEX"),
    "Reg 2": ("Reg 2 BIN", "Reg 2 DEC", "Reg 2 HEX"),
    "Reg Res": ("Reg Res BIN", "Reg Res DEC", "Reg Res HEX"),
}
BOUNDARIES = {
    "char": pyatspi.TEXT_BOUNDARY_CHAR,
    "word start": pyatspi.TEXT_BOUNDARY_WORD_START, "word end": pyatspi.TEXT_BOUNDARY_WORD_END,
    "sentence start": pyatspi.TEXT_BOUNDARY_SENTENCE_START,
    "sentence end": pyatspi.TEXT_BOUNDARY_SENTENCE_END,
    "line start": pyatspi.TEXT_BOUNDARY_LINE_START, "line end": pyatspi.TEXT_BOUNDARY_LINE_END,
}
GRANULARITIES = {
    "char": Atspi.TextGranularity.CHAR, "word": Atspi.TextGranularity.WORD,
    "sentence": Atspi.TextGranularity.SENTENCE, "line": Atspi.TextGranularity.LINE,
    "paragraph": Atspi.TextGranularity.PARAGRAPH,
}
ONES = "1" * 32

failures = []
asked = [0]


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what, file=sys.stderr)


class NoAnswer(Exception):
    pass


def ask(what, request):
    """The answer to request(), or NoAnswer when it times out or is slow;
    an error the program sends back is an answer too."""
    asked[0] += 1
    start = time.monotonic()
    try:
        answer = request()
    except Exception as error:  # noqa: BLE001 - any reply counts as an answer
        text = str(error)
        if any(word in text for word in ("imeout", "timed out", "NoReply", "No reply")):
            check(False, f"{what}: no answer within {REQUEST_TIMEOUT_MS} ms ({text})")
            raise NoAnswer(what) from error
        answer = error
    took = time.monotonic() - start
    check(took < SLOW_SECONDS, f"{what}: answered after {took:.2f} s")
    return answer


def text_of(acc):
    text = acc.queryText()
    return ask(f"{acc.name}: GetText", lambda: text.getText(0, -1))


def check_range(what, answer, value):
    """An answer (text, start, end) lies within the value and quotes it."""
    if isinstance(answer, Exception):
        check(False, f"{what}: error {answer}")
        return
    got, start, end = answer
    check(0 <= start <= end <= len(value) and got == value[start:end],
          f"{what}: {got!r} at {start}-{end} in {value!r}")


def ask_text_questions(name, acc):
    text = acc.queryText()
    value = text_of(acc)
    n = len(value)
    caret = ask(f"{name}: caret", lambda: text.caretOffset)
    offsets = sorted({-7, -2, -1, 0, 1, n - 1, n, n + 1, n + 1000})
    for offset in offsets:
        place = caret if offset == -2 else n if offset == -1 else offset
        inside = 0 <= place <= n
        for bname, boundary in BOUNDARIES.items():
            for question, call in (("at", text.getTextAtOffset), ("before", text.getTextBeforeOffset),
                                   ("after", text.getTextAfterOffset)):
                what = f"{name}: text {question} offset {offset}, {bname}"
                answer = ask(what, lambda c=call, o=offset, b=boundary: c(o, b))
                check_range(what, answer, value)
                if question != "at" or isinstance(answer, Exception):
                    continue
                # A value has no spaces: its word, sentence and line are the
                # whole of it, at the caret after it too; outside, nothing.
                if boundary != pyatspi.TEXT_BOUNDARY_CHAR:
                    wanted = (value, 0, n) if inside else ("", answer[1], answer[1])
                    check(tuple(answer) == wanted, f"{what}: {tuple(answer)!r}, expected {wanted!r}")
                elif not 0 <= place < n:
                    check(answer[0] == "", f"{what}: {tuple(answer)!r} outside the text")
        for gname, granularity in GRANULARITIES.items():
            ask(f"{name}: string at offset {offset}, {gname}",
                lambda o=offset, g=granularity: Atspi.Text.get_string_at_offset(acc, o, g))
        what = f"{name}: character at {offset}"
        character = ask(what, lambda o=offset: text.getCharacterAtOffset(o))
        if not 0 <= offset < n:
            check(character == 0, f"{what}: {character!r} outside the text")
        what = f"{name}: character extents at {offset}"
        extents = ask(what, lambda o=offset: text.getCharacterExtents(o, pyatspi.DESKTOP_COORDS))
        if not 0 <= offset < n and not isinstance(extents, Exception):
            check(extents[2] <= 0 and extents[3] <= 0, f"{what}: {extents!r} outside the text")
        what = f"{name}: attribute run at {offset}"
        run = ask(what, lambda o=offset: text.getAttributeRun(o, False))
        if 0 <= offset < n and not isinstance(run, Exception):
            check((run[1], run[2]) == (0, n), f"{what}: {run!r}, expected one run over 0-{n}")
        ask(f"{name}: range extents {offset}-{n + 1}",
            lambda o=offset: text.getRangeExtents(o, n + 1, pyatspi.DESKTOP_COORDS))
        ask(f"{name}: text {offset}-{offset + 2}", lambda o=offset: text.getText(o, o + 2))
    ask(f"{name}: offset at a far point", lambda: text.getOffsetAtPoint(-5000, -5000, pyatspi.DESKTOP_COORDS))
    whole = ask(f"{name}: text 0 to -1", lambda: text.getText(0, -1))
    check(whole == value, f"{name}: text 0 to -1 is {whole!r}, not {value!r}")

    # Setters outside the text change nothing.
    before = (value, caret)
    for what, request in ((f"caret to {n + 1}", lambda: text.setCaretOffset(n + 1)),
                          ("caret to -5", lambda: text.setCaretOffset(-5)),
                          (f"selection -1 to {n + 1}", lambda: text.setSelection(0, -1, n + 1)),
                          (f"add selection 0 to {n + 3}", lambda: text.addSelection(0, n + 3)),
                          ("remove selection 4", lambda: text.removeSelection(4))):
        ask(f"{name}: {what}", request)
        after = (text_of(acc), text.caretOffset)
        check(after == before, f"{name}: {what} changed {before!r} to {after!r}")


def find_named(app, name):
    return controls(app).get(name)


def close_message(app, message, seconds=10):
    """Waits for the message box that shows `message`, then presses its OK
    through its action, as a screen reader user can."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        label = find_named(app, message)
        if label is not None:
            box = label.parent
            ok = controls(box).get("OK")
            if ok is None:
                check(False, f"the box showing {message!r} has no OK button")
                return
            ok.queryAction().doAction(0)
            while time.monotonic() < deadline and find_named(app, message) is not None:
                time.sleep(0.1)
            check(find_named(app, message) is None, f"the box showing {message!r} did not close")
            return
        time.sleep(0.1)
    check(False, f"no message box showed {message!r}")


# (field, set first, request, arguments, the register's BIN, DEC, HEX after it, refusal)
EDITS = [
    ("Reg 1 BIN", "", "set", ("101",), ("101", "5", "5"), None),
    ("Reg 1 BIN", "11", "set", ("2",), ("0", "0", "0"), None),
    ("Reg 1 BIN", "1", "insert", (5, "1"), ("1", "1", "1"), None),
    ("Reg 1 BIN", "1", "insert", (1, "0"), ("10", "2", "2"), None),
    ("Reg 1 BIN", "1", "insert", (1, "2"), ("10", "2", "2"), None),
    ("Reg 1 HEX", "", "set", ("ff",), ("11111111", "255", "FF"), None),
    ("Reg 1 HEX", "A", "set", ("xyz",), ("1010", "10", "A"), "'$XYZ' is not a valid integer value."),
    ("Reg 1 HEX", "1F", "insert", (0, "g"), ("11111", "31", "1F"), "'$G1F' is not a valid integer value."),
    ("Reg 1 DEC", "", "set", ("-1",), (ONES, "4294967295", "FFFFFFFF"), None),
    ("Reg 1 DEC", "5", "set", ("x0",), ("0", "0", "0"), None),
    ("Reg 1 DEC", "7", "set", ("4294967296",), ("111", "7", "7"), "'4294967296' is not a valid integer value."),
    ("Reg 1 DEC", "123", "delete", (0, 2), ("11", "3", "3"), None),
    ("Reg 1 DEC", "123", "delete", (-1, 2), ("1111011", "123", "7B"), None),
    ("Reg 1 DEC", "123", "delete", (1, 9), ("1111011", "123", "7B"), None),
    ("Reg 2 BIN", "1", "insert", (0, "1"), ("11", "3", "3"), None),
    ("Reg 2 HEX", "1F", "cut", (0, 2), ("0", "0", "0"), None),
    ("Reg 2 HEX", "3", "paste", (1,), ("1100011111", "799", "31F"), None),
    ("Reg 2 DEC", "3", "paste", (0,), ("11", "3", "3"), "'1F3' is not a valid integer value."),
    ("Reg 2 DEC", "", "set", ("$10",), ("10000", "16", "10"), None),
]


def send_edit(editable, request, args):
    if request == "set":
        return editable.setTextContents(*args)
    if request == "insert":
        position, text = args
        return editable.insertText(position, text, len(text))
    if request == "delete":
        return editable.deleteText(*args)
    if request == "cut":
        return editable.cutText(*args)
    return editable.pasteText(*args)


def register_of(field):
    return next(names for names in REGISTERS.values() if field in names)


def send_edits(app, by_name):
    for field, first, request, args, expected, refusal in EDITS:
        names = register_of(field)
        editable = by_name[field].queryEditableText()
        if first:
            ask(f"{field}: set {first!r}", lambda e=editable, t=first: e.setTextContents(t))
        what = f"{field} holding {first or text_of(by_name[field])!r}: {request} {args!r}"
        ask(what, lambda e=editable, r=request, a=args: send_edit(e, r, a))
        if refusal:
            close_message(app, refusal)
        now = tuple(text_of(by_name[name]) for name in names)
        check(now == expected, f"{what}: the register reads {now!r}, expected {expected!r}")


OVERFLOW = "Ошибка: переполнение разрядов!!!\nСлишком большие числа!!!"


def refused_press_answers_first(app, by_name):
    """ADD pressed through its action with a sum over 32 bits: the request is
    answered, then the overflow message opens."""
    ask("Reg 1 HEX: set FFFFFFFF", lambda: by_name["Reg 1 HEX"].queryEditableText().setTextContents("FFFFFFFF"))
    ask("Reg 2 HEX: set 1", lambda: by_name["Reg 2 HEX"].queryEditableText().setTextContents("1"))
    result = text_of(by_name["Reg Res HEX"])
    ask("ADD: press", lambda: by_name["ADD"].queryAction().doAction(0))
    close_message(app, OVERFLOW)
    check(text_of(by_name["Reg Res HEX"]) == result, "ADD's refused sum changed Reg Res")


def result_fields_take_no_edit(by_name):
    for name in REGISTERS["Reg Res"]:
        acc = by_name[name]
        before = text_of(acc)
        try:
            acc.queryEditableText()
            check(False, f"{name}: offers editable text")
        except NotImplementedError:
            pass
        # As a tool that does not look first sends them.
        ask(f"{name}: SetTextContents", lambda a=acc: Atspi.EditableText.set_text_contents(a, "1"))
        ask(f"{name}: InsertText", lambda a=acc: Atspi.EditableText.insert_text(a, 0, "1", 1))
        ask(f"{name}: DeleteText", lambda a=acc: Atspi.EditableText.delete_text(a, 0, 1))
        check(text_of(acc) == before, f"{name}: reads {text_of(acc)!r} after edits, not {before!r}")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat", encoding="ascii") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / 100.0


def main():
    pid = int(sys.argv[1])
    Atspi.set_timeout(REQUEST_TIMEOUT_MS, 30000)
    app = find_application("Bitvane", pid)
    if app is None:
        print(f"FAIL: no application \"Bitvane\" of process {pid} on the accessibility bus", file=sys.stderr)
        return 1
    by_name = controls(app)
    fields = [name for names in REGISTERS.values() for name in names]
    try:
        # The values of the earlier check, then the ones the edits leave.
        for name in fields:
            ask_text_questions(name, by_name[name])
        send_edits(app, by_name)
        refused_press_answers_first(app, by_name)
        result_fields_take_no_edit(by_name)
        for name in fields:
            ask_text_questions(name, by_name[name])
        # Still answering, and idle.
        used = cpu_seconds(pid)
        time.sleep(2.0)
        used = cpu_seconds(pid) - used
        check(used < 0.5, f"the program used {used:.2f} s of CPU in 2 s of rest")
        for name in fields:
            text_of(by_name[name])
    except NoAnswer:
        pass
    print(f"{asked[0]} requests asked, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
