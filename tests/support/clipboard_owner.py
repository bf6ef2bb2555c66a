#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints the X window that owns the CLIPBOARD selection (0: none), in
decimal. Usage: clipboard_owner.py"""
import ctypes
import sys

import xlib


def main() -> int:
    x11 = xlib.load()
    x11.XGetSelectionOwner.restype = ctypes.c_ulong
    x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    try:
        with xlib.open_display(x11) as display:
            owner = x11.XGetSelectionOwner(display, xlib.atom(x11, display, "CLIPBOARD"))
    except OSError as error:
        print(error, file=sys.stderr)
        return 1
    print(owner)
    return 0


if __name__ == "__main__":
    sys.exit(main())
