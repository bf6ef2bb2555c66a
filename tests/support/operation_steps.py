# SPDX-License-Identifier: MIT
"""The walk through the window that the screen-reader tests take, the same on
every platform: each step is what the user does (keys pressed or text typed,
through xdotool), the phrases the program announces after it, in order, the
control with the focus afterwards, and what else it leaves: a field's text, or
a message box open with its text. Reg 1 and Reg 2 start at 0; every operation
key, Alt+R and Alt+V are in it, and an ADD that overflows."""
import subprocess
from typing import NamedTuple, Optional, Tuple

from window_controls import CHECK_BOX, OVERFLOW_MESSAGE


def key(*names):
    """Presses the keys (xdotool's names) one after another."""
    return lambda: subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "60", *names],
                                  check=True, timeout=20)


def typed(text):
    return lambda: subprocess.run(["xdotool", "type", "--delay", "60", text], check=True, timeout=20)


class Step(NamedTuple):
    what: str
    action: object  # called with no argument
    phrases: Tuple[str, ...]
    focus: str
    field: Optional[Tuple[str, str]] = None  # (field, its text afterwards)
    box: Optional[str] = None  # the text of the message box it opens


REG1_ONES = "1" * 32
REG1_HEX = "Reg 1 HEX"
REG2_HEX = "Reg 2 HEX"

STEPS = [
    Step("type A in Reg 1 HEX", typed("a"), (), REG1_HEX, field=("Reg 1 DEC", "10")),
    Step("Alt+Left in Reg 1 HEX", key("alt+Left"), ("Reg 1 = 20, hex 14",), REG1_HEX),
    Step("Alt+Right in Reg 1 HEX", key("alt+Right"), ("Reg 1 = 10, hex A",), REG1_HEX),
    Step("Alt+. in Reg 1 HEX", key("alt+period"), ("Reg 1 = 5, hex 5",), REG1_HEX),
    Step("Alt+, in Reg 1 HEX", key("alt+comma"), ("Reg 1 = 10, hex A",), REG1_HEX),
    Step("Alt+Left again", key("alt+Left"), ("Reg 1 = 20, hex 14",), REG1_HEX),
    Step("Tab to Reg 2 HEX", key("Tab", "Tab", "Tab", "Tab"), (), REG2_HEX),
    Step("type 7 in Reg 2 HEX", typed("7"), (), REG2_HEX, field=("Reg 2 BIN", "111")),
    Step("Alt+Left in Reg 2 HEX", key("alt+Left"), ("Reg 2 = 14, hex E",), REG2_HEX),
    Step("Alt+Right in Reg 2 HEX", key("alt+Right"), ("Reg 2 = 7, hex 7",), REG2_HEX),
    Step("Alt+, in Reg 2 HEX", key("alt+comma"), ("Reg 2 = 14, hex E",), REG2_HEX),
    Step("Alt+. in Reg 2 HEX", key("alt+period"), ("Reg 2 = 7, hex 7",), REG2_HEX),
    Step("Alt+A in Reg 2 HEX", key("alt+a"), ("Reg Res = 27, hex 1B",), REG2_HEX),
    Step("Alt+S in Reg 2 HEX", key("alt+s"), ("Reg Res = 13, hex D",), REG2_HEX),
    Step("Alt+O in Reg 2 HEX", key("alt+o"), ("Reg Res = 23, hex 17",), REG2_HEX),
    Step("Alt+N in Reg 2 HEX", key("alt+n"), ("Reg Res = 4, hex 4",), REG2_HEX),
    Step("Alt+X in Reg 2 HEX", key("alt+x"), ("Reg Res = 19, hex 13",), REG2_HEX),
    Step("Alt+R ticks", key("alt+r"), (f"{CHECK_BOX} checked",), REG2_HEX),
    Step("Alt+A with the box ticked", key("alt+a"), ("Reg Res and Reg 1 = 27, hex 1B",), REG2_HEX),
    Step("Alt+R unticks", key("alt+r"), (f"{CHECK_BOX} not checked",), REG2_HEX),
    Step("Alt+V in Reg 2 HEX", key("alt+v"), ("Reg 2 = 7, hex 7, binary 111",), REG2_HEX),
    Step("Shift+Tab to ADD", key("shift+Tab", "shift+Tab", "shift+Tab"), (), "ADD"),
    Step("Space on ADD", key("space"), ("Reg Res = 34, hex 22",), "ADD"),
    Step("Alt+V on ADD", key("alt+v"), ("Reg 1 = 27, hex 1B, binary 11011",), "ADD"),
    Step("Shift+Tab to Reg 1 HEX", key("shift+Tab"), (), REG1_HEX),
    Step("type FFFFFFFF in Reg 1 HEX", typed("ffffffff"), (), REG1_HEX, field=("Reg 1 DEC", "4294967295")),
    Step("Alt+A overflows", key("alt+a"), (), "OK", box=OVERFLOW_MESSAGE),
    Step("Return closes the message", key("Return"), (), REG1_HEX),
    Step("Alt+V in Reg 1 HEX", key("alt+v"), (f"Reg 1 = 4294967295, hex FFFFFFFF, binary {REG1_ONES}",), REG1_HEX),
]
# Where the focus is before the first step.
FIRST_FOCUS = REG1_HEX
