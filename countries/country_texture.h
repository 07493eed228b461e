// A picture a country owns (its flag, its unit counters): a handle of the texture store, released once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

using TextureHandle = uint32_t;
constexpr TextureHandle kNoTexture = 0;

// Releases a country's texture handle; the texture store installs it, tests install a recorder.
using CountryTextureReleaser = std::function<void(TextureHandle)>;
// Returns the previous releaser. Without one, a released handle is simply forgotten.
CountryTextureReleaser SetCountryTextureReleaser(CountryTextureReleaser releaser);

// What a country's picture is for: the loader picks the mip levels (a flag has one; a unit sheet one
// when the device's widest texture is at most 1024, else three).
enum class eCountryPicture { kFlag, kUnitSheet };
// Loads a picture file (a path as the data names it) as a texture; kNoTexture when it fails. The texture
// store installs it; without one no picture loads.
using CountryTextureLoader = std::function<TextureHandle(const std::wstring& path, eCountryPicture kind)>;
// Returns the previous loader.
CountryTextureLoader SetCountryTextureLoader(CountryTextureLoader loader);
TextureHandle LoadCountryTexture(const std::wstring& path, eCountryPicture kind);

// Every texture has exactly one owning country: a copy of a country starts without textures, and only
// TakeFrom (used when a country record is copied for the game) moves a texture to another owner.
class cCountryTexture {
public:
    cCountryTexture() = default;
    explicit cCountryTexture(TextureHandle handle) : handle_(handle) {}
    ~cCountryTexture() { Reset(); }
    cCountryTexture(const cCountryTexture&) noexcept {}
    cCountryTexture& operator=(const cCountryTexture&) noexcept { return *this; }

    TextureHandle Get() const { return handle_; }
    bool IsSet() const { return handle_ != kNoTexture; }
    // Releases the texture held and holds the new one (none by default).
    void Reset(TextureHandle handle = kNoTexture);
    // Releases the texture held and takes over the other's; the other holds none afterwards.
    void TakeFrom(cCountryTexture& other);

private:
    TextureHandle handle_ = kNoTexture;
};
