/*
 * Decodes media files to the mixer's sound format, a piece at a time through read() or in one go
 * through decodeWhole(). Packets go from the demuxer to the codec, its frames through the
 * Resampler into a pending buffer, and read() copies from there, calling decodeMore() when it runs
 * dry. Impl holds all the state of one open file, including where its end has been reached, and
 * rewind() must reset every stage together. Nothing here locks, so a decoder belongs to one thread
 * at a time.
 */
#include "engine/audio/decoder.hpp"
#include "engine/audio/ffmpeg.hpp"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace engine::audio {

std::string avError(int err) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(err, buf, sizeof buf);
    return buf;
}

// The caller owns the context it gets and must close it with avformat_close_input.
AVFormatContext* openMediaFile(const std::string& path, std::string& why) {
    AVFormatContext* fmt = nullptr;
    int err = avformat_open_input(&fmt, path.c_str(), nullptr, nullptr);
    if (err >= 0 && (err = avformat_find_stream_info(fmt, nullptr)) >= 0) return fmt;
    why = avError(err);
    // Also right when the open itself failed: FFmpeg has then set fmt to null, and closing null
    // does nothing.
    avformat_close_input(&fmt);
    return nullptr;
}

AVCodecContext* openStreamDecoder(AVFormatContext* fmt, int stream) {
    const AVCodec* codec = avcodec_find_decoder(fmt->streams[stream]->codecpar->codec_id);
    if (!codec) return nullptr;
    AVCodecContext* c = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(c, fmt->streams[stream]->codecpar);
    // Freeing also sets c to null, so a codec that will not open comes back as null, like a
    // missing one.
    if (avcodec_open2(c, codec, nullptr) < 0) avcodec_free_context(&c);
    return c;
}

// Moves only the demuxer. Codec and resampler still hold sound from the old position, so the
// caller has to flush them.
bool seekFileToStart(AVFormatContext* fmt, int stream) {
    return av_seek_frame(fmt, stream, 0, AVSEEK_FLAG_BACKWARD) >= 0 ||
           avformat_seek_file(fmt, -1, INT64_MIN, 0, 0, 0) >= 0;
}

Resampler::~Resampler() {
    swr_free(&swr_);
    av_channel_layout_uninit(&layout_);
}

// Replaces the converter. A failure leaves swr_ null, which makes run() yield nothing and
// convert() try a rebuild at its next frame.
bool Resampler::rebuild(const AVChannelLayout& layout, int rate, int format) {
    swr_free(&swr_);
    av_channel_layout_uninit(&layout_);
    rate_ = 0;
    format_ = -1;
    AVChannelLayout in{};
    // A layout that only counts its channels gets the usual one for that count.
    if (layout.order == AV_CHANNEL_ORDER_UNSPEC || av_channel_layout_check(&layout) == 0)
        av_channel_layout_default(&in, std::max(1, layout.nb_channels));
    else if (av_channel_layout_copy(&in, &layout) < 0)
        return false;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (rate <= 0 || format < 0 ||
        swr_alloc_set_opts2(&swr_, &stereo, AV_SAMPLE_FMT_S16, sampleRate, &in, static_cast<AVSampleFormat>(format),
                            rate, 0, nullptr) < 0 ||
        swr_init(swr_) < 0) {
        swr_free(&swr_);
        av_channel_layout_uninit(&in);
        return false;
    }
    // Kept as the frames announce it, so the next frame compares like with like.
    if (av_channel_layout_copy(&layout_, &layout) < 0) av_channel_layout_copy(&layout_, &in);
    av_channel_layout_uninit(&in);
    rate_ = rate;
    format_ = format;
    return true;
}

bool Resampler::open(const AVCodecContext* dec) {
    return dec && rebuild(dec->ch_layout, dec->sample_rate, dec->sample_fmt);
}

// Appends converted sound to `out` from sample index `at`, and returns frames. The buffer grows to
// FFmpeg's upper bound, then is cut to what came: with at = 200, a bound of 1100 and 1024 frames
// converted, it goes to 2400 samples and back to 2248. A null frame flushes the converter, and a
// conversion error counts as 0 frames.
int Resampler::run(const AVFrame* frame, std::vector<int16_t>& out, size_t at) {
    if (!swr_) return 0;
    int cap = swr_get_out_samples(swr_, frame ? frame->nb_samples : 0);
    if (cap <= 0) return 0;
    out.resize(at + static_cast<size_t>(cap) * 2);
    uint8_t* outp = reinterpret_cast<uint8_t*>(out.data() + at);
    int got = frame ? swr_convert(swr_, &outp, cap, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples)
                    : swr_convert(swr_, &outp, cap, nullptr, 0);
    got = std::max(got, 0);
    out.resize(at + static_cast<size_t>(got) * 2);
    return got;
}

int Resampler::convert(const AVFrame* frame, std::vector<int16_t>& out) {
    out.clear();
    if (!frame) return drain(out);
    if (frame->nb_samples <= 0) return 0;
    // A frame that leaves its rate or layout out keeps the one before.
    int rate = frame->sample_rate > 0 ? frame->sample_rate : rate_;
    const AVChannelLayout& layout = frame->ch_layout.nb_channels > 0 ? frame->ch_layout : layout_;
    bool same = swr_ && rate == rate_ && frame->format == format_ && av_channel_layout_compare(&layout, &layout_) == 0;
    int held = 0;
    if (!same) {
        // The tail of the earlier format is heard before the new one starts.
        held = run(nullptr, out, 0);
        // `layout` may refer to layout_ itself, which rebuild() frees before reading its argument,
        // so it works from a copy.
        AVChannelLayout copy{};
        if (av_channel_layout_copy(&copy, &layout) < 0 || !rebuild(copy, rate, frame->format)) {
            av_channel_layout_uninit(&copy);
            // Sound already drained goes out first. With swr_ now null, the next frame tries again
            // and reports -1 if that fails too.
            return held > 0 ? held : -1;
        }
        av_channel_layout_uninit(&copy);
    }
    return held + run(frame, out, out.size());
}

int Resampler::drain(std::vector<int16_t>& out) {
    out.clear();
    return run(nullptr, out, 0);
}

// Closing and initialising again drops the buffered samples but keeps the configured formats. If
// that fails, convert() builds a new converter at the next frame.
void Resampler::restart() {
    if (!swr_) return;
    swr_close(swr_);
    if (swr_init(swr_) < 0) swr_free(&swr_);
}

struct AudioDecoder::Impl {
    AVFormatContext* fmt = nullptr;
    AVCodecContext* dec = nullptr;
    Resampler resampler;
    AVPacket* pkt = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    bool inputDone = false;  // the demuxer has nothing more; the decoder is being drained
    bool finished = false;   // decoder and resampler are empty
    std::vector<int16_t> pending;  // converted frames not handed out yet
    size_t pendingPos = 0;         // in samples

    // These calls accept null, so an Impl abandoned halfway through open() is freed the same way.
    ~Impl() {
        avcodec_free_context(&dec);
        avformat_close_input(&fmt);
        av_packet_free(&pkt);
        av_frame_free(&frame);
    }
};

// Defined here because unique_ptr needs the complete Impl to destroy it.
AudioDecoder::AudioDecoder() = default;
AudioDecoder::~AudioDecoder() = default;

// Replaces whatever was open. Each failure resets d_, after which read() gives 0 frames and
// rewind() false.
bool AudioDecoder::open(const std::string& path, std::string& why) {
    path_ = path;
    d_ = std::make_unique<Impl>();
    Impl& d = *d_;
    if (!(d.fmt = openMediaFile(path, why))) {
        d_.reset();
        return false;
    }
    d.stream = av_find_best_stream(d.fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (d.stream < 0) {
        why = "no sound in the file";
        d_.reset();
        return false;
    }
    for (unsigned i = 0; i < d.fmt->nb_streams; ++i)
        if (static_cast<int>(i) != d.stream) d.fmt->streams[i]->discard = AVDISCARD_ALL;
    if (!(d.dec = openStreamDecoder(d.fmt, d.stream))) {
        why = "its sound cannot be decoded";
        d_.reset();
        return false;
    }
    if (!d.resampler.open(d.dec)) {
        why = "cannot convert its sound";
        d_.reset();
        return false;
    }
    d.pkt = av_packet_alloc();
    d.frame = av_frame_alloc();
    return true;
}

double AudioDecoder::durationMs() const {
    // FFmpeg counts the duration in microseconds, so 2500000 becomes 2500 ms.
    if (!d_ || d_->fmt->duration == AV_NOPTS_VALUE) return 0;
    return d_->fmt->duration / 1000.0;
}

// Refills `pending`. True means at least one frame is there, false that the file has ended, for
// good until rewind(). It asks the codec for a frame first and feeds it a packet only when it
// wants more input, since one packet can give several frames or none.
bool AudioDecoder::decodeMore() {
    Impl& d = *d_;
    d.pending.clear();
    d.pendingPos = 0;
    while (!d.finished) {
        int r = avcodec_receive_frame(d.dec, d.frame);
        if (r == 0) {
            int got = d.resampler.convert(d.frame, d.pending);
            av_frame_unref(d.frame);
            if (got > 0) return true;
            if (got < 0) {
                d.finished = true;  // a sound format FFmpeg cannot convert ends the file there
                return false;
            }
            // The resampler may keep a short frame to itself for now; that is not the end.
            continue;
        }
        if (r == AVERROR_EOF) {
            // What the resampler still holds ends the file.
            d.finished = true;
            return d.resampler.drain(d.pending) > 0;
        }
        if (r != AVERROR(EAGAIN)) {
            d.finished = true;  // a broken stream ends where it breaks
            return false;
        }
        // A codec that still asks for input after the end of input would keep this loop turning
        // forever.
        if (d.inputDone) {
            d.finished = true;
            return false;
        }
        int rr = av_read_frame(d.fmt, d.pkt);
        if (rr < 0) {
            d.inputDone = true;
            // A null packet starts the draining: the codec gives up its delayed frames, then
            // reports the end. A read error ends the input the same way.
            avcodec_send_packet(d.dec, nullptr);
            continue;
        }
        if (d.pkt->stream_index == d.stream) avcodec_send_packet(d.dec, d.pkt);  // a bad packet is skipped
        // Needed for packets of other streams too, as each one read holds a reference.
        av_packet_unref(d.pkt);
    }
    return false;
}

int AudioDecoder::read(int16_t* out, int frames) {
    if (!d_) return 0;
    Impl& d = *d_;
    int done = 0;
    while (done < frames) {
        // With 1152 frames decoded at a time, a request for 8192 takes seven whole batches and 128
        // frames of the eighth; the other 1024 wait in `pending` for the next call.
        if (d.pendingPos >= d.pending.size() && !decodeMore()) break;
        size_t avail = (d.pending.size() - d.pendingPos) / 2;
        size_t n = std::min(avail, static_cast<size_t>(frames - done));
        std::memcpy(out + done * 2, d.pending.data() + d.pendingPos, n * 2 * sizeof(int16_t));
        d.pendingPos += n * 2;
        done += static_cast<int>(n);
    }
    return done;
}

bool AudioDecoder::rewind() {
    if (!d_) return false;
    Impl& d = *d_;
    if (!seekFileToStart(d.fmt, d.stream)) {
        std::string why;
        return open(path_, why);  // a file that cannot seek is opened again
    }
    // After draining, the codec refuses packets until it is flushed.
    avcodec_flush_buffers(d.dec);
    d.resampler.restart();
    d.pending.clear();
    d.pendingPos = 0;
    d.inputDone = false;
    d.finished = false;
    return true;
}

bool decodeWhole(const std::string& path, std::vector<int16_t>& pcm, std::string& why) {
    AudioDecoder dec;
    if (!dec.open(path, why)) return false;
    pcm.clear();
    constexpr int block = 8192;
    for (;;) {
        size_t at = pcm.size();
        pcm.resize(at + block * 2);
        int got = dec.read(pcm.data() + at, block);
        pcm.resize(at + static_cast<size_t>(got) * 2);
        // A short read marks the end: 20000 frames come as 8192, 8192 and 3616. A length that is
        // an exact multiple takes one more read, of 0 frames.
        if (got < block) break;
    }
    pcm.shrink_to_fit();
    if (pcm.empty()) {
        why = "no sound could be decoded";
        return false;
    }
    return true;
}

}  // namespace engine::audio
