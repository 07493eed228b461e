// Synthesizes the game's own sound effects and music into a game folder: data/sound, data/music, data/Music.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/sound_effects.h"
#include "platform/audio_encode.h"

#include "kit/poison.h"

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Effect() lays out its samples at this rate and main writes the same value into the WAV header,
// so both must use one constant. Were they to differ, pitch and length would shift together on
// playback.
constexpr int kEffectRate = 22050;
constexpr int kMusicRate = 22050;

// A fixed noise source, so that every build writes the same bytes.
struct sNoise {
    // This start value serves only a generator whose user sets none; Effect() and Music() both
    // overwrite it with their own seed before the first draw.
    uint32_t state = 12345;
    double Next() {
        // The unsigned product wraps at 32 bits by definition, and the generator relies on that
        // wrap as its modulus.
        state = state * 1664525u + 1013904223u;
        // Dropping the low eight bits leaves 24, since the low bits of such a generator repeat in
        // short cycles. The range 0 to 16777215 divided by 8388608 and less 1 gives values from -1
        // up to just below 1.
        return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
    }
};

using Samples = std::vector<double>;

// The buffer's length is settled here, because Tone() and Noise() mix into it and never grow it.
// The product is cut to a whole sample: 0.09 s at 22050 Hz is 1984.5, so 1984 samples.
Samples Silence(double seconds, int rate) { return Samples(static_cast<size_t>(seconds * rate), 0.0); }

// Adds a tone sweeping from f0 to f1 with an attack/decay envelope, starting at `at` seconds.
void Tone(Samples& s, int rate, double at, double length, double f0, double f1, double gain, double attack = 0.005,
          int harmonics = 1) {
    size_t start = static_cast<size_t>(at * rate);
    size_t n = static_cast<size_t>(length * rate);
    // The phase is summed step by step because the pitch moves. Taking the sine of the current
    // frequency times t instead would make a sweep travel twice as far as f1.
    double phase = 0.0;
    // The second test cuts a tone at the end of the buffer, and a tone that starts past the end
    // adds nothing.
    for (size_t i = 0; i < n && start + i < s.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        double f = f0 + (f1 - f0) * (t / length);
        phase += 2.0 * kPi * f / rate;
        // The level climbs in a straight line over the attack and decays all the while, down to
        // exp(-3), about 5%, at the tone's end. It is zero on the first sample, so a tone enters
        // without a step.
        double env = std::min(1.0, t / attack) * std::exp(-3.0 * t / length);
        double v = 0.0;
        // Overtone h is added at 1/h of the strength, which moves the sine towards a sawtooth.
        // With two harmonics the sum can pass 1, so gain is no ceiling; Normalise() sets the final
        // level.
        for (int h = 1; h <= harmonics; ++h) v += std::sin(phase * h) / h;
        s[start + i] += gain * env * v;
    }
}

// Adds low-passed noise with an envelope: shots, engines, marching, surf.
void Noise(Samples& s, int rate, double at, double length, double gain, double smooth, double decay,
           sNoise& noise, double pulseHz = 0.0) {
    size_t start = static_cast<size_t>(at * rate);
    size_t n = static_cast<size_t>(length * rate);
    // The filter starts from rest on each call, but the generator comes in by reference and
    // carries on. Bursts in a row therefore differ in their noise.
    double low = 0.0;
    // A number is drawn only for samples that fit, so changing a buffer's length can also change
    // the noise in the bursts after a cut one.
    for (size_t i = 0; i < n && start + i < s.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        // This moves a fraction of the way to each new random value. A smooth of 1 would pass the
        // noise unchanged; 0.02 leaves a low rumble, and a quieter one.
        low += (noise.Next() - low) * smooth;
        // After a fixed 4 ms rise, decay sets what is left at the end: 5.0 leaves under 1%, 0.5
        // about 61%.
        double env = std::min(1.0, t / 0.004) * std::exp(-decay * t / length);
        // The pulse runs between full level and silence pulseHz times a second and begins at full
        // level. With 12.0 there is a beat about every 83 ms.
        if (pulseHz > 0.0) env *= 0.5 + 0.5 * std::cos(2.0 * kPi * pulseHz * t);
        s[start + i] += gain * env * low;
    }
}

void Normalise(Samples& s, double peak) {
    // The tiny floor keeps a silent buffer from dividing by zero below.
    double m = 1e-9;
    for (double v : s) m = std::max(m, std::abs(v));
    // Quiet buffers are raised as well as loud ones lowered: a loudest sample of 0.4 with a peak
    // of 0.85 is multiplied by 2.125. The gains given to Tone() and Noise() thus matter only
    // against each other within one buffer.
    for (double& v : s) v *= peak / m;
    // Short fades at both ends: no click when a sound starts or is cut.
    size_t fade = std::min<size_t>(s.size() / 2, 64);
    // At 22050 Hz, 64 samples last about 3 ms. The limit of half the buffer keeps the two ramps
    // from overlapping, and an empty buffer skips the loop.
    for (size_t i = 0; i < fade; ++i) {
        double g = static_cast<double>(i) / fade;
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

bool WriteWav(const fs::path& path, const Samples& s, int rate, int bits) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    // Bytes go out lowest first by shifting, so the file is the same whatever the byte order of
    // the machine.
    auto u32 = [&](uint32_t v) {
        char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        out.write(b, 4);
    };
    auto u16 = [&](uint16_t v) {
        char b[2] = {char(v), char(v >> 8)};
        out.write(b, 2);
    };
    uint32_t bytesPer = static_cast<uint32_t>(bits / 8);
    uint32_t data = static_cast<uint32_t>(s.size()) * bytesPer;
    out.write("RIFF", 4);
    // The size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for
    // the data header, then the samples and their pad byte. For 1984 samples of 8 bits that is
    // 2020.
    u32(36 + data + (data & 1));
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * bytesPer);
    u16(static_cast<uint16_t>(bytesPer));
    u16(static_cast<uint16_t>(bits));
    out.write("data", 4);
    u32(data);
    for (double v : s) {
        double c = std::clamp(v, -1.0, 1.0);
        // WAV keeps 8-bit samples unsigned with silence at 128, so -1 to 1 becomes 1 to 255. Wider
        // samples are signed and centred on zero.
        if (bits == 8) {
            out.put(static_cast<char>(static_cast<uint8_t>(std::lround(128.0 + c * 127.0))));
        } else {
            u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0))));
        }
    }
    // RIFF chunks are padded to an even length. The pad counts in the RIFF size but not in the
    // data size, and 16-bit files never need it.
    if (data & 1) out.put(0);
    return static_cast<bool>(out);
}

// The scaling and clipping match the 16-bit branch of WriteWav(), so tracks come out at the same
// level by either route.
std::vector<int16_t> ToPcm(const Samples& s) {
    std::vector<int16_t> pcm(s.size());
    for (size_t i = 0; i < s.size(); ++i) pcm[i] = static_cast<int16_t>(std::lround(std::clamp(s[i], -1.0, 1.0) * 32767.0));
    return pcm;
}

Samples Effect(eSoundEffect effect) {
    const int r = kEffectRate;
    sNoise noise;
    // Each effect has its own seed, so editing one leaves the noise of the others alone. The seed
    // follows the enum value (0 gives 1000, 1 gives 8919), so reordering eSoundEffect changes the
    // sounds.
    noise.state = 1000u + static_cast<uint32_t>(effect) * 7919u;
    Samples s;
    switch (effect) {
    case SFX_BUTTON_CLICK:
        s = Silence(0.09, r);
        Tone(s, r, 0.0, 0.06, 1400, 900, 0.8, 0.001, 2);
        break;
    case SFX_ITEM_CLICK:
        s = Silence(0.06, r);
        Tone(s, r, 0.0, 0.04, 2000, 1800, 0.6, 0.001);
        break;
    case SFX_CHECKBOX_CHANGED:
        s = Silence(0.1, r);
        Tone(s, r, 0.0, 0.04, 900, 900, 0.6, 0.001);
        // It starts 5 ms after the first tone stops and sits half as high again, which makes the
        // pair two separate rising notes.
        Tone(s, r, 0.045, 0.05, 1350, 1350, 0.6, 0.001);
        break;
    case SFX_COMBOBOX_CHANGED:
        s = Silence(0.12, r);
        Tone(s, r, 0.0, 0.1, 700, 1100, 0.7, 0.002, 2);
        break;
    case SFX_EDITBOX_CHANGED:
        s = Silence(0.04, r);
        Noise(s, r, 0.0, 0.03, 0.7, 0.6, 5.0, noise);
        break;
    case SFX_EDITBOX_STRING:
        s = Silence(0.14, r);
        Tone(s, r, 0.0, 0.06, 1000, 1000, 0.6, 0.001);
        Tone(s, r, 0.06, 0.07, 1500, 1500, 0.6, 0.001);
        break;
    case SFX_LISTBOX_DOUBLE_CLICK:
        s = Silence(0.14, r);
        Tone(s, r, 0.0, 0.05, 1200, 1100, 0.7, 0.001, 2);
        Tone(s, r, 0.07, 0.05, 1200, 1100, 0.7, 0.001, 2);
        break;
    case SFX_LISTBOX_SELECTION:
        s = Silence(0.07, r);
        Tone(s, r, 0.0, 0.05, 1100, 1000, 0.7, 0.001, 2);
        break;
    case SFX_RADIOBUTTON_CHANGED:
        s = Silence(0.1, r);
        Tone(s, r, 0.0, 0.08, 1300, 1300, 0.6, 0.001, 3);
        break;
    case SFX_SLIDER_CHANGED:
        s = Silence(0.05, r);
        Tone(s, r, 0.0, 0.04, 600, 650, 0.5, 0.001);
        break;
    case SFX_SCROLLING:
        s = Silence(0.2, r);
        Noise(s, r, 0.0, 0.2, 0.5, 0.2, 1.0, noise);
        break;
    case SFX_AIR_STRIKE:
        s = Silence(1.6, r);
        Tone(s, r, 0.0, 0.8, 900, 300, 0.4, 0.05, 2);
        // The bursts start at 0.6, 0.8, 1.0 and 1.2 s and last 0.6 s each, so they overlap, and
        // the end of the buffer at 1.6 s cuts the last one.
        for (int i = 0; i < 4; ++i) Noise(s, r, 0.6 + 0.2 * i, 0.6, 0.9, 0.08, 4.0, noise);
        break;
    case SFX_STRATEGIC_BOMBARDMENT:
        s = Silence(2.2, r);
        Noise(s, r, 0.0, 2.2, 0.3, 0.05, 0.5, noise, 28.0);
        for (int i = 0; i < 7; ++i) Noise(s, r, 0.4 + 0.22 * i, 0.7, 0.8, 0.06, 4.0, noise);
        break;
    case SFX_AIR_TO_AIR_COMBAT:
        s = Silence(1.5, r);
        Noise(s, r, 0.0, 1.5, 0.3, 0.1, 0.5, noise, 30.0);
        // Each burst lasts 0.05 s of a 0.06 s step, and the 10 ms gaps keep the shots apart.
        for (int i = 0; i < 18; ++i) Noise(s, r, 0.1 + 0.06 * i, 0.05, 0.7, 0.5, 5.0, noise);
        break;
    case SFX_AIR_RECON:
        s = Silence(1.4, r);
        Tone(s, r, 0.0, 1.4, 110, 140, 0.4, 0.3, 4);
        Noise(s, r, 0.0, 1.4, 0.3, 0.1, 0.6, noise);
        break;
    case SFX_INFANTRY_MARCHING:
        s = Silence(1.2, r);
        for (int i = 0; i < 8; ++i) Noise(s, r, 0.15 * i, 0.08, 0.8, 0.25, 6.0, noise);
        break;
    case SFX_TANK_ROLLING:
        s = Silence(1.5, r);
        Tone(s, r, 0.0, 1.5, 55, 60, 0.6, 0.2, 5);
        Noise(s, r, 0.0, 1.5, 0.5, 0.15, 0.4, noise, 12.0);
        break;
    case SFX_TRUCK_DRIVING:
        s = Silence(1.3, r);
        Tone(s, r, 0.0, 1.3, 80, 110, 0.6, 0.15, 4);
        Noise(s, r, 0.0, 1.3, 0.3, 0.1, 0.5, noise);
        break;
    case SFX_STRATEGIC_DEPLOY_LAND:
        s = Silence(1.2, r);
        Tone(s, r, 0.0, 1.2, 70, 70, 0.5, 0.1, 4);
        Noise(s, r, 0.0, 1.2, 0.4, 0.05, 0.6, noise, 8.0);
        break;
    case SFX_LAND_COMBAT:
        s = Silence(1.8, r);
        // The i % 3 term makes the spacing uneven: the first blasts fall at 0, 0.16, 0.32 and 0.39
        // s.
        for (int i = 0; i < 10; ++i) Noise(s, r, 0.13 * i + (i % 3) * 0.03, 0.35, 0.9, 0.1, 5.0, noise);
        break;
    case SFX_NUCLEAR_ATTACK:
        s = Silence(3.0, r);
        Noise(s, r, 0.0, 3.0, 1.0, 0.02, 2.0, noise);
        Tone(s, r, 0.0, 3.0, 45, 30, 0.6, 0.01, 3);
        break;
    case SFX_SHORE_BOMBARDMENT:
        s = Silence(2.0, r);
        for (int i = 0; i < 5; ++i) {
            Noise(s, r, 0.35 * i, 0.3, 0.9, 0.15, 6.0, noise);
            Noise(s, r, 0.35 * i + 0.15, 0.5, 0.6, 0.04, 4.0, noise);
        }
        break;
    case SFX_NAVAL_GUN:
        s = Silence(1.4, r);
        Noise(s, r, 0.0, 1.4, 1.0, 0.04, 4.0, noise);
        Tone(s, r, 0.0, 0.6, 60, 35, 0.7, 0.002, 2);
        break;
    case SFX_PARADROP:
        s = Silence(1.6, r);
        Noise(s, r, 0.0, 1.6, 0.3, 0.1, 0.5, noise);
        for (int i = 0; i < 5; ++i) Noise(s, r, 0.2 + 0.25 * i, 0.15, 0.7, 0.4, 6.0, noise);
        break;
    case SFX_INVASION:
        s = Silence(2.0, r);
        // At 0.8 Hz the noise swells once in 1.25 s, fading to nothing at about 0.63 s and
        // returning.
        Noise(s, r, 0.0, 2.0, 0.6, 0.03, 1.0, noise, 0.8);
        for (int i = 0; i < 6; ++i) Noise(s, r, 0.5 + 0.2 * i, 0.3, 0.6, 0.12, 5.0, noise);
        break;
    case SFX_PLANE_FLYING:
        s = Silence(1.6, r);
        Tone(s, r, 0.0, 1.6, 95, 130, 0.5, 0.4, 6);
        Noise(s, r, 0.0, 1.6, 0.2, 0.1, 0.3, noise);
        break;
    case SFX_DRUM_ROLL:
        s = Silence(1.6, r);
        // Hits of 0.08 s every 0.05 s run into each other, and their gain climbs from 0.4 to 0.86
        // towards the closing stroke at 1.2 s.
        for (int i = 0; i < 24; ++i) Noise(s, r, 0.05 * i, 0.08, 0.4 + 0.02 * i, 0.3, 6.0, noise);
        Noise(s, r, 1.2, 0.4, 1.0, 0.2, 4.0, noise);
        Tone(s, r, 1.2, 0.4, 90, 70, 0.6, 0.002);
        break;
    case SFX_BUYING:
        s = Silence(0.5, r);
        Tone(s, r, 0.0, 0.15, 1320, 1320, 0.6, 0.002, 2);
        Tone(s, r, 0.12, 0.35, 1760, 1760, 0.6, 0.002, 2);
        break;
    // SFX_COUNT is named in place of a default, so a compiler that checks enum switches can point
    // out an effect without a case. The empty buffer passes through Normalise() unharmed.
    case SFX_COUNT: break;
    }
    Normalise(s, 0.85);
    return s;
}

// A short piece: a chord progression with a bass and a stepwise melody. The seed varies the melody.
Samples Music(double seconds, double bpm, const std::vector<int>& roots, uint32_t seed, double brightness) {
    const int r = kMusicRate;
    Samples s = Silence(seconds, r);
    // Semitones count from 0 at 220 Hz, and 12 more double the pitch.
    auto hz = [](int semitone) { return 220.0 * std::pow(2.0, semitone / 12.0); };
    double beat = 60.0 / bpm;
    // Only whole bars are filled. At 76 beats a minute a bar lasts about 3.16 s, so 24 s hold
    // seven, and the rest of the buffer gets no new notes.
    int bars = static_cast<int>(seconds / (4 * beat));
    sNoise pick;
    pick.state = seed;
    const int scale[] = {0, 2, 4, 7, 9, 12, 14, 16};
    int step = 3;
    for (int bar = 0; bar < bars; ++bar) {
        // The progression repeats when there are more bars than roots; roots must not be empty, as
        // its size is the divisor.
        int root = roots[static_cast<size_t>(bar) % roots.size()];
        double at = bar * 4 * beat;
        // With 0 as the home note of a major key, the chords on 2, 4 and 9 are the minor ones. The
        // roots 0, 9, 5, 7 thus give major, minor, major, major.
        bool minor = (root % 12 == 9) || (root % 12 == 2) || (root % 12 == 4);
        int third = minor ? 3 : 4;
        for (int k : {0, third, 7}) Tone(s, r, at, 4 * beat, hz(root + k - 12), hz(root + k - 12), 0.16, 0.2, 3);
        for (int b = 0; b < 4; ++b) Tone(s, r, at + b * beat, beat * 0.9, hz(root - 24), hz(root - 24), 0.3, 0.01, 2);
        for (int n = 0; n < 8; ++n) {
            // The melody is a random walk: the draw rounds to a move of -2 to 2 places, and the
            // clamp keeps step a valid index into the eight notes of scale.
            step = std::clamp(step + static_cast<int>(std::lround(pick.Next() * 2.0)), 0, 7);
            if (pick.Next() < -0.6) continue;  // a rest now and then
            Tone(s, r, at + n * beat / 2, beat * 0.55, hz(scale[step] + root % 12 + 12),
                 hz(scale[step] + root % 12 + 12), 0.22 * brightness, 0.01, 2);
        }
    }
    // The whole mix is scaled to one peak, so brightness sets the melody against the chords and
    // bass, not how loud the piece is.
    Normalise(s, 0.7);
    return s;
}

// It hands ok back so that main can report a failure and add it to its total in one expression.
bool Emit(bool ok, const fs::path& path) {
    if (!ok) std::fprintf(stderr, "make_sounds: cannot write %s\n", path.string().c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds <game folder>\n");
        return 2;
    }
    fs::path root = argv[1];
    fs::path sound = root / "data" / "sound";
    // This folder and the playlists' differ only in case. Where the file system ignores case they
    // are one folder, and the file names used for the two do not collide.
    fs::path music = root / "data" / "music";
    fs::path playlists = root / "data" / "Music";
    // Passing ec keeps a failure here from throwing; a folder that could not be made then shows up
    // when its files fail to open.
    std::error_code ec;
    fs::create_directories(sound, ec);
    fs::create_directories(music, ec);
    fs::create_directories(playlists, ec);

    // The right side of &= is evaluated even after a failure, so one bad file does not stop the
    // others and only decides the exit code.
    bool ok = true;
    // The effects as the sound device's format asks: 22050 Hz, mono, 8 bits.
    for (int i = 0; i < SFX_COUNT; ++i) {
        // The table is indexed by enum value, so its order must follow eSoundEffect.
        fs::path path = sound / kSoundEffectFiles[i];
        ok &= Emit(WriteWav(path, Effect(static_cast<eSoundEffect>(i)), kEffectRate, 8), path);
    }
    // The screens' music (16 bits): two short logo jingles and the main menu's loop.
    {
        Samples logo = Silence(2.5, kMusicRate);
        Tone(logo, kMusicRate, 0.0, 2.5, 220, 220, 0.3, 0.4, 4);
        Tone(logo, kMusicRate, 0.3, 2.2, 277.2, 277.2, 0.3, 0.4, 4);
        Tone(logo, kMusicRate, 0.6, 1.9, 329.6, 329.6, 0.3, 0.4, 4);
        Normalise(logo, 0.7);
        ok &= Emit(WriteWav(music / "IntroLogo.wav", logo, kMusicRate, 16), music / "IntroLogo.wav");
        Samples game = Silence(3.0, kMusicRate);
        // The notes enter 0.35 s apart and each is shortened to end at 3.0 s. Their pitches are
        // 196, 245, 294 and 343 Hz.
        for (int i = 0; i < 4; ++i) Tone(game, kMusicRate, 0.35 * i, 3.0 - 0.35 * i, 196.0 * (1 + i * 0.25), 196.0 * (1 + i * 0.25), 0.3, 0.05, 3);
        Normalise(game, 0.7);
        ok &= Emit(WriteWav(music / "IntroGameLogo.wav", game, kMusicRate, 16), music / "IntroGameLogo.wav");
        Samples menu = Music(16.0, 90, {0, 9, 5, 7}, 77, 1.0);
        ok &= Emit(WriteWav(music / "MainMenuMusicLoop.wav", menu, kMusicRate, 16), music / "MainMenuMusicLoop.wav");
    }
    // The in-game playlist's tracks (Ogg and WAV both, as a player's own music may be either).
    {
        std::string why;
        fs::path a = playlists / "march_of_the_tides.ogg";
        ok &= Emit(EncodeOggVorbis(a.string(), ToPcm(Music(24.0, 100, {0, 5, 7, 0}, 11, 1.0)), kMusicRate, &why), a);
        fs::path b = playlists / "grey_harbour.ogg";
        ok &= Emit(EncodeOggVorbis(b.string(), ToPcm(Music(24.0, 76, {9, 5, 0, 7}, 23, 0.8)), kMusicRate, &why), b);
        fs::path c = playlists / "long_winter.wav";
        ok &= Emit(WriteWav(c, Music(20.0, 66, {2, 7, 0, 9}, 31, 0.7), kMusicRate, 16), c);
        // This file goes straight into data, which exists by now as the parent of the folders made
        // above.
        fs::path credits = root / "data" / "credits.ogg";
        ok &= Emit(EncodeOggVorbis(credits.string(), ToPcm(Music(20.0, 84, {0, 7, 9, 5}, 5, 1.0)), kMusicRate, &why),
                   credits);
    }
    return ok ? 0 : 1;
}
