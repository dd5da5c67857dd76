"""Key presses and releases sent at a chosen moment: one connection to the X
server kept open, and each edge sent through the X test extension as soon as
it is asked for (an xdotool process per edge would add its start-up time, a
few milliseconds that vary)."""

import ctypes
import ctypes.util


def _library(name):
    found = ctypes.util.find_library(name)
    if found is None:
        raise OSError("lib%s is missing" % name)
    return ctypes.CDLL(found)


class FakeKeyboard:
    def __init__(self, display):
        self._x = _library("X11")
        self._xtst = _library("Xtst")
        self._x.XOpenDisplay.restype = ctypes.c_void_p
        self._x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self._x.XStringToKeysym.restype = ctypes.c_ulong
        self._x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self._x.XKeysymToKeycode.restype = ctypes.c_ubyte
        self._x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self._x.XFlush.argtypes = [ctypes.c_void_p]
        self._x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self._xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                 ctypes.c_ulong]
        self._display = self._x.XOpenDisplay(display.encode())
        if not self._display:
            raise OSError("cannot open display " + display)
        self._codes = {}

    def _code(self, name):
        if name not in self._codes:
            code = self._x.XKeysymToKeycode(self._display, self._x.XStringToKeysym(name.encode()))
            if code == 0:
                raise ValueError("no key for " + name)
            self._codes[name] = code
        return self._codes[name]

    def edge(self, name, down):
        """Presses (down) or lets go of the key named as X names its keysym
        ("w", "x", "Control_L")."""
        self._xtst.XTestFakeKeyEvent(self._display, self._code(name), 1 if down else 0, 0)
        self._x.XFlush(self._display)

    def close(self):
        if self._display:
            self._x.XCloseDisplay(self._display)
            self._display = None
