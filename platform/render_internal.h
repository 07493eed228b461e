// Shared between the layer's own files: hooks that must not be part of the public drawing interface.
#pragma once

// Forgets every opened font face (the backend that made them is going).
void DropFontFaces();
// Runs the queued font openings on the main thread.
void ProcessPendingFonts();
