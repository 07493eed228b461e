// The program's life: start-up in its fixed order, the main loop, shutdown.
#pragma once

// Everything from the game lock to the main loop's end; returns the exit code.
int RunProgram();

// The steps before the window: lock, version line, Unicode layer, generator, preferences, layout, the
// screen and panel pointers, the callbacks. A missing Unicode layer or layout file ends the process.
void StartUpBeforeWindow();
// Window and device, sounds, music, intro movies, string base.
void StartUpWindowAndIntro();
// After the main loop: the game if any, the preferences, the lock.
void ShutDown();
