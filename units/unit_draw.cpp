// Drawing land and air counters: on the map at a hex's position, and scaled into a panel's rectangle.
#include "units/unit.h"

#include <algorithm>
#include <cmath>

#include "countries/country.h"
#include "framework/preferences.h"
#include "framework/skins.h"
#include "framework/sprite_text.h"
#include "framework/texture.h"
#include "kit/format.h"
#include "platform/render.h"
#include "units/fleet.h"
#include "units/unit_world.h"

#include "kit/poison.h"

namespace {

// Land counter elements in the order of the appearance record.
enum eLandElement : int {
    // These values index sUnitSkin::elements directly, so inserting or reordering one would make
    // the later ones read another element's rectangle.
    kLandSeen = 0,
    kLandLevel = 1,
    kLandSize = 2,
    kLandApMarker = 3,
    kLandLowSupply = 4,
    kLandReinforcement = 5,
    kLandFrozen = 6,
    kLandCommander = 7,
    kLandAttack = 8,
    kLandName = 9,       // font 0
    kLandApText = 10,    // font 1
    kLandStrength = 11,  // font 2
    kLandFlag = 12,
    kLandCounter = 13,
};

// Air counter elements (the note beside the skin generator lists them).
enum eAirElement : int {
    kAirOverlay = 0,
    kAirLevel = 1,
    kAirAttack = 2,
    kAirCommander = 3,
    kAirApMarker = 4,
    kAirLowSupply = 5,
    kAirReinforcement = 6,
    kAirName = 7,
    kAirApText = 8,
    kAirStrength = 9,
    kAirFlag = 10,
    kAirCounter = 11,
};

// Ship counter elements (version 1.03 of the naval table; the skin note lists them).
enum eShipElement : int {
    kShipOverlay = 0,
    kShipCommander = 1,
    kShipFireMarker = 2,      // marker A of the battle view
    kShipReturnMarker = 3,    // marker B
    kShipHpBar = 4,           // left; top: where the bar starts; right: its full width; bottom: line width
    kShipName = 5,            // font 0
    kShipFleetName = 6,       // font 1
    kShipFlag = 7,
    kShipCounter = 8,
};

// A white cell of the units sheet that the HP bar stretches and tints.
constexpr sRect kWhiteCell{898, 602, 910, 606};
// Key of the constant giving the maximum hit points at which a ship's bar takes its full width.
constexpr int kSlotFullHpBar = 778;

// A counter being drawn: where, at what depths, from which sheets.
struct sCounter {
    // Held by reference, so the skin must outlive the counter; the Draw methods build a counter
    // for one call and drop it.
    const sUnitSkin& skin;
    float x;
    float y;
    // Smaller is nearer to the viewer: markers and flag are drawn at this depth less 0.001 to lie
    // over the card.
    float depth;
    TextureId unitSheet;
    TextureId infoSheet;

    // For pictures, `right` and `bottom` of the record are a width and a height, so they pass
    // unchanged while only `left` and `top` are moved by the counter's position.
    sIntRect Destination(const sSkinRect& d) const {
        return {static_cast<int>(x + static_cast<float>(d.left)), static_cast<int>(y + static_cast<float>(d.top)),
                d.right, d.bottom};
    }
    // A picture element from the information sheet, its source moved down by `imagesDown` of its heights.
    void Marker(int element, int imagesDown, float at) const {
        // The information sheet stacks the variants of a marker vertically at equal height. With a
        // source from 0 to 20, `imagesDown` 2 reads 40 to 60; the level marker passes level - 1
        // and blinking markers pass 0 or 1. An element not in use draws nothing.
        const sSkinElement& e = skin.elements[static_cast<size_t>(element)];
        if (!e.inUse) return;
        sRect source{e.source.left, e.source.top, e.source.right, e.source.bottom};
        const int height = source.Height();
        source.top += imagesDown * height;
        source.bottom += imagesDown * height;
        DrawSpriteScaled(gSprite, infoSheet, source, Destination(e.rect), kOpaqueWhite, at, true);
    }
    void Label(int element, int font, const std::wstring& text) const {
        const sSkinElement& e = skin.elements[static_cast<size_t>(element)];
        if (!e.inUse) return;
        const sSkinRect& r = e.rect;
        // Unlike in Destination, `right` and `bottom` of a text element are offsets from the
        // counter's corner, so all four edges are moved. The text is only queued here.
        const int left = static_cast<int>(x), top = static_cast<int>(y);
        QueueShadowedLabel(gSprite, skin.fonts[static_cast<size_t>(font)],
                           {left + r.left, top + r.top, left + r.right, top + r.bottom}, text);
    }
    void Flag(int element, const cCountry* owner) const {
        const sSkinElement& e = skin.elements[static_cast<size_t>(element)];
        if (!e.inUse || !owner) return;
        const TextureId flag = owner->GetFlagTexture();
        if (flag) DrawSpriteScaled(gSprite, flag, sRect{0, 0, 128, 85}, Destination(e.rect), kOpaqueWhite, depth - 0.001f, true);
    }
    // A stretched white cell in the colour: one stroke of the HP bar.
    void Bar(float left, float top, float width, float height, ArgbColour colour, float at) const {
        // A ship with no hit points left gives a zero width for the green stroke, which is skipped
        // so that only the red one shows.
        if (width <= 0.0f || height <= 0.0f) return;
        // The width is rounded to the nearest pixel, 41.6 to 42, while position and height are cut
        // to whole numbers.
        const sIntRect destination{static_cast<int>(x + left), static_cast<int>(y + top), static_cast<int>(width + 0.5f),
                                   static_cast<int>(height)};
        DrawSpriteScaled(gSprite, unitSheet, kWhiteCell, destination, colour, at, true);
    }
    // The background tinted with the owner's first colour, then the symbol.
    void Body(int element, const sRect& background, const sRect& symbol, const cCountry* owner) const {
        const sSkinElement& e = skin.elements[static_cast<size_t>(element)];
        if (!e.inUse) return;
        // The OR forces full opacity whatever the top byte of the country's colour holds: 0x204080
        // becomes 0xFF204080. Without an owner the tint is white and leaves the background as it
        // is on the sheet.
        const ArgbColour tint = (owner ? owner->colors[0] : 0xFFFFFFu) | 0xFF000000u;
        // Both pictures share one rectangle and one depth, so the background has to be submitted
        // before the symbol.
        DrawSpriteScaled(gSprite, unitSheet, background, Destination(e.rect), tint, depth, true);
        DrawSpriteScaled(gSprite, unitSheet, symbol, Destination(e.rect), kOpaqueWhite, depth, true);
    }
};

int ViewingCountryId() {
    cUnitWorld* world = UnitWorld();
    return world ? world->ViewingCountryId() : 0;
}

// A country may bring its own unit sheet, which must keep the layout of the shared one in slot 12,
// since the same source rectangles are cut from either.
TextureId UnitSheetOf(const cCountry* owner) {
    if (owner && owner->unitSkinTexture.IsSet()) return owner->unitSkinTexture.Get();
    return gTextureSlots[12].texture;
}

// Levels become picture rows as (level - 1), so a value outside 1 to 5 would reach beyond the
// symbols and markers of its block.
int ClampedLevel(int level) { return level < 1 ? 1 : (level > 5 ? 5 : level); }

// Halves go up, 2.5 to 3, while 7.4 gives 7; the format then only prints a number that is already
// whole.
std::wstring StrengthText(float strength) { return Format(L"%.0f", std::floor(static_cast<double>(strength) + 0.5)); }

// Draws a counter into a panel's rectangle: the first record of the category, no name, scaled so that the
// counter's 166 pixels fill the rectangle's width.
template <class Draw>
void DrawScaledCounter(eUnitSkinCategory category, const sIntRect& rect, Draw draw) {
    if (!gSprite || rect.width <= 0) return;
    // Only a batch opened here is ended here. If Begin does not return S_OK, the counter is still
    // drawn, and ending the batch and drawing the queued texts are left to others.
    const bool began = gSprite->Begin(cSprite::kAlphaBlend | cSprite::kSortDepthBackToFront) == S_OK;
    // Only the width sets the scale. The position is divided by it because the transform
    // multiplies it again: at width 83 the scale is 0.5, so x 100 is passed as 200 and lands on
    // 100.
    const float s = static_cast<float>(rect.width) / 166.0f;
    const sTransform2D remembered = gSprite->GetTransform();
    gSprite->SetTransform(sTransform2D::Scaling(s, s));
    // The Draw methods take their skin and the name switch from these globals, so both are swapped
    // for the call and put back afterwards; otherwise the map's counters would change with the
    // panel's.
    const sUnitSkin* record = gUnitAppearance[category];
    const bool showName = gShowUnitName;
    gUnitAppearance[category] = &gUnitSkins[category][0];
    gShowUnitName = false;
    // Depth 0.01 rather than 0: the markers lie 0.001 nearer, and a depth-sorted batch keeps 0 to 1 only.
    draw(static_cast<float>(rect.x) / s, static_cast<float>(rect.y) / s, 0.01f);
    gUnitAppearance[category] = record;
    gShowUnitName = showName;
    gSprite->SetTransform(remembered);
    if (began) {
        // Labels were only queued while drawing, so they are drawn once the batch has ended.
        gSprite->End();
        DrawQueuedSpriteTexts();
    }
}

}  // namespace

// The body, the flag and, if switched on, the name are drawn even for a unit that is not spotted;
// the rest needs IsSpotted, and some markers also need the viewer to own the unit. The parity of
// `frame` makes those owner's markers alternate between two images.
void cJednostkaLadowa::Draw(float x, float y, float depth, int frame) {
    const sUnitSkin* skin = gUnitAppearance[UNIT_SKIN_LAND];
    if (!skin || !gSprite) return;
    const cCountry* owner = GetOwnerCountry();
    const bool own = owner && owner->id == ViewingCountryId();
    const bool seen = IsSpotted();
    const bool odd = frame % 2 != 0;
    const sCounter counter{*skin, x, y, depth, UnitSheetOf(owner), gTextureSlots[13].texture};
    const int type = GetType();
    const int level = ClampedLevel(this->level);
    sRect symbol;
    if (type == kArtificialHarbour) {
        symbol = {512, 600, 640, 700};
    } else {
        // Types pair up by column, and parity picks the block: even types start at row 0, odd ones
        // at 500. Type 3 at level 2 gives column 128 and top 500 + 100, the cell from (128,600) to
        // (256,700). The artificial harbour has a single cell, without levels.
        const int column = type <= 1 ? 0 : type <= 3 ? 128 : type <= 5 ? 256 : 384;
        const int top = (type % 2 == 0 ? 0 : 500) + (level - 1) * 100;
        symbol = {column, top, column + 128, top + 100};
    }
    // 1. The counter at the depth; everything else just in front of it.
    counter.Body(kLandCounter, sRect{640, 500, 768, 600}, symbol, owner);
    const float front = depth - 0.001f;
    if (seen) counter.Marker(kLandSeen, 0, front);
    counter.Flag(kLandFlag, owner);
    if (seen) {
        counter.Marker(kLandLevel, level - 1, front);
        cUnitWorld* world = UnitWorld();
        // The same parity decides which of the world's two sizes applies, and the number picks the
        // image; without a world the first image is used.
        const int size = world ? (type % 2 == 0 ? world->SmallUnitSize() : world->LargeUnitSize()) : 0;
        counter.Marker(kLandSize, size, front);
        const int ap = GetActionPoints();
        // The owner sees the marker while the unit can still attack, meaning it has not attacked
        // and has action points. Another viewer sees it while the unit has not been attacked, and
        // for him it does not blink.
        if (own ? (!attacked && ap > 0) : !wasAttacked) counter.Marker(kLandAttack, own && odd ? 1 : 0, front);
        // A supportCommander of -1 means none. The unit's own commander takes precedence: the
        // second image shows only when there is just a supporting one.
        if (commander || supportCommander != -1) counter.Marker(kLandCommander, commander ? 0 : 1, front);
        if (own && ap > 0) counter.Marker(kLandApMarker, odd ? 1 : 0, front);
        // Supply below 10 raises the marker, so 9 shows it and 10 does not.
        if (own && GetSupply() < 10) counter.Marker(kLandLowSupply, odd ? 1 : 0, front);
        if (own && StrengthHint(nullptr)) counter.Marker(kLandReinforcement, odd ? 1 : 0, front);
        counter.Label(kLandStrength, 2, StrengthText(EffectiveStrength()));
        if (freezeTime > 0) counter.Marker(kLandFrozen, 0, front);
        counter.Label(kLandApText, 1, Format(L"%i", ap));
    }
    if (gShowUnitName) counter.Label(kLandName, 0, GetName());
}

void cJednostkaLadowa::DrawExtra(const sIntRect& rect) {
    // Frame 0 holds the blinking markers on their first image, so a panel's counter stands still.
    DrawScaledCounter(UNIT_SKIN_LAND, rect, [&](float x, float y, float depth) { Draw(x, y, depth, 0); });
}

// Follows the land counter's rules on spotting, ownership and blinking, but has no size or frozen
// marker and adds an overlay to a spotted unit.
void cJednostkaLotnicza::Draw(float x, float y, float depth, int frame) {
    const sUnitSkin* skin = gUnitAppearance[UNIT_SKIN_AIR];
    if (!skin || !gSprite) return;
    const cCountry* owner = GetOwnerCountry();
    const bool own = owner && owner->id == ViewingCountryId();
    const bool seen = IsSpotted();
    const bool odd = frame % 2 != 0;
    const sCounter counter{*skin, x, y, depth, UnitSheetOf(owner), gTextureSlots[13].texture};
    const int type = GetType();
    const int level = ClampedLevel(this->level);
    // One column per kind and one row per level: a strategic bomber at level 3 is the cell from
    // (768,200) to (896,300). Types other than the two bombers share column 512.
    const int column = type == kTacticalBomber ? 640 : type == kStrategicBomber ? 768 : 512;
    counter.Body(kAirCounter, sRect{768, 500, 896, 600}, sRect{column, (level - 1) * 100, column + 128, level * 100},
                 owner);
    if (seen) {
        // Marker reads the information sheet, so the overlay is drawn by hand. It comes from the
        // shared slot 12 even when the owner has his own unit sheet, and goes in after the body
        // because it has the same depth.
        const sSkinElement& overlay = skin->elements[kAirOverlay];
        if (overlay.inUse)
            DrawSpriteScaled(gSprite, gTextureSlots[12].texture,
                             sRect{overlay.source.left, overlay.source.top, overlay.source.right, overlay.source.bottom},
                             counter.Destination(overlay.rect), kOpaqueWhite, depth, true);
    }
    counter.Flag(kAirFlag, owner);
    const float front = depth - 0.001f;
    if (seen) {
        counter.Marker(kAirLevel, level - 1, front);
        const int ap = GetActionPoints();
        if (own ? (!attacked && ap > 0) : !wasAttacked) counter.Marker(kAirAttack, own && odd ? 1 : 0, front);
        if (commander || supportCommander != -1) counter.Marker(kAirCommander, commander ? 0 : 1, front);
        if (own && ap > 0) counter.Marker(kAirApMarker, odd ? 1 : 0, front);
        if (own && GetSupply() < 10) counter.Marker(kAirLowSupply, odd ? 1 : 0, front);
        if (own && StrengthHint(nullptr)) counter.Marker(kAirReinforcement, odd ? 1 : 0, front);
        counter.Label(kAirStrength, 2, StrengthText(EffectiveStrength()));
        counter.Label(kAirApText, 1, Format(L"%i", ap));
    }
    if (gShowUnitName) counter.Label(kAirName, 0, GetName());
}

void cJednostkaLotnicza::DrawExtra(const sIntRect& rect) {
    DrawScaledCounter(UNIT_SKIN_AIR, rect, [&](float x, float y, float depth) { Draw(x, y, depth, 0); });
}

// Nothing here asks whether the ship is spotted, so that choice rests with the caller. `side`
// matters only in the battle view.
void cJednostkaMorska::DrawShipCounter(float x, float y, float depth, bool battleView, int side) {
    const sUnitSkin* skin = gUnitAppearance[UNIT_SKIN_NAVAL];
    if (!skin || !gSprite) return;
    const cCountry* owner = GetOwnerCountry();
    const sCounter counter{*skin, x, y, depth, UnitSheetOf(owner), gTextureSlots[13].texture};
    // Turns the type into an index from 0; a type outside the ship range is drawn as the nearest
    // end of it instead of reading a foreign cell.
    const int type = std::clamp(GetType(), static_cast<int>(kAircraftCarrier), static_cast<int>(kAmphibiousShip)) - kAircraftCarrier;
    const sSkinElement& card = skin->elements[kShipCounter];
    if (card.inUse) {
        // A ship still being built shows a grey card.
        const ArgbColour tint = availableIn < 1 ? ((owner ? owner->colors[0] : 0xFFFFFFu) | 0xFF000000u) : 0xFFCCCCCCu;
        // Symbols run down five to a column, starting at (384,500): index 4 is at (384,900) and
        // index 5 begins the next column at (512,500).
        const int column = (type / 5 + 3) * 128, top = (type % 5) * 100 + 500;
        DrawSpriteScaled(gSprite, counter.unitSheet, sRect{896, 500, 1024, 600}, counter.Destination(card.rect), tint, depth, true);
        DrawSpriteScaled(gSprite, counter.unitSheet, sRect{column, top, column + 128, top + 100},
                         counter.Destination(card.rect), kOpaqueWhite, depth, true);
    }
    const sSkinElement& overlay = skin->elements[kShipOverlay];
    if (overlay.inUse)
        DrawSpriteScaled(gSprite, gTextureSlots[12].texture,
                         sRect{overlay.source.left, overlay.source.top, overlay.source.right, overlay.source.bottom},
                         counter.Destination(overlay.rect), kOpaqueWhite, depth, true);
    const float front = depth - 0.001f;
    const sSkinElement& bar = skin->elements[kShipHpBar];
    // The test for a positive maximum also protects the division by maxHitPoints below.
    if (bar.inUse && maxHitPoints > 0) {
        // A constant of zero or less counts as 1, which keeps the division for the length valid.
        const float full = static_cast<float>(std::max(1, OwnerConstants().Int(kSlotFullHpBar)));
        const float width = static_cast<float>(bar.rect.right);
        // The bar's length shows how large the ship is, capped at the full width and centred. With
        // width 100, left 10, a constant of 50 and a maximum of 25 it is 50 long and starts at 35;
        // at 10 hit points the green part is 20 long.
        const float length = std::min(width, static_cast<float>(maxHitPoints) / full * width);
        const float left = static_cast<float>(bar.rect.left) + (width - length) / 2.0f;
        const float top = static_cast<float>(bar.rect.top), thick = static_cast<float>(bar.rect.bottom);
        counter.Bar(left, top, length, thick, 0xFFFF0000u, front);
        const float kept = length * static_cast<float>(std::clamp(hitPoints, 0, maxHitPoints)) / static_cast<float>(maxHitPoints);
        // Slightly nearer than the red stroke, so that depth sorting puts the green over it and
        // red remains only for the lost part.
        counter.Bar(left, top, kept, thick, 0xFF00FF00u, front - 0.0001f);
    }
    counter.Flag(kShipFlag, owner);
    if (commander || supportCommander != -1) counter.Marker(kShipCommander, commander ? 0 : 1, front);
    if (battleView) {
        // Column 15 is the middle and belongs to neither half, so a ship there shows neither
        // marker. The two halves exclude each other, so a ship shows at most one of them.
        const bool right = column > 15, left = column < 15;
        // Side 0 has the right half as its own; any other value has the left.
        const bool ownHalf = side == 0 ? right : left;
        const bool otherHalf = side == 0 ? left : right;
        if (seaBattleFlags[0] && ownHalf) counter.Marker(kShipFireMarker, 0, front);
        if (seaBattleFlags[2] && otherHalf) counter.Marker(kShipReturnMarker, 0, front);
    }
    if (gShowUnitName) {
        counter.Label(kShipName, 0, GetName());
        // The fleet's name appears only along with the ship's, and a ship without a fleet shows
        // just its own.
        if (fleet) counter.Label(kShipFleetName, 1, fleet->GetName());
    }
}

void cJednostkaMorska::DrawShipCounterInRect(const sIntRect& rect) {
    // The panel's counter keeps the card and markers: the HP bar is off for the call.
    sUnitSkin plain = gUnitSkins[UNIT_SKIN_NAVAL][0];
    plain.elements[kShipHpBar].inUse = false;
    // `plain` is local, so the global must not point to it after this method returns; the chosen
    // skin is kept here to be put back at the end.
    const sUnitSkin* chosen = gUnitAppearance[UNIT_SKIN_NAVAL];
    DrawScaledCounter(UNIT_SKIN_NAVAL, rect, [&](float x, float y, float depth) {
        // The swap has to be made inside the callback, because DrawScaledCounter sets the
        // category's first record just before calling it and would overwrite an earlier one.
        gUnitAppearance[UNIT_SKIN_NAVAL] = &plain;
        DrawShipCounter(x, y, depth, false, 0);
        gUnitAppearance[UNIT_SKIN_NAVAL] = &gUnitSkins[UNIT_SKIN_NAVAL][0];
    });
    gUnitAppearance[UNIT_SKIN_NAVAL] = chosen;
}
