// The sound device, one-voice sound effects and file streams (WAV, OGG) on SDL2_mixer.
#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "kit/console.h"
#include "kit/game_file.h"
#include "kit/text_codec.h"

#include "kit/poison.h"

namespace {

constexpr int kSampleRate = 44100;
constexpr int kChannelGrowth = 16;

int gAudioRefs = 0;
bool gDeviceOpen = false;
bool gDeviceSilent = false;
bool gFailNextOpen = false;
std::vector<bool> gChannelUsed;

// Only the thread that opened the device touches the mixer; effects asked for elsewhere wait here.
std::thread::id gOwner;
constexpr size_t kMaxQueued = 32;
struct sQueuedPlay {
    cSoundEffect* effect;
    int millibels;
};
std::mutex gQueueBusy;
std::vector<sQueuedPlay> gQueue;

std::mutex gPullBusy;
AudioPullFunction gPull;

std::wstring Widen(const char* text) { return DecodeUtf8(text ? std::string_view(text) : std::string_view()); }

bool OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // One fixed format for everything: the mixer converts each sound to it, and the movie sound is
    // written in it.
    if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// The silent stand-in: SDL's dummy driver consumes the sound at the right pace, so everything that
// polls for the end of a sound behaves as with a real device.
bool OpenSilentDevice() {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    std::string saved = old ? old : "";
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    bool ok = OpenDevice();
    if (old)
        SDL_setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
    return ok;
}

int TakeChannel() {
    for (size_t i = 0; i < gChannelUsed.size(); ++i) {
        if (!gChannelUsed[i]) {
            gChannelUsed[i] = true;
            return static_cast<int>(i);
        }
    }
    int first = static_cast<int>(gChannelUsed.size());
    gChannelUsed.resize(gChannelUsed.size() + kChannelGrowth, false);
    Mix_AllocateChannels(static_cast<int>(gChannelUsed.size()));
    gChannelUsed[first] = true;
    return first;
}

void GiveChannel(int channel) {
    if (channel < 0 || channel >= static_cast<int>(gChannelUsed.size())) return;
    if (gDeviceOpen) Mix_HaltChannel(channel);
    gChannelUsed[channel] = false;
}

int ToMixerVolume(float gain) {
    if (!(gain > 0.0f)) return 0;
    if (gain >= 1.0f) return MIX_MAX_VOLUME;
    return static_cast<int>(std::lround(gain * MIX_MAX_VOLUME));
}

void PullHook(void*, Uint8* stream, int len) {
    std::lock_guard lock(gPullBusy);
    if (gPull) {
        gPull(reinterpret_cast<int16_t*>(stream), len / 4);
    } else {
        SDL_memset(stream, 0, static_cast<size_t>(len));
    }
}

}  // namespace

bool AudioAcquire() {
    if (gAudioRefs++ > 0) return gDeviceOpen;
    gOwner = std::this_thread::get_id();
    Mix_Init(MIX_INIT_OGG);
    gDeviceSilent = false;
    gDeviceOpen = !gFailNextOpen && OpenDevice();
    if (!gDeviceOpen) {
        std::wstring why = gFailNextOpen ? L"none present" : Widen(SDL_GetError());
        gFailNextOpen = false;
        gDeviceOpen = OpenSilentDevice();
        gDeviceSilent = gDeviceOpen;
        Log(L"WARNING: no audio device could be opened (%s); the game runs without sound", why);
    }
    if (gDeviceOpen) {
        gChannelUsed.assign(kChannelGrowth, false);
        Mix_AllocateChannels(kChannelGrowth);
    }
    return gDeviceOpen;
}

void AudioRelease() {
    if (gAudioRefs <= 0) return;
    if (--gAudioRefs > 0) return;
    {
        std::lock_guard lock(gQueueBusy);
        gQueue.clear();
    }
    if (gDeviceOpen) {
        {
            std::lock_guard lock(gPullBusy);
            gPull = nullptr;
        }
        Mix_HookMusic(nullptr, nullptr);
        Mix_HaltChannel(-1);
        Mix_AllocateChannels(0);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // The last user of SDL also lets it release what it set up on the side (the D-Bus connection
        // through which the audio thread asked for its priority).
        if (SDL_WasInit(0) == 0) SDL_Quit();
    }
    Mix_Quit();
    gChannelUsed.clear();
    gDeviceOpen = false;
    gDeviceSilent = false;
}

bool AudioDeviceOpen() { return gDeviceOpen; }
bool AudioDeviceIsSilent() { return gDeviceSilent; }
int AudioSampleRate() { return kSampleRate; }

float MillibelsToGain(int millibels) {
    if (millibels >= 0) return 1.0f;
    if (millibels <= -10000) return 0.0f;
    return static_cast<float>(std::pow(10.0, millibels / 2000.0));
}

void SetAudioPull(AudioPullFunction pull) {
    if (!gDeviceOpen) return;
    bool install = static_cast<bool>(pull);
    {
        std::lock_guard lock(gPullBusy);
        gPull = std::move(pull);
    }
    Mix_HookMusic(install ? PullHook : nullptr, nullptr);
}

void AudioStopAllForTests() {
    if (gDeviceOpen) Mix_HaltChannel(-1);
}

int AudioRunQueued() {
    if (!gDeviceOpen || std::this_thread::get_id() != gOwner) return 0;
    std::vector<sQueuedPlay> due;
    {
        std::lock_guard lock(gQueueBusy);
        due.swap(gQueue);
    }
    for (const sQueuedPlay& q : due) q.effect->PlayNow(q.millibels);
    return static_cast<int>(due.size());
}

int AudioQueuedCount() {
    std::lock_guard lock(gQueueBusy);
    return static_cast<int>(gQueue.size());
}

void AudioFailNextOpenForTests() { gFailNextOpen = true; }

int AudioVoicesSounding() { return gDeviceOpen ? Mix_Playing(-1) : 0; }

namespace {

// A sound file through the game's opener: only a plain file that lies in the game is read (a link out of it is
// refused and logged, a FIFO never opened), and what the mixer decodes is the file that was checked.
SDL_RWops* OpenSoundFile(const std::string& path) {
    cGameFile file;
    if (!file.Open(path)) return nullptr;
    std::FILE* stream = file.TakeStream();
    if (!stream) return nullptr;
    SDL_RWops* source = SDL_RWFromFP(stream, SDL_TRUE);
    if (!source) std::fclose(stream);
    return source;
}

Mix_Chunk* LoadChunk(const std::string& path) {
    SDL_RWops* source = OpenSoundFile(path);
    return source ? Mix_LoadWAV_RW(source, 1) : nullptr;
}

}  // namespace

// ---- effects

cSoundEffect::~cSoundEffect() {
    {
        std::lock_guard lock(gQueueBusy);
        std::erase_if(gQueue, [this](const sQueuedPlay& q) { return q.effect == this; });
    }
    GiveChannel(channel_);
    // Freed even after the device has closed: a chunk owns plain memory only.
    if (chunk_) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk_));
}

bool cSoundEffect::Load(const std::string& path) {
    if (!gDeviceOpen) return false;
    Mix_Chunk* chunk = LoadChunk(path);
    if (!chunk) return false;
    if (chunk_) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk_));
    chunk_ = chunk;
    if (channel_ < 0) channel_ = TakeChannel();
    return true;
}

void cSoundEffect::Play(int millibels) {
    if (!chunk_ || !gDeviceOpen) return;
    if (std::this_thread::get_id() != gOwner) {
        std::lock_guard lock(gQueueBusy);
        if (gQueue.size() < kMaxQueued) gQueue.push_back({this, millibels});
        return;
    }
    AudioRunQueued();
    PlayNow(millibels);
}

void cSoundEffect::PlayNow(int millibels) {
    lastGain_ = MillibelsToGain(millibels);
    Mix_HaltChannel(channel_);
    Mix_Volume(channel_, ToMixerVolume(lastGain_));
    Mix_SetPanning(channel_, 255, 255);
    Mix_PlayChannel(channel_, static_cast<Mix_Chunk*>(chunk_), 0);
}

void cSoundEffect::Stop() {
    if (chunk_ && gDeviceOpen) Mix_HaltChannel(channel_);
}

bool cSoundEffect::IsSounding() const {
    return chunk_ && gDeviceOpen && Mix_Playing(channel_) &&
           Mix_GetChunk(channel_) == static_cast<Mix_Chunk*>(chunk_);
}

// ---- streams

std::unique_ptr<cAudioStream> cAudioStream::Open(const std::string& path) {
    if (!gDeviceOpen) return nullptr;
    // Checks the file by its header only; the samples are decoded when the stream is played, so that a
    // playlist of long tracks holds in memory only the one that sounds.
    SDL_RWops* source = OpenSoundFile(path);
    Mix_Music* probe = source ? Mix_LoadMUS_RW(source, 1) : nullptr;
    if (!probe) return nullptr;
    Mix_FreeMusic(probe);
    std::unique_ptr<cAudioStream> stream(new (std::nothrow) cAudioStream());
    if (!stream) return nullptr;
    stream->path_ = path;
    stream->channel_ = TakeChannel();
    return stream;
}

cAudioStream::~cAudioStream() {
    GiveChannel(channel_);
    // Freed even after the device has closed: a chunk owns plain memory only.
    if (chunk_) Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk_));
}

void cAudioStream::Play() {
    if (!gDeviceOpen) return;
    if (!chunk_) chunk_ = LoadChunk(path_);
    if (!chunk_) return;
    Mix_Volume(channel_, ToMixerVolume(volume_));
    if (Mix_PlayChannel(channel_, static_cast<Mix_Chunk*>(chunk_), repeat_ ? -1 : 0) >= 0) ++plays_;
}

void cAudioStream::Stop() {
    if (!gDeviceOpen) return;
    Mix_HaltChannel(channel_);
    if (chunk_) {
        Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk_));
        chunk_ = nullptr;
    }
}

bool cAudioStream::IsPlaying() const {
    return chunk_ && gDeviceOpen && Mix_Playing(channel_) &&
           Mix_GetChunk(channel_) == static_cast<Mix_Chunk*>(chunk_);
}

void cAudioStream::SetVolume(float volume) {
    volume_ = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
    if (gDeviceOpen) Mix_Volume(channel_, ToMixerVolume(volume_));
}
