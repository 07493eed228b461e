// Movie decoding on FFmpeg: paced video frames into a CPU buffer, the movie's sound into the audio device.
#include "platform/video.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <deque>
#include <mutex>

#include "kit/game_file.h"
#include "platform/audio.h"

#include "kit/poison.h"

namespace {

// Plays an AVI movie against a clock that the caller supplies. Open builds the FFmpeg reader and
// decoders over one checked descriptor, Start fixes time zero and hooks up the sound, and Advance
// then does all further decoding, pacing and showing. Packets become scaled ARGB pictures in a
// pending list and stereo samples in a queue. The list belongs to the main thread, while the queue
// is shared with the audio thread under its mutex. A movie plays once: after Stop or its natural
// end, Start does nothing.
constexpr int kMaxSide = 8192;
// Bounds the memory held in decoded pictures: Advance starts no further decode step while this
// many wait, even if sound is short.
constexpr size_t kMaxPendingFrames = 12;
// How far decoded sound is kept ahead of the movie's clock, so that the mixer still has samples
// between two Advance calls.
constexpr int64_t kSoundLeadMs = 250;

// The movie's sound between the decoder (main thread) and the mixer (audio thread).
struct sSoundQueue {
    // Guards both the samples and the gain, since the audio thread reads them while the main
    // thread changes them.
    std::mutex busy;
    std::deque<int16_t> samples;  // interleaved stereo
    float gain = 1.0f;

    // Runs on the audio thread. The gain is applied here and not when queuing, so a change is
    // heard at once, even on samples already waiting. What the queue cannot supply becomes
    // silence: for 512 frames 1024 samples are wanted, and with 600 queued the last 424 are zero.
    void Pull(int16_t* out, int frames) {
        std::lock_guard lock(busy);
        size_t wanted = static_cast<size_t>(frames) * 2;
        size_t have = std::min(wanted, samples.size());
        for (size_t i = 0; i < have; ++i) {
            out[i] = static_cast<int16_t>(samples.front() * gain);
            samples.pop_front();
        }
        std::fill(out + have, out + wanted, int16_t(0));
    }
};

struct sPendingFrame {
    int64_t ptsMs = 0;
    std::vector<uint32_t> argb;
};

MovieFramePresenter gPresenter;

// FFmpeg reads the descriptor the game's opener checked, never the path again.
int ReadMovieFile(void* opaque, uint8_t* buffer, int size) {
    const int fd = *static_cast<const int*>(opaque);
    for (;;) {
        const ssize_t got = ::read(fd, buffer, static_cast<size_t>(size));
        // A signal can interrupt the read before any byte arrives; that is no failure, so it is
        // tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return AVERROR(errno);
        // FFmpeg expects the end of the data as AVERROR_EOF, whereas read reports it as 0.
        return got == 0 ? AVERROR_EOF : static_cast<int>(got);
    }
}

int64_t SeekMovieFile(void* opaque, int64_t offset, int whence) {
    const int fd = *static_cast<const int*>(opaque);
    // With AVSEEK_SIZE FFmpeg asks for the file's length and not for a move, so the position must
    // stay untouched.
    if (whence & AVSEEK_SIZE) {
        struct stat info {};
        return ::fstat(fd, &info) == 0 ? static_cast<int64_t>(info.st_size) : AVERROR(errno);
    }
    // AVSEEK_FORCE is FFmpeg's own hint bit; it is masked out because lseek would reject the
    // unknown whence value.
    const off_t at = ::lseek(fd, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : static_cast<int64_t>(at);
}

// A demuxer that opens a file of its own (a playlist's segments, a reference to another movie) would reach
// past the checked descriptor to any path, device or address the movie's bytes name: every such open fails.
int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

}  // namespace

struct sMovieState {
    std::FILE* file = nullptr;  // the movie, opened through the game's opener
    // Owned by `file` and closed with it. FFmpeg's callbacks hold this field's address, so the
    // state must not move in memory while `io` exists.
    int fd = -1;                 // its descriptor, which FFmpeg reads
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* sound = nullptr;
    int videoIndex = -1;
    int soundIndex = -1;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int width = 0;
    int height = 0;
    // Duration of one picture in milliseconds; it stands in where time stamps are missing and
    // gives the last picture its time on screen.
    int64_t frameMs = 40;

    bool running = false;
    bool drained = false;  // the file is read to its end and the decoders flushed
    uint64_t startMs = 0;
    std::deque<sPendingFrame> pending;
    std::vector<uint32_t> current;
    uint64_t serial = 0;
    int64_t lastVideoMs = -1;
    int64_t videoFrames = 0;
    uint64_t soundFrames = 0;
    // Shared because the audio callback keeps its own reference, so the queue stays alive for a
    // pull that outlasts the movie.
    std::shared_ptr<sSoundQueue> queue = std::make_shared<sSoundQueue>();

    ~sMovieState() {
        sws_freeContext(scaler);
        swr_free(&resampler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&sound);
        // The demuxer goes before its I/O context, which it still refers to. The buffer is freed
        // through `io` because FFmpeg may have replaced the one first allocated, and
        // avio_context_free does not free it. The file closes last, as the callbacks read from its
        // descriptor.
        avformat_close_input(&format);
        if (io) av_freep(&io->buffer);
        avio_context_free(&io);
        if (file) std::fclose(file);
    }

    // Movie time up to which sound has been decoded, not played: at 44100 Hz, 22050 queued frames
    // give 500 ms.
    int64_t SoundMs() const { return static_cast<int64_t>(soundFrames * 1000 / AudioSampleRate()); }

    int64_t EndMs() const {
        // The last picture stays for one frame time: with 40 ms frames and a last stamp of 960,
        // the video ends at 1000. The longer of picture and sound decides the end.
        int64_t videoEnd = lastVideoMs < 0 ? 0 : lastVideoMs + frameMs;
        return std::max(videoEnd, soundIndex >= 0 ? SoundMs() : int64_t(0));
    }

    void TakeVideoFrame() {
        // The decoder may report another size than the container, so each frame is checked again;
        // one outside the limits is dropped without counting.
        if (frame->width <= 0 || frame->height <= 0 || frame->width > kMaxSide || frame->height > kMaxSide) return;
        // RGB32 is an ARGB word in the machine's own byte order: what the renderer takes.
        scaler = sws_getCachedContext(scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                      width, height, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler) return;
        sPendingFrame out;
        out.argb.resize(static_cast<size_t>(width) * height);
        uint8_t* dst[4] = {reinterpret_cast<uint8_t*>(out.argb.data()), nullptr, nullptr, nullptr};
        // Packed 32-bit pixels use only the first plane, at four bytes each: a width of 640 gives
        // rows of 2560 bytes.
        int dstPitch[4] = {width * 4, 0, 0, 0};
        sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, dst, dstPitch);
        AVRational base = format->streams[videoIndex]->time_base;
        int64_t pts = frame->best_effort_timestamp;
        // Without a time stamp the time comes from the frame count: after three frames of 40 ms
        // the next is placed at 120.
        int64_t ms = pts == AV_NOPTS_VALUE ? videoFrames * frameMs : av_rescale_q(pts, base, AVRational{1, 1000});
        if (ms < lastVideoMs) ms = lastVideoMs;  // a broken time stamp never runs the movie backwards
        out.ptsMs = ms;
        lastVideoMs = ms;
        ++videoFrames;
        pending.push_back(std::move(out));
    }

    void TakeSoundFrame() {
        if (!resampler) return;
        // An upper bound that includes samples the resampler still holds back; only the `got`
        // frames really written are queued below.
        int outFrames = swr_get_out_samples(resampler, frame->nb_samples);
        if (outFrames <= 0) return;
        std::vector<int16_t> buffer(static_cast<size_t>(outFrames) * 2);
        uint8_t* out[1] = {reinterpret_cast<uint8_t*>(buffer.data())};
        int got = swr_convert(resampler, out, outFrames, const_cast<const uint8_t**>(frame->extended_data),
                              frame->nb_samples);
        if (got <= 0) return;
        std::lock_guard lock(queue->busy);
        queue->samples.insert(queue->samples.end(), buffer.begin(), buffer.begin() + got * 2);
        soundFrames += static_cast<uint64_t>(got);
    }

    void Receive(AVCodecContext* codec, bool isVideo) {
        // One packet can yield no frame or several, so frames are taken until the decoder wants
        // more input or has finished.
        while (avcodec_receive_frame(codec, frame) == 0) {
            if (isVideo)
                TakeVideoFrame();
            else
                TakeSoundFrame();
            av_frame_unref(frame);
        }
    }

    // Reads and decodes one packet; at the end of the file flushes the decoders and marks the movie drained.
    void DecodeStep() {
        int read = av_read_frame(format, packet);
        if (read < 0) {
            // A null packet puts the decoder into draining mode, which releases the frames it was
            // holding back. Any read error ends the movie this way too, not just the end of the
            // file.
            avcodec_send_packet(video, nullptr);
            Receive(video, true);
            if (sound) {
                avcodec_send_packet(sound, nullptr);
                Receive(sound, false);
            }
            drained = true;
            return;
        }
        if (packet->stream_index == videoIndex) {
            if (avcodec_send_packet(video, packet) == 0) Receive(video, true);
        } else if (sound && packet->stream_index == soundIndex) {
            if (avcodec_send_packet(sound, packet) == 0) Receive(sound, false);
        }
        av_packet_unref(packet);
    }
};

cMoviePlayback::cMoviePlayback() : s_(std::make_unique<sMovieState>()) {}

cMoviePlayback::~cMoviePlayback() { Stop(); }

std::unique_ptr<cMoviePlayback> cMoviePlayback::Open(const std::string& path, std::string* why) {
    // Returning null also destroys `movie`, and the state's destructor releases whatever had been
    // set up by then.
    auto fail = [&](const char* reason) -> std::unique_ptr<cMoviePlayback> {
        if (why) *why = reason;
        return nullptr;
    };
    std::unique_ptr<cMoviePlayback> movie(new (std::nothrow) cMoviePlayback());
    if (!movie) return fail("out of memory");
    sMovieState& s = *movie->s_;
    av_log_set_level(AV_LOG_QUIET);
    cGameFile opened;
    s.file = opened.Open(path) ? opened.TakeStream() : nullptr;
    if (!s.file) return fail("cannot open the file");
    s.fd = ::fileno(s.file);
    constexpr int kBufferBytes = 1 << 16;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferBytes));
    if (buffer) s.io = avio_alloc_context(buffer, kBufferBytes, 0, &s.fd, ReadMovieFile, nullptr, SeekMovieFile);
    // Until the I/O context exists nothing else owns the buffer, so it is freed by hand here;
    // av_free accepts null.
    if (!s.io) {
        av_free(buffer);
        return fail("out of memory");
    }
    // Our movies are AVI (platform/video_encode.cpp); no other container is probed, so a file holding a
    // playlist or any other format is refused before a demuxer reads it.
    const AVInputFormat* avi = av_find_input_format("avi");
    if (!avi) return fail("no AVI reader");
    // The context is allocated up front because the custom I/O and the limits on nested opens must
    // be in place before avformat_open_input runs. If that call fails it frees the context and
    // nulls the pointer, so the destructor does not close it twice.
    s.format = avformat_alloc_context();
    if (!s.format) return fail("out of memory");
    s.format->pb = s.io;
    s.format->io_open = RefuseNestedOpen;
    s.format->format_whitelist = av_strdup("avi");
    s.format->protocol_whitelist = av_strdup("");
    if (!s.format->format_whitelist || !s.format->protocol_whitelist) return fail("out of memory");
    // The path names the movie in FFmpeg's messages only: what is read is the descriptor.
    if (avformat_open_input(&s.format, path.c_str(), avi, nullptr) < 0) return fail("not an AVI movie");
    if (avformat_find_stream_info(s.format, nullptr) < 0) return fail("cannot read the streams");
    const AVCodec* videoCodec = nullptr;
    s.videoIndex = av_find_best_stream(s.format, AVMEDIA_TYPE_VIDEO, -1, -1, &videoCodec, 0);
    if (s.videoIndex < 0 || !videoCodec) return fail("no video stream that can be decoded");
    AVStream* stream = s.format->streams[s.videoIndex];
    s.width = stream->codecpar->width;
    s.height = stream->codecpar->height;
    if (s.width <= 0 || s.height <= 0 || s.width > kMaxSide || s.height > kMaxSide) return fail("bad picture size");
    s.video = avcodec_alloc_context3(videoCodec);
    if (!s.video || avcodec_parameters_to_context(s.video, stream->codecpar) < 0) return fail("bad video stream");
    // One thread keeps the video decoder's work inside the calling thread.
    s.video->thread_count = 1;
    if (avcodec_open2(s.video, videoCodec, nullptr) < 0) return fail("cannot open the video decoder");
    AVRational rate = av_guess_frame_rate(s.format, stream, nullptr);
    // Rounded to whole milliseconds: 25/1 gives 40 and 30000/1001 gives 33. An unknown rate leaves
    // the default.
    if (rate.num > 0 && rate.den > 0) s.frameMs = std::clamp<int64_t>(av_rescale(1000, rate.den, rate.num), 1, 1000);

    // Without a device the sound index stays -1, so sound packets are skipped and the video alone
    // decides the end.
    if (AudioDeviceOpen()) {
        const AVCodec* soundCodec = nullptr;
        int index = av_find_best_stream(s.format, AVMEDIA_TYPE_AUDIO, -1, s.videoIndex, &soundCodec, 0);
        AVCodecContext* sound = index >= 0 && soundCodec ? avcodec_alloc_context3(soundCodec) : nullptr;
        if (sound && avcodec_parameters_to_context(sound, s.format->streams[index]->codecpar) >= 0 &&
            avcodec_open2(sound, soundCodec, nullptr) >= 0 && sound->sample_rate > 0 &&
            sound->ch_layout.nb_channels > 0) {
            AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
            if (swr_alloc_set_opts2(&s.resampler, &stereo, AV_SAMPLE_FMT_S16, AudioSampleRate(), &sound->ch_layout,
                                    sound->sample_fmt, sound->sample_rate, 0, nullptr) >= 0 &&
                swr_init(s.resampler) >= 0) {
                s.sound = sound;
                s.soundIndex = index;
                // Ownership has passed to the state; clearing the local pointer makes the free
                // below do nothing.
                sound = nullptr;
            } else {
                swr_free(&s.resampler);
            }
        }
        avcodec_free_context(&sound);  // a movie whose sound cannot be decoded plays silent
    }
    s.packet = av_packet_alloc();
    s.frame = av_frame_alloc();
    if (!s.packet || !s.frame) return fail("out of memory");
    return movie;
}

int cMoviePlayback::Width() const { return s_->width; }
int cMoviePlayback::Height() const { return s_->height; }
bool cMoviePlayback::HasSound() const { return s_->sound != nullptr; }
bool cMoviePlayback::Running() const { return s_->running; }
const std::vector<uint32_t>& cMoviePlayback::Frame() const { return s_->current; }
uint64_t cMoviePlayback::FrameSerial() const { return s_->serial; }
uint64_t cMoviePlayback::SoundFramesQueued() const { return s_->soundFrames; }

void cMoviePlayback::SetGain(float gain) {
    std::lock_guard lock(s_->queue->busy);
    s_->queue->gain = std::clamp(gain, 0.0f, 1.0f);
}

void cMoviePlayback::Start(uint64_t nowMs) {
    if (s_->running || s_->drained) return;
    s_->running = true;
    s_->startMs = nowMs;
    if (s_->sound) {
        std::shared_ptr<sSoundQueue> queue = s_->queue;
        // The callback captures the queue and not the movie, so the audio thread never touches
        // decoder state.
        SetAudioPull([queue](int16_t* out, int frames) { queue->Pull(out, frames); });
    }
}

bool cMoviePlayback::Advance(uint64_t nowMs) {
    sMovieState& s = *s_;
    if (!s.running) return false;
    int64_t t = nowMs >= s.startMs ? static_cast<int64_t>(nowMs - s.startMs) : 0;
    // Decodes until a picture later than now is waiting and the sound lead is met. At t = 100 with
    // the newest picture at 80, it goes on until one at 120 arrives; sound must reach 350.
    while (!s.drained && s.pending.size() < kMaxPendingFrames) {
        bool needVideo = s.pending.empty() || s.pending.back().ptsMs <= t;
        bool needSound = s.sound && s.SoundMs() < t + kSoundLeadMs;
        if (!needVideo && !needSound) break;
        s.DecodeStep();
    }
    bool shown = false;
    // Each picture already due replaces the one before it, so a late caller sees only the newest,
    // while the serial counts those passed over as well.
    while (!s.pending.empty() && s.pending.front().ptsMs <= t) {
        s.current = std::move(s.pending.front().argb);
        s.pending.pop_front();
        ++s.serial;
        shown = true;
    }
    if (shown && gPresenter) gPresenter(s.current.data(), s.width, s.height);
    if (s.drained && s.pending.empty() && t >= s.EndMs()) {
        Stop();
        return false;
    }
    return true;
}

void cMoviePlayback::Stop() {
    // A movie that is not running leaves the audio callback alone, as it may belong to another
    // movie.
    if (!s_->running) return;
    s_->running = false;
    // Marking the movie drained is what keeps a later Start from running it again.
    s_->drained = true;
    s_->pending.clear();
    if (s_->sound) {
        SetAudioPull(nullptr);
        std::lock_guard lock(s_->queue->busy);
        s_->queue->samples.clear();
    }
}

void SetMovieFramePresenter(MovieFramePresenter presenter) { gPresenter = std::move(presenter); }
