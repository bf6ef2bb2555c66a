# SPDX-License-Identifier: MIT
"""The Xlib calls that the test helpers share, through ctypes: a test machine
needs libX11 and nothing more for them."""
import contextlib
import ctypes
import ctypes.util


def load():
    """libX11, with the argument and result types of the calls every helper
    makes set; a helper sets those of its own calls."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return x11


@contextlib.contextmanager
def open_display(x11):
    """The display named by DISPLAY, closed again on leaving; OSError when it
    cannot be opened."""
    display = x11.XOpenDisplay(None)
    if not display:
        raise OSError("cannot open the display")
    try:
        yield display
    finally:
        x11.XCloseDisplay(display)


def atom(x11, display, name):
    return x11.XInternAtom(display, name.encode(), 0)
