// Texts drawn among depth-sorted sprites: kept until the batch has been drawn, then drawn on top of it.
#include "framework/sprite_text.h"

#include <cmath>

#include "platform/render.h"
#include "platform/text.h"
#include "platform/win_defs.h"

#include "kit/poison.h"

namespace {

std::vector<sQueuedText> gQueue;

// A font smaller than this on the screen is not legible; it is left out rather than smeared.
constexpr int kSmallestLegibleHeight = 5;

}  // namespace

void QueueSpriteText(const cSprite* sprite, const sSkinFont& font, const sRect& rect, uint32_t format,
                     ArgbColour colour, std::wstring_view text) {
    if (font.face.empty() || font.height <= 0 || text.empty()) return;
    sTransform2D transform = sprite ? sprite->GetTransform() : sTransform2D::Identity();
    sPointF a = transform.Apply(static_cast<float>(rect.left), static_cast<float>(rect.top));
    sPointF b = transform.Apply(static_cast<float>(rect.right), static_cast<float>(rect.bottom));
    float scale = std::fabs(transform.m22);
    double height = std::round(font.height * static_cast<double>(scale));
    if (!(height >= kSmallestLegibleHeight) || height > kFontHeightLimit) return;
    sQueuedText entry;
    entry.face = font.face;
    entry.height = static_cast<int>(height);
    entry.weight = font.weight;
    entry.rect = {static_cast<int>(std::lround(a.x)), static_cast<int>(std::lround(a.y)),
                  static_cast<int>(std::lround(b.x)), static_cast<int>(std::lround(b.y))};
    entry.format = format;
    entry.colour = colour;
    entry.text.assign(text);
    gQueue.push_back(std::move(entry));
}

void QueueShadowedLabel(const cSprite* sprite, const sSkinFont& font, const sRect& rect, std::wstring_view text) {
    const uint32_t format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP;
    const sRect shadow{rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1};
    QueueSpriteText(sprite, font, shadow, format, font.color2, text);
    QueueSpriteText(sprite, font, rect, format, font.color1, text);
}

void DrawQueuedSpriteTexts() {
    // Labels come in runs of one font (each with its shadow): the font is looked up once per run.
    const sQueuedText* previous = nullptr;
    FontId font = 0;
    for (const sQueuedText& entry : gQueue) {
        if (!previous || entry.height != previous->height || entry.weight != previous->weight ||
            entry.face != previous->face)
            font = CreateFont(entry.face, entry.height, entry.weight);
        previous = &entry;
        if (font) DrawText(font, entry.text, -1, entry.rect, entry.format, entry.colour);
    }
    gQueue.clear();
}

const std::vector<sQueuedText>& QueuedSpriteTexts() { return gQueue; }
void ClearQueuedSpriteTexts() { gQueue.clear(); }
