#include "engine/render/decode.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/render/picture_file.hpp"

namespace engine::render {

Decoded::Decoded(Decoded&& o) noexcept : surface_(o.surface_), why_(std::move(o.why_)) { o.surface_ = nullptr; }

Decoded& Decoded::operator=(Decoded&& o) noexcept {
    if (this != &o) {
        if (surface_) SDL_FreeSurface(surface_);
        surface_ = o.surface_;
        why_ = std::move(o.why_);
        o.surface_ = nullptr;
    }
    return *this;
}

int Decoded::width() const { return surface_ ? surface_->w : 0; }
int Decoded::height() const { return surface_ ? surface_->h : 0; }

Decoded::~Decoded() {
    if (surface_) SDL_FreeSurface(surface_);
}

Decoded decodeForTexture(const std::string& file) {
    std::string why;
    SDL_Surface* s = decodePicture(file, why);
    if (!s) return Decoded(nullptr, why);
    // The textures' own layout, so that making one on the event loop is a copy.
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        if (c) {
            SDL_FreeSurface(s);
            s = c;
        }
    }
    return Decoded(s, {});
}

void keepPixelsOutOfTheHeap() {
#if defined(__GLIBC__)
    // A fixed threshold: every block from 256 KiB up is mapped on its own and
    // unmapped when freed (the default threshold rises with each big block
    // freed, and blocks under it stay in the heap of the thread that made them).
    static const bool once = mallopt(M_MMAP_THRESHOLD, 256 * 1024) != 0;
    (void)once;
#endif
}

int DecodePool::defaultWorkers() {
    unsigned n = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(n > 1 ? n - 1 : 1u, 1u, 4u));
}

DecodePool::DecodePool(int workers) : workers_(std::max(0, workers)) {}

DecodePool::~DecodePool() {
    {
        std::lock_guard lock(m_);
        quit_ = true;
        for (auto& [file, job] : jobs_) job->cancelled = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void DecodePool::request(const std::string& file) {
    {
        std::lock_guard lock(m_);
        if (jobs_.count(file)) return;
        jobs_.emplace(file, std::make_shared<Job>());
        queue_.push_back(file);
        if (threads_.size() < static_cast<size_t>(workers_)) threads_.emplace_back([this] { work(); });
        if (threads_.empty()) return;
    }
    wake_.notify_one();
}

void DecodePool::cancel(const std::string& file) {
    std::shared_ptr<Job> gone;
    {
        std::lock_guard lock(m_);
        auto it = jobs_.find(file);
        if (it == jobs_.end()) return;
        gone = std::move(it->second);
        gone->cancelled = true;
        jobs_.erase(it);
        // Its place in the queue is skipped by the workers (the file has no job any more).
    }
    // A decoded picture is freed here, outside the lock.
}

bool DecodePool::requested(const std::string& file) const {
    std::lock_guard lock(m_);
    return jobs_.count(file) != 0;
}

bool DecodePool::ready(const std::string& file) const {
    std::lock_guard lock(m_);
    auto it = jobs_.find(file);
    return it != jobs_.end() && it->second->state == State::Done;
}

std::optional<Decoded> DecodePool::take(const std::string& file, bool* decodedHere) {
    if (decodedHere) *decodedHere = false;
    std::unique_lock lock(m_);
    auto it = jobs_.find(file);
    if (it == jobs_.end()) return std::nullopt;
    std::shared_ptr<Job> job = it->second;
    jobs_.erase(it);
    if (job->state == State::Waiting) {
        // Not started: decoding it here is sooner than waiting behind the others.
        job->cancelled = true;
        lock.unlock();
        if (decodedHere) *decodedHere = true;
        return decodeForTexture(file);
    }
    done_.wait(lock, [&] { return job->state == State::Done; });
    return std::move(job->result);
}

size_t DecodePool::outstanding() const {
    std::lock_guard lock(m_);
    return jobs_.size();
}

bool DecodePool::idle() const {
    std::lock_guard lock(m_);
    if (threads_.empty()) return true;  // no worker will take anything up
    for (auto& [file, job] : jobs_)
        if (job->state != State::Done) return false;
    return true;
}

size_t DecodePool::running() const {
    std::lock_guard lock(m_);
    return running_;
}

size_t DecodePool::decodedByWorkers() const {
    std::lock_guard lock(m_);
    return decoded_;
}

void DecodePool::work() {
    // What SDL keeps for this thread (the text of its last error) goes with it.
    struct ThreadEnd {
        ~ThreadEnd() { SDL_TLSCleanup(); }
    } threadEnd;
    std::unique_lock lock(m_);
    while (true) {
        wake_.wait(lock, [&] { return quit_ || !queue_.empty(); });
        if (quit_) return;
        std::string file = std::move(queue_.front());
        queue_.pop_front();
        auto it = jobs_.find(file);
        if (it == jobs_.end() || it->second->state != State::Waiting) continue;
        std::shared_ptr<Job> job = it->second;
        job->state = State::Running;
        ++running_;
        lock.unlock();
        Decoded d = decodeForTexture(file);
        lock.lock();
        --running_;
        ++decoded_;
        if (!job->cancelled) job->result = std::move(d);
        job->state = State::Done;
        done_.notify_all();
        if (job->cancelled) {
            // Nobody wants it any more: freed outside the lock.
            lock.unlock();
            d = Decoded();
            lock.lock();
        }
    }
}

}  // namespace engine::render
