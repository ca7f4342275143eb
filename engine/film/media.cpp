/*
 * Reads a film's packets in file order and turns them into timed RGBA pictures and sound samples.
 * open chooses the streams and prepares the decoders; each nextFrame then feeds packets until a
 * picture comes out, pushing the sound met on the way into the caller's ring. Without pictures,
 * open instead runs through the whole file to find where it ends, which is how filmDurationMs
 * works. Times are in ms from the start of the picture stream. The packet, frame and sample
 * buffers are reused by each step, so calls on one reader must not overlap.
 */
#include "engine/film/media.hpp"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "engine/audio/ffmpeg.hpp"

extern "C" {
#include <libswscale/swscale.h>
}

namespace engine::film {

// ---- pictures to RGBA ----

PictureConverter::~PictureConverter() { sws_freeContext(sws_); }

uint8_t* PictureConverter::rows() {
    // The rows start on a 64-byte boundary (the converter's wide writes want it).
    auto base = reinterpret_cast<uintptr_t>(buffer_.data()) + guardBytes;
    // Rounds up to a multiple of 64: 130 becomes 192, and 128 stays. At most 63 bytes are skipped.
    return reinterpret_cast<uint8_t*>((base + 63) / 64 * 64);
}

// The bytes before and after the rows hold a fixed value, and a changed one shows that the
// converter wrote outside them. The alignment gap counts as part of the front guard.
bool PictureConverter::guardsIntact() const {
    if (buffer_.empty()) return true;
    auto ok = [](const uint8_t* p, size_t n) { return std::all_of(p, p + n, [](uint8_t b) { return b == guardValue; }); };
    const uint8_t* start = buffer_.data();
    const uint8_t* tail = start + rowsAt_ + rowsBytes_;
    return ok(start, rowsAt_) && ok(tail, buffer_.size() - rowsAt_ - rowsBytes_);
}

bool PictureConverter::convert(const AVFrame* p, VideoFrame& out) {
    int w = p->width, h = p->height;
    // Checked before a buffer is sized from these numbers.
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
    // Rebuilt whenever a picture's size or format differs from the one before.
    sws_ = sws_getCachedContext(sws_, w, h, static_cast<AVPixelFormat>(p->format), w, h, AV_PIX_FMT_RGBA, SWS_BILINEAR,
                                nullptr, nullptr, nullptr);
    if (!sws_) return false;
    int stride = strideFor(w);
    size_t bytes = static_cast<size_t>(stride) * (h + 1);  // a spare row after the last
    // Only the byte count matters, so a picture of another shape needing the same amount reuses
    // the buffer. Its guards are still whole, since a damaged buffer is thrown away below.
    if (rowsBytes_ != bytes) {
        buffer_.assign(guardBytes + 64 + bytes + guardBytes, guardValue);
        // Worked out after the assign, which may move the buffer and so shift the aligned start.
        rowsAt_ = static_cast<size_t>(rows() - buffer_.data());
        rowsBytes_ = bytes;
    }
    uint8_t* dst[4] = {rows(), nullptr, nullptr, nullptr};
    int lines[4] = {stride, 0, 0, 0};
    int done = sws_scale(sws_, p->data, p->linesize, 0, h, dst, lines);
    if (!guardsIntact()) {
        buffer_.clear();  // set up afresh for the next picture
        // No real picture needs 0 bytes, so the next call is sure to rebuild the buffer and its
        // guards.
        rowsBytes_ = 0;
        return false;
    }
    if (done <= 0) return false;
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<size_t>(w) * h * 4);
    // Copied row by row to leave out the padding: the output has exactly w * 4 bytes a row, while
    // the converter's rows are stride bytes apart.
    for (int y = 0; y < h; ++y)
        std::memcpy(out.rgba.data() + static_cast<size_t>(y) * w * 4, dst[0] + static_cast<size_t>(y) * stride,
                    static_cast<size_t>(w) * 4);
    return true;
}

// ---- the reader ----

struct MediaReader::Impl {
    AVFormatContext* fmt = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* sound = nullptr;  // null: the sound's packets are only timed
    audio::Resampler resampler;
    PictureConverter pictures;
    AVPacket* pkt = nullptr;
    AVFrame* frame = nullptr;
    int vStream = -1, aStream = -1;
    bool inputDone = false, picturesDone = false;
    std::vector<int16_t> pcm;

    // Times in ms from the pictures' start.
    double zeroMs = 0;          // the pictures' first timestamp
    double frameMs = 40;        // a picture's time on screen when the stream does not say
    double lastPts = 0, lastDur = 0;
    bool havePicture = false;
    // The first follows decoded pictures, the second the packets of both streams; endMs takes the
    // later one.
    double pictureEnd = 0, packetEnd = 0;
    double vRun = 0, aRun = 0;  // where packets without timestamps fall

    // These calls accept null pointers, so an open that failed halfway is cleaned up here as well.
    ~Impl() {
        avcodec_free_context(&video);
        avcodec_free_context(&sound);
        avformat_close_input(&fmt);
        av_packet_free(&pkt);
        av_frame_free(&frame);
    }

    // Notes where a packet of the pictures or of the sound ends.
    void time(const AVPacket* p) {
        if (p->stream_index != vStream && p->stream_index != aStream) return;
        AVStream* st = fmt->streams[p->stream_index];
        // Milliseconds per timestamp unit: with a time base of 1/90000, a timestamp of 180000 is
        // 2000 ms.
        double tb = av_q2d(st->time_base) * 1000;
        double& run = p->stream_index == vStream ? vRun : aRun;
        int64_t ts = p->pts != AV_NOPTS_VALUE ? p->pts : p->dts;
        double start = ts != AV_NOPTS_VALUE ? ts * tb - zeroMs : run;
        double dur = p->duration > 0 ? p->duration * tb : (p->stream_index == vStream ? frameMs : 0);
        // Kept for stamped packets too, so one without a timestamp follows the last of its stream:
        // after an end at 120, a 40 ms picture runs to 160.
        run = start + dur;
        // Packets come in decoding order, so a later one may end earlier.
        packetEnd = std::max(packetEnd, run);
    }

    // The decoded picture's time, following the one before when it has none
    // (or when it would go back, as a stream that restarts its clock does).
    void timePicture(VideoFrame& f) {
        AVStream* vs = fmt->streams[vStream];
        double tb = av_q2d(vs->time_base) * 1000;
        int64_t ts = frame->best_effort_timestamp;
        double next = havePicture ? lastPts + lastDur : 0;
        double pts = ts != AV_NOPTS_VALUE ? ts * tb - zeroMs : next;
        // After a picture at 5000 lasting 40, one stamped 0 is placed at 5040, and one stamped 40
        // after it at 5080.
        if (havePicture && pts < lastPts) pts = next;
#if LIBAVUTIL_VERSION_INT >= AV_VERSION_INT(57, 30, 100)
        // Newer libavutil has the length in `duration`, older ones in `pkt_duration`.
        int64_t d = frame->duration;
#else
        int64_t d = frame->pkt_duration;
#endif
        double dur = d > 0 ? d * tb : frameMs;
        f.ptsMs = pts;
        lastPts = pts;
        lastDur = dur;
        havePicture = true;
        pictureEnd = std::max(pictureEnd, pts + dur);
    }

    // Waits until the ring has taken all the frames, which paces the reader to the listener; only
    // quit cuts it short. Each frame is two samples, and with no sink the sound is dropped.
    void push(audio::AudioRing* sink, int frames, const std::atomic<bool>* quit) {
        int done = 0;
        while (sink && done < frames) {
            done += sink->push(pcm.data() + done * 2, frames - done);
            if (done < frames) {
                if (quit && *quit) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
    }

    // Overwrites the shared frame, so it must not run while a picture in it is still needed.
    void sendSound(audio::AudioRing* sink, const std::atomic<bool>* quit) {
        while (avcodec_receive_frame(sound, frame) == 0) {
            int frames = resampler.convert(frame, pcm);
            av_frame_unref(frame);
            if (frames > 0) push(sink, frames, quit);
            if (quit && *quit) return;
        }
    }

    // The end of the file: what the decoders and the sound's converter still hold.
    void endInput(audio::AudioRing* sink, const std::atomic<bool>* quit) {
        inputDone = true;
        // An empty packet tells the decoder that no more follow; nextFrame then collects the
        // pictures it still holds.
        avcodec_send_packet(video, nullptr);
        if (!sound) return;
        avcodec_send_packet(sound, nullptr);
        sendSound(sink, quit);
        // Drained only after the decoder's last frames have gone through the converter.
        int frames = resampler.drain(pcm);
        if (frames > 0) push(sink, frames, quit);
    }
};

// Defaulted here because destroying Impl needs its full definition.
MediaReader::MediaReader() = default;
MediaReader::~MediaReader() = default;

// On failure d_ is null again and `why` tells the reason; the other methods accept a reader in
// that state.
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
    AVStream* vs = d.fmt->streams[d.vStream];
    if (d.fmt->duration != AV_NOPTS_VALUE && d.fmt->duration > 0) {
        // The container counts in microseconds; the stream's own duration, in its time base, is
        // the fallback.
        durationMs_ = d.fmt->duration / 1000.0;
    } else if (vs->duration != AV_NOPTS_VALUE && vs->duration > 0) {
        durationMs_ = vs->duration * av_q2d(vs->time_base) * 1000.0;
    }
    if (vs->start_time != AV_NOPTS_VALUE) d.zeroMs = vs->start_time * av_q2d(vs->time_base) * 1000;
    // The average rate is tried first. A rate outside 1..240 is passed over, and 25 a second gives
    // 40 ms.
    for (AVRational rate : {vs->avg_frame_rate, vs->r_frame_rate}) {
        if (rate.num > 0 && rate.den > 0 && av_q2d(rate) >= 1 && av_q2d(rate) <= 240) {
            d.frameMs = 1000 / av_q2d(rate);
            break;
        }
    }
    width_ = vs->codecpar->width;
    height_ = vs->codecpar->height;
    for (unsigned i = 0; i < d.fmt->nb_streams; ++i)
        if (static_cast<int>(i) != d.vStream && static_cast<int>(i) != d.aStream)
            d.fmt->streams[i]->discard = AVDISCARD_ALL;
    d.pkt = av_packet_alloc();
    d.frame = av_frame_alloc();
    if (!d.pkt || !d.frame) {
        why = "out of memory";
        d_.reset();
        return false;
    }

    if (!pictures) {
        // Only its end: every packet's timestamp, nothing decoded.
        while (av_read_frame(d.fmt, d.pkt) >= 0) {
            d.time(d.pkt);
            av_packet_unref(d.pkt);
        }
        // No decoder was opened, so nextFrame and seekToStart return false on such a reader.
        d.inputDone = d.picturesDone = true;
        return true;
    }

    d.video = audio::openStreamDecoder(d.fmt, d.vStream);
    if (!d.video || width_ <= 0 || height_ <= 0) {
        why = "its pictures cannot be decoded";
        d_.reset();
        return false;
    }
    if (sound && d.aStream >= 0) {
        d.sound = audio::openStreamDecoder(d.fmt, d.aStream);
        if (d.sound && !d.resampler.open(d.sound)) avcodec_free_context(&d.sound);  // the film plays without its sound
    }
    return true;
}

// Empties the decoder before reading another packet, so it has room for the one sent next. False
// means the end or a request to quit.
bool MediaReader::nextFrame(VideoFrame& f, audio::AudioRing* sink, const std::atomic<bool>* quit) {
    if (!d_ || !d_->video) return false;
    Impl& d = *d_;
    for (;;) {
        if (quit && *quit) return false;
        if (!d.picturesDone) {
            int r = avcodec_receive_frame(d.video, d.frame);
            if (r == 0) {
                // Timed before the conversion, so a skipped picture still moves the time on for
                // the next one.
                d.timePicture(f);
                bool ok = d.pictures.convert(d.frame, f);
                av_frame_unref(d.frame);
                if (ok) return true;
                continue;  // a picture that cannot be converted is skipped
            }
            // The decoder's end after the last packet, or a broken stream: the
            // sound's packets are still read to the end.
            if (r != AVERROR(EAGAIN) || d.inputDone) d.picturesDone = true;
        }
        if (d.inputDone) return false;
        if (av_read_frame(d.fmt, d.pkt) < 0) {
            d.endInput(sink, quit);
            // Goes round again for the pictures the decoder held back.
            continue;
        }
        // Done for sound that is not decoded too, so endMs covers a sound longer than the
        // pictures.
        d.time(d.pkt);
        if (d.pkt->stream_index == d.vStream) {
            if (!d.picturesDone) avcodec_send_packet(d.video, d.pkt);  // a bad packet is skipped
        } else if (d.pkt->stream_index == d.aStream && d.sound) {
            if (avcodec_send_packet(d.sound, d.pkt) == 0) d.sendSound(sink, quit);
        }
        av_packet_unref(d.pkt);
    }
}

bool MediaReader::seekToStart() {
    if (!d_ || !d_->video) return false;
    Impl& d = *d_;
    if (!audio::seekFileToStart(d.fmt, d.vStream)) return false;
    // Flushing also takes a decoder out of its end state; without it nothing would decode after a
    // full run.
    avcodec_flush_buffers(d.video);
    if (d.sound) {
        avcodec_flush_buffers(d.sound);
        d.resampler.restart();
    }
    d.inputDone = d.picturesDone = false;
    // Makes timePicture ignore the last picture's time, which would otherwise push the new start
    // past the old end. The ends found so far are kept.
    d.havePicture = false;
    d.vRun = d.aRun = 0;
    return true;
}

// Covers only what has been read so far.
double MediaReader::endMs() const { return d_ ? std::max(d_->pictureEnd, d_->packetEnd) : 0; }

bool MediaReader::pictureGuardsIntact() const { return !d_ || d_->pictures.guardsIntact(); }

// Measured from the packets themselves, not from the duration the file states. A result of 0 comes
// with a reason in `why`.
double filmDurationMs(const std::string& path, std::string& why) {
    MediaReader r;
    if (!r.open(path, false, false, why)) return 0;
    if (r.endMs() <= 0) why = "it holds nothing to show";
    return r.endMs();
}

}  // namespace engine::film
