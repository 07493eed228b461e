// A thread's country pictures left unloaded for a while.
#pragma once

// For its lifetime no country picture loads on the constructing thread (a game read only to be checked shows
// nothing): LoadCountryTexture gives kNoTexture.
class cNoCountryPicturesScope {
public:
    cNoCountryPicturesScope();
    ~cNoCountryPicturesScope();
    cNoCountryPicturesScope(const cNoCountryPicturesScope&) = delete;
    cNoCountryPicturesScope& operator=(const cNoCountryPicturesScope&) = delete;

private:
    bool previous_;
};

// No cNoCountryPicturesScope lives on this thread.
bool CountryPicturesLoadHere();
