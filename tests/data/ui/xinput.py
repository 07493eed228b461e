#!/usr/bin/env python3
# Real X input for the program tests, through the X server's test extension (no window manager needed):
#   xinput.py find <title>            prints "x y width height" of the top-level window with that title
#   xinput.py click <x> <y>           moves the pointer there and clicks the left button
#   xinput.py focusclick <x> <y> <title>  the window loses the keyboard focus, then gets it back with a click
#                                     there, together, as a click-to-focus window manager gives it
#   xinput.py move <x> <y>            moves the pointer (keys go to the window under it: no window manager)
#   xinput.py key <keysym>...         presses and releases each key in turn (Escape, Shift_L, ...)
#   xinput.py close <title>           asks the window to close, as a window manager's close button does
#   xinput.py wheel <x> <y> <notches> turns the wheel there: positive notches down (towards the player), negative up
#   xinput.py hold <keysym>...        presses the keys and keeps them down; release <keysym>... lets them go
#   xinput.py turn <keys> <keys>      lets the first keys go and holds the second (comma separated) at once: the
#                                     program never sees a moment with neither held
import ctypes
import sys
import time

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                           ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                           ctypes.POINTER(ctypes.c_uint)]
x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                      ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                      ctypes.POINTER(ctypes.c_ulong)]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("rest", ctypes.c_byte * 256)]


x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


def find(display, window, title):
    name = ctypes.c_char_p()
    if x11.XFetchName(display, window, ctypes.byref(name)) and name.value:
        found = name.value.decode("utf-8", "replace") == title
        x11.XFree(name)
        if found:
            return window
    root, parent = ctypes.c_ulong(), ctypes.c_ulong()
    children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    if not x11.XQueryTree(display, window, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(children),
                          ctypes.byref(count)):
        return 0
    result = 0
    for k in range(count.value):
        result = find(display, children[k], title)
        if result:
            break
    if children:
        x11.XFree(children)
    return result


def main():
    display = x11.XOpenDisplay(None)
    if not display:
        print("no display", file=sys.stderr)
        return 2
    root = x11.XDefaultRootWindow(display)
    command = sys.argv[1]
    if command in ("find", "close"):
        window = find(display, root, sys.argv[2])
        if not window:
            return 1
        if command == "find":
            attributes = XWindowAttributes()
            x11.XGetWindowAttributes(display, window, ctypes.byref(attributes))
            x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
            x11.XTranslateCoordinates(display, window, root, 0, 0, ctypes.byref(x), ctypes.byref(y), ctypes.byref(child))
            print(x.value, y.value, attributes.width, attributes.height)
        else:
            event = XClientMessageEvent()
            event.type = 33  # ClientMessage
            event.window = window
            event.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
            event.format = 32
            event.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
            x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    elif command == "move":
        xtst.XTestFakeMotionEvent(display, -1, int(sys.argv[2]), int(sys.argv[3]), 0)
    elif command == "click":
        xtst.XTestFakeMotionEvent(display, -1, int(sys.argv[2]), int(sys.argv[3]), 0)
        x11.XSync(display, 0)
        xtst.XTestFakeButtonEvent(display, 1, 1, 30)
        xtst.XTestFakeButtonEvent(display, 1, 0, 60)
    elif command == "focusclick":
        window = find(display, root, sys.argv[4])
        if not window:
            return 1
        revert_to_parent = 2
        x11.XSetInputFocus(display, root, revert_to_parent, 0)
        x11.XSync(display, 0)
        time.sleep(0.3)
        xtst.XTestFakeMotionEvent(display, -1, int(sys.argv[2]), int(sys.argv[3]), 0)
        x11.XSetInputFocus(display, window, revert_to_parent, 0)
        xtst.XTestFakeButtonEvent(display, 1, 1, 0)
        xtst.XTestFakeButtonEvent(display, 1, 0, 60)
    elif command == "wheel":
        xtst.XTestFakeMotionEvent(display, -1, int(sys.argv[2]), int(sys.argv[3]), 0)
        x11.XSync(display, 0)
        notches = int(sys.argv[4])
        button = 5 if notches > 0 else 4
        for _ in range(abs(notches)):
            xtst.XTestFakeButtonEvent(display, button, 1, 10)
            xtst.XTestFakeButtonEvent(display, button, 0, 10)
            x11.XSync(display, 0)
    elif command in ("hold", "release"):
        for name in sys.argv[2:]:
            code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(name.encode()))
            xtst.XTestFakeKeyEvent(display, code, 1 if command == "hold" else 0, 0)
    elif command == "turn":
        for names, down in ((sys.argv[2], 0), (sys.argv[3], 1)):
            for name in names.split(","):
                code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(name.encode()))
                xtst.XTestFakeKeyEvent(display, code, down, 0)
    elif command == "key":
        # One or more keys, each pressed and released in turn.
        for name in sys.argv[2:]:
            code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(name.encode()))
            xtst.XTestFakeKeyEvent(display, code, 1, 0)
            xtst.XTestFakeKeyEvent(display, code, 0, 40)
    x11.XSync(display, 0)
    return 0


sys.exit(main())
