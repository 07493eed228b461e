// Errors the X server reports against the program (layer-internal).
#pragma once

// On the X11 video driver: from now on an X error is logged and remembered instead of ending the process
// from inside the failing call (Xlib's own handler exits there, over the running threads).
void InstallXErrorHandler();
// Whether an X error came since the window was made; the main loop ends on it.
bool XErrorSeen();
void ForgetXErrors();
