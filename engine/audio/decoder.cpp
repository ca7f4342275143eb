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

AVFormatContext* openMediaFile(const std::string& path, std::string& why) {
    AVFormatContext* fmt = nullptr;
    int err = avformat_open_input(&fmt, path.c_str(), nullptr, nullptr);
    if (err >= 0 && (err = avformat_find_stream_info(fmt, nullptr)) >= 0) return fmt;
    why = avError(err);
    avformat_close_input(&fmt);
    return nullptr;
}

AVCodecContext* openStreamDecoder(AVFormatContext* fmt, int stream) {
    const AVCodec* codec = avcodec_find_decoder(fmt->streams[stream]->codecpar->codec_id);
    if (!codec) return nullptr;
    AVCodecContext* c = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(c, fmt->streams[stream]->codecpar);
    if (avcodec_open2(c, codec, nullptr) < 0) avcodec_free_context(&c);
    return c;
}

bool seekFileToStart(AVFormatContext* fmt, int stream) {
    return av_seek_frame(fmt, stream, 0, AVSEEK_FLAG_BACKWARD) >= 0 ||
           avformat_seek_file(fmt, -1, INT64_MIN, 0, 0, 0) >= 0;
}

void restartResampler(SwrContext* swr) {
    swr_close(swr);
    swr_init(swr);
}

SwrContext* stereoResampler(AVCodecContext* dec) {
    if (dec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&dec->ch_layout, std::max(1, dec->ch_layout.nb_channels));
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    SwrContext* swr = nullptr;
    if (swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, sampleRate, &dec->ch_layout, dec->sample_fmt,
                            dec->sample_rate, 0, nullptr) < 0 ||
        swr_init(swr) < 0) {
        swr_free(&swr);
        return nullptr;
    }
    return swr;
}

int convertFrame(SwrContext* swr, const AVFrame* frame, std::vector<int16_t>& out) {
    int cap = swr_get_out_samples(swr, frame ? frame->nb_samples : 0);
    if (cap <= 0) {
        out.clear();
        return 0;
    }
    out.resize(static_cast<size_t>(cap) * 2);
    uint8_t* outp = reinterpret_cast<uint8_t*>(out.data());
    int got = frame ? swr_convert(swr, &outp, cap, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples)
                    : swr_convert(swr, &outp, cap, nullptr, 0);
    out.resize(static_cast<size_t>(std::max(got, 0)) * 2);
    return std::max(got, 0);
}

struct AudioDecoder::Impl {
    AVFormatContext* fmt = nullptr;
    AVCodecContext* dec = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* pkt = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    bool inputDone = false;  // the demuxer has nothing more; the decoder is being drained
    bool finished = false;   // decoder and resampler are empty
    std::vector<int16_t> pending;  // converted frames not handed out yet
    size_t pendingPos = 0;         // in samples

    ~Impl() {
        swr_free(&swr);
        avcodec_free_context(&dec);
        avformat_close_input(&fmt);
        av_packet_free(&pkt);
        av_frame_free(&frame);
    }
};

AudioDecoder::AudioDecoder() = default;
AudioDecoder::~AudioDecoder() = default;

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
    if (!(d.swr = stereoResampler(d.dec))) {
        why = "cannot convert its sound";
        d_.reset();
        return false;
    }
    d.pkt = av_packet_alloc();
    d.frame = av_frame_alloc();
    return true;
}

double AudioDecoder::durationMs() const {
    if (!d_ || d_->fmt->duration == AV_NOPTS_VALUE) return 0;
    return d_->fmt->duration / 1000.0;
}

bool AudioDecoder::decodeMore() {
    Impl& d = *d_;
    d.pending.clear();
    d.pendingPos = 0;
    while (!d.finished) {
        int r = avcodec_receive_frame(d.dec, d.frame);
        if (r == 0) {
            int got = convertFrame(d.swr, d.frame, d.pending);
            av_frame_unref(d.frame);
            if (got > 0) return true;
            continue;
        }
        if (r == AVERROR_EOF) {
            // What the resampler still holds ends the file.
            d.finished = true;
            return convertFrame(d.swr, nullptr, d.pending) > 0;
        }
        if (r != AVERROR(EAGAIN)) {
            d.finished = true;  // a broken stream ends where it breaks
            return false;
        }
        if (d.inputDone) {
            d.finished = true;
            return false;
        }
        int rr = av_read_frame(d.fmt, d.pkt);
        if (rr < 0) {
            d.inputDone = true;
            avcodec_send_packet(d.dec, nullptr);
            continue;
        }
        if (d.pkt->stream_index == d.stream) avcodec_send_packet(d.dec, d.pkt);  // a bad packet is skipped
        av_packet_unref(d.pkt);
    }
    return false;
}

int AudioDecoder::read(int16_t* out, int frames) {
    if (!d_) return 0;
    Impl& d = *d_;
    int done = 0;
    while (done < frames) {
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
    avcodec_flush_buffers(d.dec);
    restartResampler(d.swr);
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
