// Writes our own movies: RGB frames and mono sound encoded through libavcodec into an AVI file.
#include "platform/video_encode.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

#include "kit/poison.h"

namespace {

// Encodes a whole movie in one call: it sets up the codecs and container, then has the caller draw
// each picture in RGB, converts it to YUV 4:2:0 and encodes it, followed by the sound that belongs
// to it. The encoder object owns the libav objects, so an early return on failure frees whatever
// was made by then. Video and sound go through the same Send and share one packet. The order
// matters: streams before the header, the header before packets, and both codecs flushed before
// the trailer.
struct sEncoder {
    AVFormatContext* out = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* sound = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* soundStream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVFrame* soundFrame = nullptr;
    AVPacket* packet = nullptr;
    // Set once avio_open has succeeded, so the destructor closes only a file that was really
    // opened.
    bool fileOpen = false;

    // A half-built encoder is fine here, as the libav free calls accept null. The file is closed
    // before its context goes, because freeing the context does not close pb.
    ~sEncoder() {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_frame_free(&soundFrame);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&sound);
        if (out) {
            if (fileOpen) avio_closep(&out->pb);
            avformat_free_context(out);
        }
    }

    // Sends one frame (null: flush) and writes every packet that comes out.
    bool Send(AVCodecContext* codec, AVStream* stream, AVFrame* input) {
        // The loop below drains the codec before returning, so the next frame is not refused
        // because of packets still waiting.
        if (avcodec_send_frame(codec, input) < 0) return false;
        for (;;) {
            int got = avcodec_receive_packet(codec, packet);
            // Both are normal ends: EAGAIN means the codec wants more input, EOF that a flush is
            // complete.
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
            if (got < 0) return false;
            // The muxer may change the stream's time base when it writes the header, so the
            // codec's timestamps are converted.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // The muxer takes over the packet's data and leaves it blank, ready for the next
            // receive without an unref.
            if (av_interleaved_write_frame(out, packet) < 0) return false;
        }
    }
};

}  // namespace

bool EncodeAviMovie(const std::string& path, const sMovieDescription& movie, const MovieFrameDrawer& draw, std::string* why) {
    auto fail = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    // Sizes must be even because 4:2:0 colour planes have half the width and height: 320x240
    // passes, 321x240 is refused.
    if (movie.width <= 0 || movie.height <= 0 || movie.width % 2 || movie.height % 2 || movie.framesPerSecond <= 0 ||
        movie.frameCount <= 0)
        return fail("bad movie size or length");
    sEncoder e;
    if (avformat_alloc_output_context2(&e.out, nullptr, "avi", path.c_str()) < 0 || !e.out)
        return fail("no AVI writer");

    const AVCodec* videoCodec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!videoCodec) return fail("no MPEG-4 encoder");
    e.videoStream = avformat_new_stream(e.out, nullptr);
    e.video = avcodec_alloc_context3(videoCodec);
    if (!e.videoStream || !e.video) return fail("out of memory");
    e.video->width = movie.width;
    e.video->height = movie.height;
    // One tick is one picture, so the loop can use the picture number as its timestamp: at 25 per
    // second, picture 50 is at 2 s.
    e.video->time_base = AVRational{1, movie.framesPerSecond};
    e.video->framerate = AVRational{movie.framesPerSecond, 1};
    e.video->pix_fmt = AV_PIX_FMT_YUV420P;
    e.video->gop_size = 12;
    e.video->bit_rate = 1200000;
    e.video->thread_count = 1;
    // Must be set before avcodec_open2, which decides then where the codec headers go.
    if (e.out->oformat->flags & AVFMT_GLOBALHEADER) e.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(e.video, videoCodec, nullptr) < 0) return fail("cannot open the MPEG-4 encoder");
    // Copied after opening, since the open may fill in codec data the container needs.
    avcodec_parameters_from_context(e.videoStream->codecpar, e.video);
    e.videoStream->time_base = e.video->time_base;

    // For a silent movie e.sound stays null, which the sound loop and the final flush test.
    if (!movie.sound.empty()) {
        const AVCodec* soundCodec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
        if (!soundCodec) return fail("no PCM encoder");
        e.soundStream = avformat_new_stream(e.out, nullptr);
        e.sound = avcodec_alloc_context3(soundCodec);
        if (!e.soundStream || !e.sound) return fail("out of memory");
        e.sound->sample_fmt = AV_SAMPLE_FMT_S16;
        e.sound->sample_rate = movie.soundRate;
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        av_channel_layout_copy(&e.sound->ch_layout, &mono);
        // One tick is one sample, so sound timestamps are sample positions.
        e.sound->time_base = AVRational{1, movie.soundRate};
        if (avcodec_open2(e.sound, soundCodec, nullptr) < 0) return fail("cannot open the PCM encoder");
        avcodec_parameters_from_context(e.soundStream->codecpar, e.sound);
        e.soundStream->time_base = e.sound->time_base;
    }

    if (avio_open(&e.out->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return fail("cannot create the file");
    e.fileOpen = true;
    if (avformat_write_header(e.out, nullptr) < 0) return fail("cannot write the AVI header");

    e.frame = av_frame_alloc();
    e.soundFrame = av_frame_alloc();
    e.packet = av_packet_alloc();
    if (!e.frame || !e.soundFrame || !e.packet) return fail("out of memory");
    e.frame->format = AV_PIX_FMT_YUV420P;
    e.frame->width = movie.width;
    e.frame->height = movie.height;
    if (av_frame_get_buffer(e.frame, 0) < 0) return fail("out of memory");
    e.scaler = sws_getContext(movie.width, movie.height, AV_PIX_FMT_RGB24, movie.width, movie.height,
                              AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!e.scaler) return fail("no colour converter");

    std::vector<uint8_t> rgb(static_cast<size_t>(movie.width) * movie.height * 3);
    const int pitch = movie.width * 3;
    size_t soundDone = 0;
    constexpr int kSoundChunk = 1024;
    for (int i = 0; i < movie.frameCount; ++i) {
        // Starts from black, so a drawer that fills only part of the picture leaves nothing of the
        // previous one.
        std::fill(rgb.begin(), rgb.end(), uint8_t(0));
        draw(i, rgb.data(), pitch);
        // The encoder may still hold the last picture's buffer; this gives the frame a new one in
        // that case instead of overwriting it.
        if (av_frame_make_writable(e.frame) < 0) return fail("out of memory");
        const uint8_t* src[1] = {rgb.data()};
        int srcPitch[1] = {pitch};
        sws_scale(e.scaler, src, srcPitch, 0, movie.height, e.frame->data, e.frame->linesize);
        e.frame->pts = i;
        if (!e.Send(e.video, e.videoStream, e.frame)) return fail("video encoding failed");

        // The sound that belongs up to the end of this frame, in chunks.
        size_t soundUntil = std::min(movie.sound.size(), static_cast<size_t>(static_cast<int64_t>(i + 1) *
                                                                             movie.soundRate / movie.framesPerSecond));
        // The last picture takes all remaining sound. At 22050 Hz and 25 pictures per second each
        // brings 882 samples; with 75 pictures and 70000 samples, the last starts at 65268 and
        // writes 4732, in five chunks.
        if (i + 1 == movie.frameCount) soundUntil = movie.sound.size();
        while (e.sound && soundDone < soundUntil) {
            int n = static_cast<int>(std::min<size_t>(kSoundChunk, soundUntil - soundDone));
            // Unref also resets the fields, so format, rate, count and layout are set anew for
            // each chunk.
            av_frame_unref(e.soundFrame);
            e.soundFrame->format = AV_SAMPLE_FMT_S16;
            e.soundFrame->sample_rate = movie.soundRate;
            e.soundFrame->nb_samples = n;
            av_channel_layout_copy(&e.soundFrame->ch_layout, &e.sound->ch_layout);
            if (av_frame_get_buffer(e.soundFrame, 0) < 0) return fail("out of memory");
            std::copy_n(movie.sound.data() + soundDone, n, reinterpret_cast<int16_t*>(e.soundFrame->data[0]));
            e.soundFrame->pts = static_cast<int64_t>(soundDone);
            if (!e.Send(e.sound, e.soundStream, e.soundFrame)) return fail("sound encoding failed");
            soundDone += static_cast<size_t>(n);
        }
    }
    // A null frame makes the codec give up packets it held back; they must be written before the
    // trailer.
    if (!e.Send(e.video, e.videoStream, nullptr)) return fail("video encoding failed");
    if (e.sound && !e.Send(e.sound, e.soundStream, nullptr)) return fail("sound encoding failed");
    if (av_write_trailer(e.out) < 0) return fail("cannot finish the AVI file");
    return true;
}
