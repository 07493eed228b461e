// Texture slots (which image each holds and how) and the shared sprite through which pictures are drawn.
#include "framework/texture.h"

#include "kit/console.h"

#include "kit/poison.h"

// Slot roles: 0 the first logo, then the mouse cursor; 1 the second logo, then the console image; 2 the GUI
// skin (also the hint's frame); 3 the scenario minimap picture; 4 the blank minimap texture; 5 an event's
// picture; 6 the main menu wallpaper; 7 the preferences wallpaper; 8 the scenario list wallpaper; 9 the
// scenario settings wallpaper; 10 the loading wallpaper, in play the pause menu's; 11 the unknown country's
// flag; 12 and 13 the units skin's unit and information sheets; 14 to 16 the map skin's three sheets; 17 a
// unit's picture; 18 the fleets dialog's command pictures. Slots 3 to 18 are released when a game ends.
cTexture gTextureSlots[kTextureSlotCount];
cSprite* gSprite = nullptr;

void cTexture::Clear() {
    texture = 0;
    fileName.clear();
    mipLevels = 0;
    kind = kTextureEmpty;
}

HRESULT cTexture::Load(const wchar_t* name, int newKind, int newMipLevels) {
    if (texture) ReleaseTexture(texture);
    texture = 0;
    kind = static_cast<uint8_t>(newKind);
    mipLevels = static_cast<uint8_t>(newMipLevels);
    fileName = name ? std::wstring(name).substr(0, kMaxFileName) : std::wstring();
    switch (newKind) {
        case kTextureEmpty:
            return S_OK;
        case kTextureFile: {
            texture = LoadTexture(fileName);
            Log(texture ? L"Loading file \"%s\" (%i) [OK]" : L"Loading file \"%s\" (%i) [FAILED]", fileName,
                newMipLevels);
            return texture ? S_OK : E_FAIL;
        }
        case kTextureBlank:
            texture = CreateBlankTexture(256, 256);
            return texture ? S_OK : E_OUTOFMEMORY;
        default:
            return E_INVALIDARG;
    }
}

HRESULT cTexture::CreateBlank(int width, int height) {
    if (texture) ReleaseTexture(texture);
    texture = CreateBlankTexture(width, height);
    kind = kTextureBlank;
    mipLevels = 1;
    return texture ? S_OK : E_INVALIDARG;
}

void cTexture::Release() {
    if (texture) ReleaseTexture(texture);
    texture = 0;
    fileName.clear();
    mipLevels = 0;
    kind = kTextureEmpty;
}

void cTexture::OnCreateDevice() {
    if (kind != kTextureBlank) return;
    // A slot never holds two textures: one left over is let go first.
    if (texture) ReleaseTexture(texture);
    texture = CreateBlankTexture(256, 256);
}

void cTexture::OnLostDevice() {}
void cTexture::OnResetDevice() {}
void cTexture::OnDestroyDevice() { Release(); }

void DrawSpriteScaled(cSprite* sprite, TextureId texture, const sRect& source, const sIntRect& destination,
                      ArgbColour colour, float depth, bool combine) {
    if (!sprite || source.Width() == 0 || source.Height() == 0 || destination.width == 0 || destination.height == 0)
        return;
    float scaleX = static_cast<float>(destination.width) / static_cast<float>(source.Width());
    float scaleY = static_cast<float>(destination.height) / static_cast<float>(source.Height());
    sTransform2D remembered = sprite->GetTransform();
    sTransform2D scaling = sTransform2D::Scaling(scaleX, scaleY);
    sprite->SetTransform(combine ? scaling * remembered : scaling);
    sprite->Draw(texture, &source, static_cast<float>(destination.x) / scaleX,
                 static_cast<float>(destination.y) / scaleY, depth, colour);
    sprite->SetTransform(remembered);
}
