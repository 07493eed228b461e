// Fonts and text: creation by face, cell height and weight; one line-breaking routine for drawing and measuring.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"
#include "platform/render_backend.h"
#include "platform/win_defs.h"

class cSprite;

// A font of the face (matched to an installed font), cell height in pixels (the line pitch) and weight
// (100..900; 600 and up is bold). The same face (any case), height and weight give the same id. Any
// thread: the id is valid at once, the face is opened on the main thread (at once there, else at its next
// frame). 0 for a height below 1. The layout table's font records are made through this (CreateLayoutFonts).
// Laying out, measuring, drawing and the caret calls work on the main thread only; called elsewhere they log
// an ERROR and answer nothing (an empty layout, 0, or the end of the text).
FontId CreateFont(std::wstring_view face, int height, int weight);
int FontHeight(FontId font);
// The installed font file that a face and weight resolve to ("" when nothing matches).
std::string FindFontFile(std::wstring_view face, int weight);

// One laid-out line: characters [start, start + length) of the text, its pen position and width.
struct sTextLine {
    int start = 0;
    int length = 0;
    int x = 0;
    int y = 0;
    int width = 0;
};

struct sTextLayout {
    std::vector<sTextLine> lines;
    // What the lines cover (the calc-rect answer).
    sRect bounds;
    int lineHeight = 0;
};

// Lays out `count` characters (-1: all) in the rectangle with DT_ flags: lines end at "\r\n", "\n" and "\r"
// (unless DT_SINGLELINE); DT_WORDBREAK breaks at spaces to fit the width (a word wider than the width is
// broken too, after a '_', '/', '\\', '-', '.' or ',' where one fits, else where the line is full);
// DT_CENTER / DT_RIGHT align each line; DT_VCENTER / DT_BOTTOM place the block of lines. Drawing and measuring
// both use it.
sTextLayout LayoutText(FontId font, std::wstring_view text, int count, const sRect& rect, uint32_t format);
// The rectangle the text covers (DT_CALCRECT).
sRect MeasureText(FontId font, std::wstring_view text, int count, const sRect& rect, uint32_t format);
// Width of one line of text, no breaking.
int TextWidth(FontId font, std::wstring_view text);
// Draws the text as LayoutText places it, clipped to the rectangle unless DT_NOCLIP. With DT_CALCRECT it
// draws nothing. A sprite batch given is flushed first, so that draw order is call order. Returns the height
// of the text (0 on failure), as the font interface does.
int DrawText(FontId font, std::wstring_view text, int count, const sRect& rect, uint32_t format, ArgbColour colour,
             cSprite* sprite = nullptr);

// Caret geometry on one line of text. The x of the leading (left) or trailing (right) edge of a character;
// an index at or past the end gives the text's width.
int CaretToX(FontId font, std::wstring_view text, int index, bool trailing);
// The character under x and whether x is on its trailing half. Left of the text: (0, leading); right of it:
// (length, trailing).
void XToCaret(FontId font, std::wstring_view text, int x, int* index, bool* trailing);

// Per character of the text: kWordStop where a word starts, kWhiteSpace for blanks.
constexpr uint8_t kWordStop = 1;
constexpr uint8_t kWhiteSpace = 2;
std::vector<uint8_t> WordStopFlags(std::wstring_view text);
