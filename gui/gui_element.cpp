// Drawing elements and the blending of their state colours.
#include "gui/gui_element.h"

#include <cmath>

#include "kit/poison.h"

// Holds colours as packed ARGB per state and as floats while they fade. Blend unpacks the state's
// colour and moves the current one toward it, and CurrentArgb packs the result through ColourByte,
// whose added half rounds to the nearest byte.
uint8_t ColourByte(float c) {
    if (c >= 1.0f) return 255;
    if (c <= 0.0f) return 0;
    return static_cast<uint8_t>(c * 255.0f + 0.5f);
}

sColourF ColourFromArgb(uint32_t argb) {
    return {((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
            ((argb >> 24) & 0xFF) / 255.0f};
}

void sStateColours::Init(uint32_t normal, uint32_t disabled, uint32_t hidden) {
    // Fills every state first; the two special ones must be written after it.
    states.fill(normal);
    states[DXUT_STATE_DISABLED] = disabled;
    states[DXUT_STATE_HIDDEN] = hidden;
    current = ColourFromArgb(hidden);
}

void sStateColours::Blend(int state, float elapsed, float rate) {
    if (state < 0 || state >= kControlStateCount) return;
    sColourF target = ColourFromArgb(states[state]);
    // pow(0, 0) would be 1 and freeze the colour on a zero-length frame: rate 0 always snaps.
    float factor = rate <= 0.0f ? 1.0f : 1.0f - std::pow(rate, 30.0f * elapsed);
    current.r += (target.r - current.r) * factor;
    current.g += (target.g - current.g) * factor;
    current.b += (target.b - current.b) * factor;
    current.a += (target.a - current.a) * factor;
}

void sStateColours::SetCurrent(uint32_t argb) { current = ColourFromArgb(argb); }

uint32_t sStateColours::CurrentArgb() const {
    return (uint32_t(ColourByte(current.a)) << 24) | (uint32_t(ColourByte(current.r)) << 16) |
           (uint32_t(ColourByte(current.g)) << 8) | ColourByte(current.b);
}

void sGuiElement::SetTexture(int slot, const sRect& rect, uint32_t normal) {
    textureSlot = slot;
    textureRect = rect;
    // Init rewrites all states, so custom disabled or hidden colours have to be set after this
    // call.
    textureColours.Init(normal);
}

void sGuiElement::SetFont(int slot, uint32_t normal, uint32_t format) {
    fontSlot = slot;
    textFormat = format;
    fontColours.Init(normal);
}

void sGuiElement::Refresh() {
    textureColours.current = ColourFromArgb(textureColours.states[DXUT_STATE_HIDDEN]);
    fontColours.current = ColourFromArgb(fontColours.states[DXUT_STATE_HIDDEN]);
}
