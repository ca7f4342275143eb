// The mixer's cost per frame of the game, and what a playing stream holds in memory.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/mixer.hpp"
#include "engine/audio/stream.hpp"

using namespace engine::audio;

extern "C" {
#include <libavutil/log.h>
}

namespace {

constexpr int frameSamples = sampleRate / 60;  // one frame of the game

// A two-minute music made once with FFmpeg's generators (128 kbit/s stereo MP3).
const std::string& music() {
    static std::string path = [] {
        av_log_set_level(AV_LOG_ERROR);
        auto p = std::filesystem::temp_directory_path() / "dino-bench-music-2min.mp3";
        if (!std::filesystem::exists(p)) {
            std::string cmd = "ffmpeg -hide_banner -loglevel error -y -f lavfi -i \"sine=frequency=220:duration=120\" "
                              "-f lavfi -i \"sine=frequency=330:duration=120\" -filter_complex amerge=inputs=2 "
                              "-c:a libmp3lame -b:a 128k \"" + p.string() + "\"";
            if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "bench: could not make %s\n", p.c_str());
        }
        return p.string();
    }();
    return path;
}

size_t heapInUse() {
    struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
}

std::shared_ptr<const std::vector<int16_t>> effect() {
    static auto pcm = [] {
        auto v = std::make_shared<std::vector<int16_t>>();
        std::string why;
        // Two seconds cut from the music stand for an effect loaded whole.
        AudioDecoder d;
        if (d.open(music(), why)) {
            v->resize(static_cast<size_t>(sampleRate) * 2 * 2);
            v->resize(static_cast<size_t>(d.read(v->data(), sampleRate * 2)) * 2);
        }
        return v;
    }();
    return pcm;
}

// 24 effects looping on channels 1..24 and 8 streams on 25..32.
std::vector<std::shared_ptr<StreamSource>> fill32(Mixer& m) {
    std::vector<std::shared_ptr<StreamSource>> streams;
    for (int ch = 1; ch <= 24; ++ch) m.play(ch, std::make_unique<PcmSource>(effect()), nullptr, -1, 0);
    for (int ch = 25; ch <= 32; ++ch) {
        std::string why;
        auto s = StreamSource::open(music(), why);
        if (!s) return streams;
        streams.push_back(s);
        m.play(ch, std::make_unique<SharedStream>(s), nullptr, -1, 0);
    }
    return streams;
}

// Mixing one frame of the game into the device's buffer. Fed (argument 1):
// the feeder has topped the streams' buffers up beforehand, as it does while
// a window plays, so this is the sound thread's own cost. Not fed (0): the
// decoding is counted in, what a frame costs overall and what the mixer pays
// itself when a stream runs short.
void BM_Mix32ChannelsOf8Streams(benchmark::State& state) {
    bool fed = state.range(0) != 0;
    Mixer m;
    auto streams = fill32(m);
    if (streams.size() != 8) return state.SkipWithError("no music to stream");
    std::vector<float> out(frameSamples * 2);
    for (auto _ : state) {
        if (fed) {
            state.PauseTiming();
            for (auto& s : streams) s->fill();
            state.ResumeTiming();
        }
        m.mix(out.data(), frameSamples);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_Mix32ChannelsOf8Streams)->ArgName("fed")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The headless driver's null sink: everything advances, nothing is summed.
void BM_Mix32ChannelsNullSink(benchmark::State& state) {
    Mixer m;
    auto streams = fill32(m);
    if (streams.size() != 8) return state.SkipWithError("no music to stream");
    for (auto _ : state) m.mix(nullptr, frameSamples);
}
BENCHMARK(BM_Mix32ChannelsNullSink)->Unit(benchmark::kMillisecond);

// Heap held by one playing stream of the two-minute music (decoder, FFmpeg's
// buffers and the read-ahead), against the same music decoded whole.
void BM_MemoryOfTheTwoMinuteMusic(benchmark::State& state) {
    size_t perStream = 0, whole = 0;
    for (auto _ : state) {
        Mixer m;
        std::vector<float> out(frameSamples * 2);
        size_t before = heapInUse();
        std::string why;
        auto s = StreamSource::open(music(), why);
        if (!s) return state.SkipWithError("no music to stream");
        m.play(1, std::make_unique<SharedStream>(s), nullptr, -1, 0);
        for (int i = 0; i < 120; ++i) {  // two seconds in, the buffers are all in use
            s->fill();
            m.mix(out.data(), frameSamples);
        }
        perStream = heapInUse() - before;
        m.stop(1);
        m.takeFinished();
        s.reset();

        before = heapInUse();
        std::vector<int16_t> pcm;
        decodeWhole(music(), pcm, why);
        whole = heapInUse() - before;
    }
    state.counters["stream_KiB"] = static_cast<double>(perStream) / 1024;
    state.counters["whole_KiB"] = static_cast<double>(whole) / 1024;
}
BENCHMARK(BM_MemoryOfTheTwoMinuteMusic)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
