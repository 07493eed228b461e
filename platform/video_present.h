// Shows movie frames in the program's window, stretched over the whole client area.
#pragma once

// While on, each new movie frame is drawn over the whole back buffer and shown at once (there is no other
// drawing while a movie plays). Off releases the frame's texture.
void UseWindowForMovies(bool on);

// Handles the window's pending input while a movie plays (the callers poll the movie in a loop of their
// own); true when the player asked to close the window meanwhile. Nothing to do without a window.
bool PumpMovieWindow();
