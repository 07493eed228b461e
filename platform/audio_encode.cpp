// Writes our own music files: mono samples encoded through libavcodec into an Ogg Vorbis file.
#include "platform/audio_encode.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>

#include "kit/poison.h"

namespace {

// Turns mono 16-bit samples into a stereo Ogg Vorbis file. EncodeOggVorbis sets up muxer, encoder
// and file in that order, then cuts the samples into frames; Send passes each to the encoder and
// writes whatever packets come out. The struct owns the FFmpeg objects, so each early return
// releases what exists so far. The stream belongs to the output context and is freed with it.
struct sOggWriter {
    AVFormatContext* out = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    bool fileOpen = false;

    // The free calls accept null, so a half-built writer is fine. The file is closed before its
    // context goes, because the context holds the pb pointer.
    ~sOggWriter() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        if (out) {
            if (fileOpen) avio_closep(&out->pb);
            avformat_free_context(out);
        }
    }

    // One frame may yield no packet or several, so the encoder is drained until it asks for more
    // input (EAGAIN) or has ended (EOF); both count as success. A null input starts the final
    // flush.
    bool Send(AVFrame* input) {
        if (avcodec_send_frame(codec, input) < 0) return false;
        for (;;) {
            int got = avcodec_receive_packet(codec, packet);
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
            if (got < 0) return false;
            // The muxer may have replaced the stream's time base when the header was written, so
            // packet times are converted from the encoder's.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(out, packet) < 0) return false;
        }
    }
};

}  // namespace

bool EncodeOggVorbis(const std::string& path, const std::vector<int16_t>& samples, int rate, std::string* why) {
    auto fail = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (rate <= 0 || samples.empty()) return fail("no sound to write");
    sOggWriter w;
    if (avformat_alloc_output_context2(&w.out, nullptr, "ogg", path.c_str()) < 0 || !w.out)
        return fail("no Ogg writer");
    // The library encoder when present; FFmpeg's own one is marked experimental.
    const AVCodec* encoder = avcodec_find_encoder_by_name("libvorbis");
    bool experimental = false;
    if (!encoder) {
        encoder = avcodec_find_encoder(AV_CODEC_ID_VORBIS);
        experimental = true;
    }
    if (!encoder) return fail("no Vorbis encoder");
    w.stream = avformat_new_stream(w.out, nullptr);
    w.codec = avcodec_alloc_context3(encoder);
    if (!w.stream || !w.codec) return fail("out of memory");
    w.codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
    w.codec->sample_rate = rate;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    av_channel_layout_copy(&w.codec->ch_layout, &stereo);
    w.codec->bit_rate = 96000;
    w.codec->time_base = AVRational{1, rate};
    if (experimental) w.codec->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;
    // Has to be set before avcodec_open2: such containers take the codec headers from the stream
    // parameters, which are copied after opening.
    if (w.out->oformat->flags & AVFMT_GLOBALHEADER) w.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(w.codec, encoder, nullptr) < 0) return fail("cannot open the Vorbis encoder");
    avcodec_parameters_from_context(w.stream->codecpar, w.codec);
    w.stream->time_base = w.codec->time_base;
    if (avio_open(&w.out->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return fail("cannot create the file");
    w.fileOpen = true;
    if (avformat_write_header(w.out, nullptr) < 0) return fail("cannot write the Ogg header");

    w.frame = av_frame_alloc();
    w.packet = av_packet_alloc();
    if (!w.frame || !w.packet) return fail("out of memory");
    // A frame size of 0 means the encoder sets no fixed one. With 1024, 2500 samples go out as
    // 1024, 1024 and 452, at pts 0, 1024 and 2048.
    const int chunk = w.codec->frame_size > 0 ? w.codec->frame_size : 1024;
    for (size_t done = 0; done < samples.size();) {
        int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(chunk), samples.size() - done));
        // Drops the last buffer and resets the fields, hence they are all filled in again for each
        // frame.
        av_frame_unref(w.frame);
        w.frame->format = AV_SAMPLE_FMT_FLTP;
        w.frame->sample_rate = rate;
        w.frame->nb_samples = n;
        av_channel_layout_copy(&w.frame->ch_layout, &w.codec->ch_layout);
        if (av_frame_get_buffer(w.frame, 0) < 0) return fail("out of memory");
        auto* left = reinterpret_cast<float*>(w.frame->data[0]);
        auto* right = reinterpret_cast<float*>(w.frame->data[1]);
        // Planar float has one plane per channel; both get the same value, -32768 becoming -1.0
        // and 16384 becoming 0.5.
        for (int i = 0; i < n; ++i) left[i] = right[i] = samples[done + static_cast<size_t>(i)] / 32768.0f;
        w.frame->pts = static_cast<int64_t>(done);
        if (!w.Send(w.frame)) return fail("Vorbis encoding failed");
        done += static_cast<size_t>(n);
    }
    // Without this flush, the packets the encoder still holds would be missing from the end; it
    // must come before the trailer.
    if (!w.Send(nullptr)) return fail("Vorbis encoding failed");
    if (av_write_trailer(w.out) < 0) return fail("cannot finish the Ogg file");
    return true;
}
