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
// After the main loop: the game if any, the preferences, the lock.
void ShutDown();
