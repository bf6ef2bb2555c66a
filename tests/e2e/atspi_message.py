#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints the message of the message box that the running program shows, as
a screen reader reads it through AT-SPI: the text of the box's label, exactly
(blanks and tabs included). Waits for a box for up to SECONDS (default 20);
fails if none comes.
Usage: atspi_message.py PID [SECONDS]"""
import sys
import time

import pyatspi

from atspi_check import find_application

BOX_ROLES = (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG)


def labels(node):
    """The texts of the labels under node; the icon's label has none."""
    found = []
    for child in node:
        if child is None:
            continue
        if child.getRole() == pyatspi.ROLE_LABEL and child.name:
            found.append(child.name)
        found.extend(labels(child))
    return found


def shown_message(app):
    for window in app:
        if window is not None and window.getRole() in BOX_ROLES:
            texts = labels(window)
            if texts:
                return texts[0]
    return None


def main():
    pid = int(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 20.0
    deadline = time.monotonic() + seconds
    app = find_application("Bitvane", pid, seconds)
    while app is not None:
        message = shown_message(app)
        if message is not None:
            sys.stdout.write(message)
            return 0
        if time.monotonic() > deadline:
            break
        time.sleep(0.1)
    print(f"FAIL: no message box of process {pid} on the accessibility bus within {seconds:g} s", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
