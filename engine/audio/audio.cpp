#include "engine/audio.hpp"

#include <SDL.h>

extern "C" {
#include <libavutil/log.h>
}

#include <array>
#include <atomic>
#include <cmath>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/audio/sound.hpp"
#include "engine/audio/stream.hpp"
#include "engine/film/film_internal.hpp"
#include "engine/log.hpp"
#include "engine/probe.hpp"
#include "engine/runtime.hpp"

namespace engine {
namespace audio {

namespace {

void readSound(Sound& s, std::string& why);
void reportMissing(const Sound& s, const std::string& why);

// A bank being read on a few threads while the launch goes on (the window
// opens meanwhile). The event loop waits for it at its next use of sound;
// until then the threads touch only the bank's own sounds.
struct BankRead {
    std::vector<SoundPtr> sounds;
    std::vector<std::string> why;
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;

    void readSome() {
        for (size_t i; (i = next++) < sounds.size();) readSound(*sounds[i], why[i]);
    }
    // On the event loop: every file read, and the console lines in the bank's order.
    void finish() {
        join();
        for (size_t i = 0; i < sounds.size(); ++i) reportMissing(*sounds[i], why[i]);
    }
    void join() {
        for (auto& t : threads) t.join();
        threads.clear();
    }
    ~BankRead() { join(); }
};

struct AudioState {
    Mixer mixer;
    SDL_AudioDeviceID dev = 0;
    bool subsystem = false;  // SDL's audio is up (with or without a device)
    int64_t mixed = 0;  // without a device: frames mixed so far, following the game's clock
    int reserved = 0;
    double silentMs = 1500;
    std::unordered_map<uint64_t, std::function<void(bool)>> callbacks;
    std::array<SoundPtr, Mixer::channels + 1> onChannel;

    // The feeder keeps the streams' read-ahead full while a device plays.
    std::mutex streamsM;
    std::vector<std::weak_ptr<StreamSource>> streams;
    std::thread feeder;
    std::atomic<bool> quit{false};

    // Banks still being read, oldest first.
    std::vector<std::unique_ptr<BankRead>> reads;

    ~AudioState() {
        reads.clear();
        quit = true;
        if (feeder.joinable()) feeder.join();
        if (dev) SDL_CloseAudioDevice(dev);
        if (subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void feed() {
        while (!quit) {
            std::vector<std::shared_ptr<StreamSource>> live;
            {
                std::lock_guard lock(streamsM);
                std::erase_if(streams, [](auto& w) { return w.expired(); });
                for (auto& w : streams)
                    if (auto s = w.lock()) live.push_back(std::move(s));
            }
            for (auto& s : live) s->fill();
            live.clear();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
};

AudioState& state() { return runtime().facility<AudioState>(); }

void deviceCallback(void* user, Uint8* stream, int len) {
    static_cast<Mixer*>(user)->mix(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

// Without a device the mixer follows the game's clock: everything up to now is
// mixed before a change, so a change made at time T acts from sample T on.
AudioState& synced() {
    AudioState& a = state();
    if (!a.reads.empty()) {
        for (auto& r : a.reads) r->finish();
        a.reads.clear();
    }
    if (a.dev) return a;
    int64_t target = std::llround(runtime().clock.now() * sampleRate / 1000.0);
    while (a.mixed < target) {
        int n = static_cast<int>(std::min<int64_t>(target - a.mixed, 4096));
        a.mixer.mix(nullptr, n);
        a.mixed += n;
    }
    return a;
}

void record(const std::string& op, int channel, const std::string& file = {}, int loops = 0, double volume = 0,
            double ms = 0) {
    // The log is for the headless drivers that read it; a player's launch would
    // keep every sound of an afternoon's play.
    if (!runtime().opts.headless) return;
    probes().audioLog.push_back({runtime().clock.now(), op, channel, file, loops, volume, ms});
}

void deliver() {
    AudioState& a = synced();
    auto finished = a.mixer.takeFinished();  // freed here, on the event loop
    finished.clear();
    for (int ch = 1; ch <= Mixer::channels; ++ch)
        if (a.onChannel[ch] && !a.mixer.active(ch)) a.onChannel[ch].reset();
    for (auto& e : a.mixer.takeEnds()) {
        auto it = a.callbacks.find(e.play);
        if (it == a.callbacks.end()) continue;
        auto fn = std::move(it->second);
        a.callbacks.erase(it);
        if (fn) fn(e.completed);
    }
}

// Reads a sound's file: safe on any thread (it touches no launch state).
void readSound(Sound& s, std::string& why) {
    if (s.stream) {
        // A file that opens but yields no sound (a truncated container) is as
        // missing as one that does not open: its first samples are decoded here.
        AudioDecoder probe;
        int16_t first[2];
        s.missing = !probe.open(s.path, why);
        if (!s.missing && probe.read(first, 1) < 1) {
            s.missing = true;
            why = "no sound could be decoded";
        }
    } else {
        auto pcm = std::make_shared<std::vector<int16_t>>();
        s.missing = !decodeWhole(s.path, *pcm, why);
        if (!s.missing) s.pcm = std::move(pcm);
    }
}

SoundPtr newSound(const std::string& file, bool stream) {
    auto s = std::make_shared<Sound>();
    s->file = file;
    s->path = runtime().assetPath(file);
    s->stream = stream;
    return s;
}

void reportMissing(const Sound& s, const std::string& why) {
    if (s.missing && tellMissingAssets())
        logLine("audio: cannot read \"" + s.file + "\" (" + why + "); it plays as " +
                std::to_string(static_cast<int>(silentMs())) + " ms of silence");
}

SoundPtr load(const std::string& file, bool stream) {
    auto s = newSound(file, stream);
    std::string why;
    readSound(*s, why);
    reportMissing(*s, why);
    return s;
}

std::unique_ptr<Source> sourceFor(AudioState& a, Sound& s) {
    auto silence = [&] { return std::make_unique<SilentSource>(msToFrames(a.silentMs)); };
    if (s.missing) return silence();
    if (!s.stream) return std::make_unique<PcmSource>(s.pcm);
    std::string why;
    auto st = StreamSource::open(s.path, why);
    if (!st) {
        logLine("audio: cannot stream \"" + s.file + "\" (" + why + "); it plays as silence");
        return silence();
    }
    {
        std::lock_guard lock(a.streamsM);
        a.streams.push_back(st);
    }
    return std::make_unique<SharedStream>(std::move(st));
}

// Channel 0 means every channel.
template <class Fn>
void eachChannel(int channel, Fn fn) {
    if (channel == 0)
        for (int ch = 1; ch <= Mixer::channels; ++ch) fn(ch);
    else if (channel >= 1 && channel <= Mixer::channels)
        fn(channel);
}

}  // namespace

int64_t msToFrames(double ms) { return ms > 0 ? std::llround(ms * sampleRate / 1000.0) : 0; }
Mixer& launchMixer() { return state().mixer; }
bool launchHasDevice() { return state().dev != 0; }

SoundPtr loadSound(const std::string& path) { return load(path, false); }
SoundPtr loadStream(const std::string& path) { return load(path, true); }

std::vector<SoundPtr> loadSounds(const std::vector<SoundFile>& files) {
    auto read = std::make_unique<BankRead>();
    for (const auto& f : files) read->sounds.push_back(newSound(f.path, f.stream));
    read->why.resize(files.size());
    std::vector<SoundPtr> out = read->sounds;
    unsigned helpers = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()) - 1, 3);
    helpers = static_cast<unsigned>(std::min<size_t>(helpers, out.size() / 4));
    if (helpers == 0) {
        read->readSome();
        read->finish();
        return out;
    }
    for (unsigned t = 0; t < helpers; ++t) read->threads.emplace_back([r = read.get()] { r->readSome(); });
    state().reads.push_back(std::move(read));
    return out;
}

void finishReading() { synced(); }

const std::string& fileOf(const SoundPtr& s) {
    static const std::string none;
    return s ? s->file : none;
}

void reserveChannels(int n) { state().reserved = std::clamp(n, 0, channelCount); }
int reservedChannels() { return state().reserved; }

PlayHandle play(const SoundPtr& s, PlayOptions opts) {
    if (!s) return {};
    AudioState& a = synced();
    if (s->released) {
        logLine("audio: \"" + s->file + "\" was released and cannot play");
        return {};
    }
    int ch = opts.channel;
    if (ch == 0) ch = a.mixer.firstFree(a.reserved + 1);
    if (ch < 1 || ch > channelCount) {
        logLine(opts.channel ? "audio: there is no channel " + std::to_string(opts.channel)
                             : "audio: no free channel for \"" + s->file + "\"");
        return {};
    }
    uint64_t id = a.mixer.play(ch, sourceFor(a, *s), s.get(), opts.loops, msToFrames(opts.fadein));
    if (opts.onComplete) a.callbacks[id] = std::move(opts.onComplete);
    a.onChannel[ch] = s;
    record("play", ch, s->file, opts.loops, 0, opts.fadein);
    return {id, ch};
}

void stop(int channel) {
    AudioState& a = synced();
    eachChannel(channel, [&](int ch) { a.mixer.stop(ch); });
    record("stop", channel);
}

void pause(int channel) {
    AudioState& a = synced();
    eachChannel(channel, [&](int ch) { a.mixer.setPaused(ch, true); });
    record("pause", channel);
}

void resume(int channel) {
    AudioState& a = synced();
    eachChannel(channel, [&](int ch) { a.mixer.setPaused(ch, false); });
    record("resume", channel);
}

void fade(int channel, double ms, double volume) {
    AudioState& a = synced();
    eachChannel(channel, [&](int ch) { a.mixer.fade(ch, msToFrames(ms), static_cast<float>(volume), false); });
    record("fade", channel, {}, 0, volume, ms);
}

void fadeOut(int channel, double ms) {
    AudioState& a = synced();
    eachChannel(channel, [&](int ch) { a.mixer.fade(ch, msToFrames(ms), 0, true); });
    record("fadeOut", channel, {}, 0, 0, ms);
}

void setVolume(double volume, int channel) {
    AudioState& a = synced();
    volume = std::clamp(volume, 0.0, 1.0);
    if (channel == 0) {
        a.mixer.setMaster(static_cast<float>(volume));
        record("master", 0, {}, 0, volume);
        return;
    }
    if (channel < 1 || channel > channelCount) return;
    a.mixer.setVolume(channel, static_cast<float>(volume));
    record("volume", channel, {}, 0, volume);
}

double getVolume(int channel) {
    AudioState& a = synced();
    return channel == 0 ? a.mixer.master() : a.mixer.volume(channel);
}

bool isChannelPlaying(int channel) { return synced().mixer.playing(channel); }
bool isChannelActive(int channel) { return synced().mixer.active(channel); }
int findFreeChannel() {
    AudioState& a = synced();
    return a.mixer.firstFree(a.reserved + 1);
}

void dispose(SoundPtr& s) {
    if (!s) return;
    AudioState& a = synced();
    a.mixer.stopTag(s.get());
    for (auto& on : a.onChannel)
        if (on == s) on.reset();
    record("release", 0, s->file);
    s->released = true;
    s->pcm.reset();
    s.reset();
}

double silentMs() { return state().silentMs; }
void setSilentMs(double ms) { state().silentMs = std::max(0.0, ms); }

}  // namespace audio

PlayHandle::operator bool() const {
    if (id == 0 || !hasRuntime()) return false;
    auto* a = runtime().findFacility<audio::AudioState>();
    return a && a->mixer.playOn(channel) == id;
}

void PlayHandle::cancel() const {
    if (*this) audio::stop(channel);
}

void installMedia(Runtime& rt) {
    using namespace audio;
    av_log_set_level(AV_LOG_QUIET);  // a broken file gets our own one line, not FFmpeg's
    AudioState& a = rt.facility<AudioState>();
    if (!rt.opts.headless) {
        SDL_AudioSpec want{}, have{};
        want.freq = sampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = deviceCallback;
        want.userdata = &a.mixer;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            logLine(std::string("audio: no sound device (") + SDL_GetError() + "); playing silently");
        } else if (a.subsystem = true; (a.dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0)) == 0) {
            // SDL's audio stays up until the launch ends: taking it down at once
            // can wait on the driver (a tenth of a second) before the first frame.
            logLine(std::string("audio: cannot open the sound device (") + SDL_GetError() + "); playing silently");
        } else {
            a.feeder = std::thread([&a] { a.feed(); });
            SDL_PauseAudioDevice(a.dev, 0);
        }
    }
    rt.addStep(FrameStep::Deliver, [] { deliver(); });
    rt.addSuspendHook([&a](bool suspended) {
        a.mixer.setSuspended(suspended);
        if (a.dev) SDL_PauseAudioDevice(a.dev, suspended ? 1 : 0);
    });
    probes().channelFile = [](int ch) -> std::string {
        AudioState& s = synced();
        if (ch < 1 || ch > channelCount || !s.mixer.active(ch) || !s.onChannel[ch]) return {};
        return s.onChannel[ch]->file;
    };
    film::install(rt);
}

}  // namespace engine
