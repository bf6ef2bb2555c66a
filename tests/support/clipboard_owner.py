#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints the X window that owns the CLIPBOARD selection (0: none), in
decimal. Usage: clipboard_owner.py"""
import ctypes
import ctypes.util
import sys


def main() -> int:
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XGetSelectionOwner.restype = ctypes.c_ulong
    x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        print("cannot open the display", file=sys.stderr)
        return 1
    owner = x11.XGetSelectionOwner(display, x11.XInternAtom(display, b"CLIPBOARD", 0))
    x11.XCloseDisplay(display)
    print(owner)
    return 0


if __name__ == "__main__":
    sys.exit(main())
