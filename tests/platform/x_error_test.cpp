// An error the X server reports against the program ends the main loop as a failure, and the program goes
// on to its orderly shutdown; Xlib's own handler would end the process from inside the failing call.
#include <gtest/gtest.h>

#include <dlfcn.h>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdlib>
#include <string>

#include "platform/app.h"
#include "platform/test_events.h"

namespace {

// A request the server refuses, on a connection of the test's own: the error handler is the process's.
bool RefuseAnXRequest() {
    void* xlib = dlopen("libX11.so.6", RTLD_NOW);
    if (!xlib) return false;
    auto open = reinterpret_cast<void* (*)(const char*)>(dlsym(xlib, "XOpenDisplay"));
    auto destroy = reinterpret_cast<int (*)(void*, unsigned long)>(dlsym(xlib, "XDestroyWindow"));
    auto sync = reinterpret_cast<int (*)(void*, int)>(dlsym(xlib, "XSync"));
    auto close = reinterpret_cast<int (*)(void*)>(dlsym(xlib, "XCloseDisplay"));
    void* display = open && destroy && sync && close ? open(nullptr) : nullptr;
    if (display) {
        destroy(display, 1);  // no such window: BadWindow
        sync(display, 0);
        close(display);
    }
    dlclose(xlib);
    return display != nullptr;
}

class XErrors : public ::testing::Test {
protected:
    void SetUp() override {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        previousDriver_ = driver ? driver : "offscreen";
        if (!std::getenv("DISPLAY") || !UseVideoDriver("x11")) GTEST_SKIP() << "no X11 video";
        switched_ = true;
        ClearAppCallbacks();
    }
    void TearDown() override {
        if (!switched_) return;
        DestroyAppWindow();
        ClearAppCallbacks();
        SetExitCode(0);
        UseVideoDriver(previousDriver_);
    }
    std::string previousDriver_;
    bool switched_ = false;
#ifdef __SANITIZE_ADDRESS__
    // SDL loads Xlib for the X11 driver and unloads it when the driver goes; what Xlib keeps of a failed
    // connection is then reported with no module to name, past every suppression. Those are Xlib's, and the
    // other window tests check the program's own allocations on the same paths.
    __lsan::ScopedDisabler xlibAllocations_;
#endif
};

}  // namespace

TEST_F(XErrors, AnXErrorEndsTheMainLoopWithOneInsteadOfEndingTheProcess) {
    ASSERT_EQ(CreateAppWindow(L"X errors", 320, 200, false), S_OK);
    int frames = 0;
    bool refused = false;
    SetFrameRenderCallback([&](double, float) {
        if (++frames == 2) refused = RefuseAnXRequest();
        if (frames > 50) CloseAppWindow();  // the error went unnoticed
    });
    EXPECT_EQ(RunMainLoop(), 1);
    EXPECT_TRUE(refused);
    EXPECT_EQ(frames, 2) << "nothing drawn after the error";
    EXPECT_FALSE(HasAppWindow());
}
