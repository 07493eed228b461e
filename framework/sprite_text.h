// Texts drawn among depth-sorted sprites: kept until the batch has been drawn, then drawn on top of it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/gui_layout.h"
#include "framework/skins.h"
#include "platform/geometry.h"

class cSprite;

// One queued text: its rectangle already on the screen (through the sprite's transform when queued), the
// font's face, weight and cell height at that scale.
struct sQueuedText {
    std::wstring face;
    int height = 0;
    int weight = 0;
    sRect rect;
    uint32_t format = 0;  // DT_ flags
    ArgbColour colour = 0;
    std::wstring text;
};

// Queues the text in the label font, its rectangle given in the sprite's coordinates (the transform's
// scale grows the rectangle and the font alike). A font without a face or height queues nothing.
void QueueSpriteText(const cSprite* sprite, const sSkinFont& font, const sRect& rect, uint32_t format,
                     ArgbColour colour, std::wstring_view text);
// A label as the skins draw it: first in the shadow colour (the font's second colour) one pixel right and
// down, then in its text colour (the first) in place; centred, not clipped.
void QueueShadowedLabel(const cSprite* sprite, const sSkinFont& font, const sRect& rect, std::wstring_view text);
// Draws the queued texts in queue order and empties the queue (main thread).
void DrawQueuedSpriteTexts();
// The queue, for draw-list checks.
const std::vector<sQueuedText>& QueuedSpriteTexts();
void ClearQueuedSpriteTexts();
