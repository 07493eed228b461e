// The program's life: start-up in its fixed order, the main loop, shutdown.
#pragma once

// What the command line asks for: "--demo" loads the shipped demo scenario and starts it once the intro
// has played, without the scenario screens.
struct sProgramOptions {
    bool startDemo = false;
};
sProgramOptions ParseProgramOptions(int argc, const char* const* argv);

// Everything from the game lock to the main loop's end; returns the exit code.
int RunProgram(const sProgramOptions& options = {});

// The steps before the window: lock, version line, Unicode layer, generator, preferences, layout, the
// screen and panel pointers, the callbacks. A missing Unicode layer or layout file ends the process.
void StartUpBeforeWindow();
// Window and device, sounds, music, intro movies, string base.
void StartUpWindowAndIntro();
// The one way out, after the main loop or a fatal error alike: the worker stopped and joined; the game, the
// dialogs and the screen, the sounds, the music, the textures, the fonts, the renderer and the window freed
// in that order; the lock last. After a fatal error the preferences are not written.
void ShutDown(bool afterFatalError = false);
