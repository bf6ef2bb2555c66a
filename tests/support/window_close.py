# SPDX-License-Identifier: MIT
"""Ends a test's program as a user does: its window closed through the window
manager's close request (close_window.py beside this file), then its exit code."""
import os
import subprocess
import sys

CLOSE_WINDOW = os.path.join(os.path.dirname(os.path.abspath(__file__)), "close_window.py")


def close_and_check_exit(process, window, seconds=20):
    """Closes the X window `window` of `process` (a Popen); returns what went
    wrong, as a list of failures (empty when the program ended with code 0)."""
    subprocess.run([sys.executable, CLOSE_WINDOW, window], check=True, timeout=20)
    try:
        code = process.wait(seconds)
    except subprocess.TimeoutExpired:
        return ["the program did not end when its window closed"]
    return [] if code == 0 else [f"the program ended with exit code {code}"]
