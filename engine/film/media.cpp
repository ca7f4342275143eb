#include "engine/film/media.hpp"

#include <chrono>
#include <thread>

#include "engine/audio/ffmpeg.hpp"

extern "C" {
#include <libswscale/swscale.h>
}

namespace engine::film {

struct MediaReader::Impl {
    AVFormatContext* fmt = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* sound = nullptr;
    SwsContext* sws = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* pkt = nullptr;
    AVFrame* frame = nullptr;
    int vStream = -1, aStream = -1;
    bool inputDone = false;
    std::vector<int16_t> pcm;

    ~Impl() {
        sws_freeContext(sws);
        swr_free(&swr);
        avcodec_free_context(&video);
        avcodec_free_context(&sound);
        avformat_close_input(&fmt);
        av_packet_free(&pkt);
        av_frame_free(&frame);
    }
};

MediaReader::MediaReader() = default;
MediaReader::~MediaReader() = default;

bool MediaReader::open(const std::string& path, bool pictures, bool sound, std::string& why) {
    d_ = std::make_unique<Impl>();
    Impl& d = *d_;
    if (!(d.fmt = audio::openMediaFile(path, why))) {
        d_.reset();
        return false;
    }
    d.vStream = av_find_best_stream(d.fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    d.aStream = av_find_best_stream(d.fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (d.vStream < 0) {
        why = "no pictures in the file";
        d_.reset();
        return false;
    }
    if (d.fmt->duration != AV_NOPTS_VALUE) {
        durationMs_ = d.fmt->duration / 1000.0;
    } else {
        AVStream* vs = d.fmt->streams[d.vStream];
        if (vs->duration != AV_NOPTS_VALUE) durationMs_ = vs->duration * av_q2d(vs->time_base) * 1000.0;
    }
    width_ = d.fmt->streams[d.vStream]->codecpar->width;
    height_ = d.fmt->streams[d.vStream]->codecpar->height;
    if (!pictures) return true;

    for (unsigned i = 0; i < d.fmt->nb_streams; ++i)
        if (static_cast<int>(i) != d.vStream && !(sound && static_cast<int>(i) == d.aStream))
            d.fmt->streams[i]->discard = AVDISCARD_ALL;
    d.video = audio::openStreamDecoder(d.fmt, d.vStream);
    if (!d.video || width_ <= 0 || height_ <= 0) {
        why = "its pictures cannot be decoded";
        d_.reset();
        return false;
    }
    d.sws = sws_getContext(width_, height_, d.video->pix_fmt, width_, height_, AV_PIX_FMT_RGBA, SWS_BILINEAR,
                           nullptr, nullptr, nullptr);
    if (!d.sws) {
        why = "its pictures cannot be converted";
        d_.reset();
        return false;
    }
    if (sound && d.aStream >= 0) {
        d.sound = audio::openStreamDecoder(d.fmt, d.aStream);
        if (d.sound) d.swr = audio::stereoResampler(d.sound);
        if (!d.swr) d.aStream = -1;  // the film plays without its sound
    } else {
        d.aStream = -1;
    }
    d.pkt = av_packet_alloc();
    d.frame = av_frame_alloc();
    return true;
}

void MediaReader::sendSound(audio::AudioRing* sink, const std::atomic<bool>* quit) {
    Impl& d = *d_;
    while (avcodec_receive_frame(d.sound, d.frame) == 0) {
        int frames = audio::convertFrame(d.swr, d.frame, d.pcm);
        av_frame_unref(d.frame);
        if (!sink) continue;
        int done = 0;
        while (done < frames) {
            done += sink->push(d.pcm.data() + done * 2, frames - done);
            if (done < frames) {
                if (quit && *quit) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
    }
}

bool MediaReader::nextFrame(VideoFrame& f, audio::AudioRing* sink, const std::atomic<bool>* quit) {
    if (!d_ || !d_->video) return false;
    Impl& d = *d_;
    for (;;) {
        if (quit && *quit) return false;
        int r = avcodec_receive_frame(d.video, d.frame);
        if (r == 0) {
            AVStream* vs = d.fmt->streams[d.vStream];
            int64_t pts = d.frame->best_effort_timestamp;
            if (pts == AV_NOPTS_VALUE) pts = 0;
            if (vs->start_time != AV_NOPTS_VALUE) pts -= vs->start_time;
            f.ptsMs = pts * av_q2d(vs->time_base) * 1000.0;
            f.width = width_;
            f.height = height_;
            f.rgba.resize(static_cast<size_t>(width_) * height_ * 4);
            uint8_t* dst[4] = {f.rgba.data(), nullptr, nullptr, nullptr};
            int lines[4] = {width_ * 4, 0, 0, 0};
            sws_scale(d.sws, d.frame->data, d.frame->linesize, 0, height_, dst, lines);
            av_frame_unref(d.frame);
            return true;
        }
        if (r != AVERROR(EAGAIN) || d.inputDone) return false;
        if (av_read_frame(d.fmt, d.pkt) < 0) {
            d.inputDone = true;
            avcodec_send_packet(d.video, nullptr);
            continue;
        }
        if (d.pkt->stream_index == d.vStream) {
            avcodec_send_packet(d.video, d.pkt);
        } else if (d.pkt->stream_index == d.aStream) {
            if (avcodec_send_packet(d.sound, d.pkt) == 0) sendSound(sink, quit);
        }
        av_packet_unref(d.pkt);
    }
}

bool MediaReader::seekToStart() {
    if (!d_ || !d_->video) return false;
    Impl& d = *d_;
    if (!audio::seekFileToStart(d.fmt, d.vStream)) return false;
    avcodec_flush_buffers(d.video);
    if (d.sound) {
        avcodec_flush_buffers(d.sound);
        audio::restartResampler(d.swr);
    }
    d.inputDone = false;
    return true;
}

double filmDurationMs(const std::string& path, std::string& why) {
    MediaReader r;
    if (!r.open(path, false, false, why)) return 0;
    return r.durationMs();
}

}  // namespace engine::film
