// What a drawing put through the sprite: its images in order and its queued texts, for the counter tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "framework/sprite_text.h"
#include "framework/texture.h"
#include "platform/render.h"

// The texture slots of the units sheet and the info sheet the counters draw from.
inline constexpr int kUnitSheet = 12, kInfoSheet = 13;

struct sDrawnSprites {
    std::vector<cSprite::sRecord> images;
    std::vector<std::wstring> texts;
    // The info-sheet markers drawn: element index and image number.
    std::vector<std::pair<int, int>> Markers() const {
        std::vector<std::pair<int, int>> out;
        for (const auto& r : images)
            if (r.texture == gTextureSlots[kInfoSheet].texture) out.push_back({r.source.left / 100, r.source.top / 24});
        return out;
    }
};

template <class Drawn = sDrawnSprites, class Draw>
Drawn RecordSprites(cSprite& sprite, Draw drawing) {
    Drawn drawn;
    ClearQueuedSpriteTexts();
    sprite.SetRecorder(&drawn.images);
    sprite.Begin(cSprite::kAlphaBlend | cSprite::kSortDepthBackToFront);
    drawing();
    sprite.End();
    sprite.SetRecorder(nullptr);
    for (const sQueuedText& t : QueuedSpriteTexts()) drawn.texts.push_back(t.text);
    return drawn;
}
