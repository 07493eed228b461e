// The hint box shown beside the cursor after a delay, and the mouse tracker that every mouse callback feeds.
#include "framework/hint.h"

#include "framework/gui_layout.h"
#include "framework/preferences.h"
#include "framework/texture.h"
#include "platform/clock.h"
#include "platform/text.h"

#include "kit/poison.h"

cHint gHint;

namespace {
cHint::ControlHintReader& HintReader() {
    static cHint::ControlHintReader reader;
    return reader;
}

constexpr int kWrapWidth = 200;
constexpr int kCell = 10;
constexpr int kSkinColumns[3] = {190, 200, 210};
constexpr int kSkinRows[3] = {1895, 1905, 1915};

FontId MainFont() { return static_cast<FontId>(GuiLayout::Font(0).font); }

sRect Cell(int column, int row) {
    return {kSkinColumns[column], kSkinRows[row], kSkinColumns[column] + kCell, kSkinRows[row] + kCell};
}
}  // namespace

void cHint::SetControlHintReader(ControlHintReader reader) { HintReader() = std::move(reader); }

void cHint::Init(int newOffsetX, int newOffsetY, int newDelay, const wchar_t* newText) {
    offsetX = newOffsetX;
    offsetY = newOffsetY;
    delay = newDelay;
    hoverTime = 0;
    leftHeld = rightHeld = false;
    leftPressX = leftPressY = rightPressX = rightPressY = 0;
    leftDragging = rightDragging = false;
    leftReleased = rightReleased = false;
    leftDragX = leftDragY = rightDragX = rightDragY = 0;
    rightPressedNow = leftReleasedNow = false;
    // The first frame counts from here, not from the start of the program.
    lastUpdateTime = TickMs();
    SetText(newText);
    source = nullptr;
    hoveredControl = nullptr;
}

void cHint::TrackMouse(bool left, bool right, int x, int y) {
    mouseX = x;
    mouseY = y;
    leftReleasedNow = false;
    if (!leftHeld && left) {
        leftPressX = x;
        leftPressY = y;
        leftDragging = true;
        leftReleased = false;
        leftDragX = leftDragY = 0;
    } else if (leftHeld && !left) {
        leftReleasedNow = true;
        leftDragging = false;
        leftReleased = true;
    }
    if (leftDragging) {
        leftDragX = x - leftPressX;
        leftDragY = y - leftPressY;
    }
    rightPressedNow = false;
    if (!rightHeld && right) {
        rightPressedNow = true;
        rightDragging = true;
        rightPressX = x;
        rightPressY = y;
        rightReleased = false;
        rightDragX = rightDragY = 0;
    } else if (rightHeld && !right) {
        rightDragging = false;
        rightReleased = true;
    }
    if (rightDragging) {
        rightDragX = x - rightPressX;
        rightDragY = y - rightPressY;
    }
    leftHeld = left;
    rightHeld = right;
}

void cHint::SetText(const wchar_t* newText) {
    if (!newText || !*newText) {
        hoverTime = 0;
        text.clear();
        boxWidth = boxHeight = 0;
        return;
    }
    text = newText;
    sRect measured = MeasureText(MainFont(), text, -1, {0, 0, kWrapWidth, 0}, DT_WORDBREAK | DT_CALCRECT);
    boxWidth = measured.Width() + 10;
    boxHeight = measured.Height() + 10;
}

void cHint::SetSource(cHoverable* newSource) {
    source = newSource;
    if (!newSource) return;
    hoverTime = 0;
    text.clear();
    newSource->GetHoverSize(boxWidth, boxHeight);
}

void cHint::SetHoveredControl(CDXUTControl* control, bool force) {
    if (control == hoveredControl && !force) return;
    hoveredControl = control;
    if (!control) {
        SetText(nullptr);
        return;
    }
    const ControlHintReader& reader = HintReader();
    SetText(reader ? reader(control) : nullptr);
}

void cHint::Update() {
    uint32_t now = TickMs();
    uint32_t passed = now - lastUpdateTime;  // the multimedia timer wraps; the difference does not
    lastUpdateTime = now;
    if (text.empty() && !source) return;
    if (hoverTime < delay) {
        hoverTime += static_cast<int>(passed);
        return;
    }
    Draw(mouseX + offsetX, mouseY + offsetY);
}

void cHint::Draw(int x, int y) {
    if (x + boxWidth > gResolutionX) x -= boxWidth + offsetX;
    if (y + boxHeight > gResolutionY) y -= boxHeight + offsetY;
    if (!gSprite) return;
    gSprite->Begin(cSprite::kAlphaBlend);
    if (!text.empty()) {
        TextureId skin = gTextureSlots[2].texture;
        int innerW = boxWidth - 2 * kCell, innerH = boxHeight - 2 * kCell;
        int right = x + boxWidth - kCell, bottom = y + boxHeight - kCell;
        // Corners as they are, edges and centre stretched.
        DrawSpriteScaled(gSprite, skin, Cell(0, 0), {x, y, kCell, kCell}, kOpaqueWhite, 0.0f, false);
        DrawSpriteScaled(gSprite, skin, Cell(2, 0), {right, y, kCell, kCell}, kOpaqueWhite, 0.0f, false);
        DrawSpriteScaled(gSprite, skin, Cell(0, 2), {x, bottom, kCell, kCell}, kOpaqueWhite, 0.0f, false);
        DrawSpriteScaled(gSprite, skin, Cell(2, 2), {right, bottom, kCell, kCell}, kOpaqueWhite, 0.0f, false);
        if (innerW > 0) {
            DrawSpriteScaled(gSprite, skin, Cell(1, 0), {x + kCell, y, innerW, kCell}, kOpaqueWhite, 0.0f, false);
            DrawSpriteScaled(gSprite, skin, Cell(1, 2), {x + kCell, bottom, innerW, kCell}, kOpaqueWhite, 0.0f, false);
        }
        if (innerH > 0) {
            DrawSpriteScaled(gSprite, skin, Cell(0, 1), {x, y + kCell, kCell, innerH}, kOpaqueWhite, 0.0f, false);
            DrawSpriteScaled(gSprite, skin, Cell(2, 1), {right, y + kCell, kCell, innerH}, kOpaqueWhite, 0.0f, false);
        }
        if (innerW > 0 && innerH > 0)
            DrawSpriteScaled(gSprite, skin, Cell(1, 1), {x + kCell, y + kCell, innerW, innerH}, kOpaqueWhite, 0.0f,
                             false);
        DrawText(MainFont(), text, -1, {x + 5, y, x + 5 + boxWidth, y + boxHeight}, DT_WORDBREAK | DT_VCENTER,
                 kOpaqueWhite, gSprite);
    } else if (source) {
        source->DrawHover(static_cast<float>(x), static_cast<float>(y));
    }
    gSprite->End();
}
