// Errors the X server reports against the program: logged and remembered, so that the main loop ends and the
// program shuts down in order.
#include "platform/x_errors.h"

#include <dlfcn.h>

#include <atomic>

#include "kit/console.h"

// Last: its macros (None, Bool, Status) must not meet our headers.
#include <X11/Xlib.h>

#include "kit/poison.h"

namespace {
std::atomic<bool> gXErrorSeen = false;

int OnXError(Display*, XErrorEvent* error) {
    // Xlib calls this on the thread whose request failed; returning lets that call return.
    if (!gXErrorSeen.exchange(true))
        Log(L"ERROR: X error %i on request %i.%i; the main loop ends",
            static_cast<int>(error->error_code), static_cast<int>(error->request_code),
            static_cast<int>(error->minor_code));
    return 0;
}
}  // namespace

void InstallXErrorHandler() {
    // SDL loaded Xlib for its X11 driver; we take the handler's setter from it rather than linking Xlib.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return;
    using SetHandler = XErrorHandler (*)(XErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetErrorHandler"))) set(OnXError);
    dlclose(xlib);
}

bool XErrorSeen() { return gXErrorSeen.load(); }
void ForgetXErrors() { gXErrorSeen = false; }
