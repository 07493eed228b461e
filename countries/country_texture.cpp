// A picture a country owns: release through the texture store's releaser, hand-over between records.
#include "countries/country_texture.h"

#include <mutex>
#include <utility>

#include "countries/no_country_pictures.h"

#include "kit/poison.h"

namespace {
std::mutex gReleaserLock;
CountryTextureReleaser gReleaser;
}  // namespace

CountryTextureReleaser SetCountryTextureReleaser(CountryTextureReleaser releaser) {
    std::lock_guard lock(gReleaserLock);
    return std::exchange(gReleaser, std::move(releaser));
}

namespace {
std::mutex gLoaderLock;
CountryTextureLoader gLoader;
}  // namespace

CountryTextureLoader SetCountryTextureLoader(CountryTextureLoader loader) {
    std::lock_guard lock(gLoaderLock);
    return std::exchange(gLoader, std::move(loader));
}

namespace {
// Kept per thread, so a scope that turns pictures off on one thread leaves loading on the others
// as it was.
thread_local bool tNoPictures = false;
}  // namespace

// The earlier value is saved and put back by the destructor, so scopes can nest: when an inner one
// ends, the outer one still holds loading off.
cNoCountryPicturesScope::cNoCountryPicturesScope() : previous_(std::exchange(tNoPictures, true)) {}

cNoCountryPicturesScope::~cNoCountryPicturesScope() { tNoPictures = previous_; }

bool CountryPicturesLoadHere() { return !tNoPictures; }

TextureHandle LoadCountryTexture(const std::wstring& path, eCountryPicture kind) {
    if (tNoPictures) return kNoTexture;
    CountryTextureLoader loader;
    {
        std::lock_guard lock(gLoaderLock);
        // The loader is copied under the lock and called after it is freed; called inside, a
        // loader that installs another one would block on this mutex.
        loader = gLoader;
    }
    return loader ? loader(path, kind) : kNoTexture;
}

void cCountryTexture::Reset(TextureHandle handle) {
    TextureHandle old = std::exchange(handle_, handle);
    // Setting the handle already held releases nothing, or the object would go on holding a
    // texture it had just given back.
    if (old == kNoTexture || old == handle) return;
    CountryTextureReleaser releaser;
    {
        std::lock_guard lock(gReleaserLock);
        releaser = gReleaser;
    }
    if (releaser) releaser(old);
}

void cCountryTexture::TakeFrom(cCountryTexture& other) {
    if (&other == this) return;
    Reset(std::exchange(other.handle_, kNoTexture));
}
