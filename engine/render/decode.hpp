// Pictures decoded off the event loop. Engine-internal.
//
// The game runs on one thread, the event loop. The decode workers only read
// picture files and decode them into pixels in memory; they never touch the
// display tree, SDL's renderer or game code. Each decoded picture waits in the
// pool until the event loop takes it and makes its texture.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

struct SDL_Surface;

namespace engine::render {

// A decoded picture: its pixels, or none and why (the file is missing, unreadable,
// or larger than a picture of the game can be).
class Decoded {
public:
    Decoded() = default;
    Decoded(SDL_Surface* s, std::string why) : surface_(s), why_(std::move(why)) {}
    Decoded(Decoded&& o) noexcept;
    Decoded& operator=(Decoded&& o) noexcept;
    Decoded(const Decoded&) = delete;
    Decoded& operator=(const Decoded&) = delete;
    ~Decoded();
    SDL_Surface* surface() const { return surface_; }
    int width() const;  // 0 without pixels
    int height() const;
    const std::string& why() const { return why_; }  // without pixels: what is wrong with the file

private:
    SDL_Surface* surface_ = nullptr;
    std::string why_;
};

// Reads one picture file (its header checked first, see picture_file.hpp) and
// decodes it into the textures' 32-bit layout; safe on any thread.
Decoded decodeForTexture(const std::string& file);

// Pictures' pixels (a full-screen page is 12 MiB) go straight to the system and
// back: a worker allocates them and the event loop frees them, and freed pixels
// must not stay held in the allocator's heaps, screen after screen. Once a process.
void keepPixelsOutOfTheHeap();

class DecodePool {
public:
    // The workers start with the first request; with none, every picture is
    // decoded by the one who takes it.
    explicit DecodePool(int workers = defaultWorkers());
    // The workers stop; what they were decoding is thrown away.
    ~DecodePool();
    DecodePool(const DecodePool&) = delete;
    DecodePool& operator=(const DecodePool&) = delete;
    // A few workers, leaving a core to the event loop.
    static int defaultWorkers();

    // Asks for `file` to be decoded; a file already waiting, being decoded or
    // decoded is not asked for twice.
    void request(const std::string& file);
    // Forgets `file`: a job not started is dropped, a job being decoded has
    // its picture thrown away as it ends, a decoded picture is freed.
    void cancel(const std::string& file);
    bool requested(const std::string& file) const;
    // Requested and decoded: taking it will not wait.
    bool ready(const std::string& file) const;
    // The picture of a requested file, handed over to the caller: waits while a
    // worker decodes it, and decodes it at once, here, when no worker has
    // started on it (`decodedHere` then says so). None for a file not requested
    // (or cancelled).
    std::optional<Decoded> take(const std::string& file, bool* decodedHere = nullptr);
    // No job is waiting or being decoded (what was asked for is decoded).
    bool idle() const;

    // Files asked for and not taken yet: waiting, being decoded or decoded.
    size_t outstanding() const;
    // Jobs being decoded by a worker now.
    size_t running() const;
    // Pictures the workers have decoded since the pool began.
    size_t decodedByWorkers() const;

private:
    enum class State { Waiting, Running, Done };
    struct Job {
        State state = State::Waiting;
        bool cancelled = false;
        Decoded result;
    };
    void work();

    const int workers_;
    mutable std::mutex m_;
    std::condition_variable wake_, done_;
    std::deque<std::string> queue_;
    std::unordered_map<std::string, std::shared_ptr<Job>> jobs_;
    std::vector<std::thread> threads_;
    size_t running_ = 0, decoded_ = 0;
    bool quit_ = false;
};

}  // namespace engine::render
