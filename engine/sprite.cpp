/*
 * Builds image sheets as lists of frame rectangles and plays sequences of them by rewriting the
 * picture path, size and texture coordinates that a sprite inherits from Image. The constructor
 * resolves each sequence once into 0-based sheet indices, and from then on the current sequence
 * and index decide what show() copies out. Sprites made with newSprite are also listed in a clock
 * held by the runtime, and advanceSprites feeds each listed one the time since its previous visit.
 * Event handlers run in the middle of that walk and may switch sequences, pause or create sprites,
 * so the order of state changes around them matters.
 */
#include "engine/sprite.hpp"

#include <algorithm>
#include <cmath>

#include "engine/animation.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"

namespace engine {

namespace {
constexpr double defaultFrameMs = 100;

struct SpriteClock {
    SpriteClock() { animation::ready(); }
    struct Entry {
        // Weak, so being listed here does not keep a sprite alive.
        std::weak_ptr<Sprite> sprite;
        double lastNow;  // each sprite counts from when it was made
    };
    std::vector<Entry> sprites;
};

SpriteClock* clockState() { return hasRuntime() ? runtime().findFacility<SpriteClock>() : nullptr; }
}  // namespace

// ---- sheets ----

std::shared_ptr<ImageSheet> ImageSheet::grid(const std::string& path, float fw, float fh, int count, float sw,
                                             float sh) {
    auto s = std::make_shared<ImageSheet>();
    s->path = path;
    s->sheetWidth = sw;
    s->sheetHeight = sh;
    // The small addition stops a quotient that rounds just below a whole number from losing a
    // column. With a 1024 wide sheet and 241 wide frames there are 4 columns, so i = 4 starts the
    // second row at x = 0. At least one column is kept because the loop divides by it.
    int columns = fw > 0 ? std::max(1, static_cast<int>(std::floor(sw / fw + 1e-6))) : 1;
    for (int i = 0; i < count; ++i)
        s->frameList.push_back({static_cast<float>(i % columns) * fw, static_cast<float>(i / columns) * fh, fw, fh});
    return s;
}

std::shared_ptr<ImageSheet> ImageSheet::frames(const std::string& path, std::vector<SheetFrame> frames, float sw,
                                               float sh) {
    auto s = std::make_shared<ImageSheet>();
    s->path = path;
    s->sheetWidth = sw;
    s->sheetHeight = sh;
    s->frameList = std::move(frames);
    return s;
}

std::shared_ptr<ImageSheet> ImageSheet::files(const std::vector<std::string>& paths, float w, float h) {
    auto s = std::make_shared<ImageSheet>();
    s->path = paths.empty() ? std::string() : paths.front();
    s->sheetWidth = w;
    s->sheetHeight = h;
    for (const auto& p : paths) s->frameList.push_back({0, 0, w, h, p});
    return s;
}

// ---- sprites ----

Sprite::Sprite(SheetPtr sheet, std::vector<SpriteSequence> sequences)
    : Image(sheet ? sheet->path : std::string(), 0, 0), sheet_(std::move(sheet)) {
    int n = sheet_ ? sheet_->frameCount() : 0;
    for (auto& q : sequences) {
        // A negative loop count becomes 0, which loops for ever.
        Seq s{q.name, {}, 0, std::max(0, q.loopCount)};
        if (!q.frames.empty()) {
            for (int f : q.frames) s.frames.push_back(f - 1);
        } else {
            // With 10 frames and start 3 this gives 8. A start beyond the end gives zero or less,
            // so nothing is added here and the fallback to the first sheet frame applies.
            int count = q.count > 0 ? q.count : n - q.start + 1;
            for (int i = 0; i < count; ++i) s.frames.push_back(q.start - 1 + i);
        }
        // Frames the sheet lacks would draw nothing sensible: keep the ones it has.
        auto bad = std::remove_if(s.frames.begin(), s.frames.end(), [n](int f) { return f < 0 || f >= n; });
        if (bad != s.frames.end()) {
            logLine("sprite: sequence \"" + q.name + "\" names frames the sheet \"" + (sheet_ ? sheet_->path : "") +
                    "\" does not have; they are left out");
            s.frames.erase(bad, s.frames.end());
        }
        if (s.frames.empty() && n > 0) s.frames.push_back(0);
        // Divides by the frames that were kept, so the sequence still lasts its full time after
        // some are left out: 500 ms over 9 frames is about 55.6 ms each.
        s.frameMs = q.time > 0 && !s.frames.empty() ? q.time / s.frames.size() : defaultFrameMs;
        seqs_.push_back(std::move(s));
    }
    // At least one sequence must exist, since the other methods index seqs_[seq_] without
    // checking.
    if (seqs_.empty()) seqs_.push_back({"", n > 0 ? std::vector<int>{0} : std::vector<int>{}, defaultFrameMs, 0});
    show();
}

int Sprite::sheetFrame() const {
    const auto& f = seqs_[seq_].frames;
    return f.empty() ? 0 : f[index_] + 1;
}

const std::string& Sprite::sequence() const { return seqs_[seq_].name; }

void Sprite::show() {
    const auto& frames = seqs_[seq_].frames;
    if (!sheet_ || frames.empty()) return;
    const SheetFrame& f = sheet_->frameList[frames[index_]];
    width = f.width;
    height = f.height;
    if (!f.path.empty()) {
        path = f.path;
        u0 = v0 = 0;
        u1 = v1 = 1;
        return;
    }
    path = sheet_->path;
    // A sheet without a positive size is treated as being as large as the frame.
    float sw = sheet_->sheetWidth > 0 ? sheet_->sheetWidth : f.width;
    float sh = sheet_->sheetHeight > 0 ? sheet_->sheetHeight : f.height;
    // Pixels become fractions of the sheet: a 241 by 244 frame at (0, 244) in a 1024 square sheet
    // gives u from 0 to about 0.235 and v from about 0.238 to 0.477.
    u0 = f.x / sw;
    v0 = f.y / sh;
    u1 = (f.x + f.width) / sw;
    v1 = (f.y + f.height) / sh;
}

void Sprite::setSequence(const std::string& name) {
    for (size_t i = 0; i < seqs_.size(); ++i) {
        if (seqs_[i].name != name) continue;
        seq_ = i;
        index_ = 0;
        loops_ = 0;
        carry_ = 0;
        done_ = false;
        show();
        return;
    }
    logLine("sprite: no sequence \"" + name + "\"");
}

void Sprite::play() {
    if (done_) {  // a finished sequence plays again from its start
        index_ = 0;
        loops_ = 0;
        done_ = false;
        show();
    }
    // Time left over from before a pause is dropped, while calling this during playback leaves the
    // timing alone.
    if (!playing_) carry_ = 0;
    playing_ = true;
}

void Sprite::pause() { playing_ = false; }

void Sprite::setFrame(int n) {
    int count = static_cast<int>(seqs_[seq_].frames.size());
    if (count == 0) return;
    index_ = std::clamp(n, 1, count) - 1;
    carry_ = 0;
    // Clearing this lets play() continue from the chosen frame of a finished sequence instead of
    // rewinding.
    done_ = false;
    show();
}

void Sprite::advance(double ms) {
    if (!playing_ || ms <= 0) return;
    // Unused time carries over to the next call: at 100 ms a frame, 250 ms moves two frames and
    // leaves 50.
    carry_ += ms;
    while (playing_) {
        const Seq& s = seqs_[seq_];
        int count = static_cast<int>(s.frames.size());
        if (count <= 1 && s.loopCount == 0) break;  // one picture looping: nothing changes
        if (carry_ + 1e-9 < s.frameMs) break;
        carry_ -= s.frameMs;
        if (index_ + 1 < count) {
            ++index_;
            show();
            continue;
        }
        // The last frame's time is over: a loop ends.
        ++loops_;
        std::string name = s.name;
        if (s.loopCount > 0 && loops_ >= s.loopCount) {
            // Settled before the handler runs, so a play() inside it restarts the sequence and is
            // not undone afterwards.
            playing_ = false;
            done_ = true;
            carry_ = 0;
            if (onEvent) onEvent({SpriteEvent::Ended, name, this});
            break;
        }
        index_ = 0;
        show();
        size_t before = seq_;
        if (onEvent) onEvent({SpriteEvent::Loop, name, this});
        if (seq_ != before) break;  // the handler changed the sequence
    }
}

namespace detail {
void advanceSprites() {
    auto* c = clockState();
    if (!c) return;
    double now = runtime().clock.now();
    auto& v = c->sprites;
    // Handlers may make sprites: walk by index over those there at the start.
    size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        auto s = v[i].sprite.lock();
        double dt = now - v[i].lastNow;
        // Updated for paused sprites too, so a pause is not made up for later, and before
        // advance(), whose handlers may grow the list.
        v[i].lastNow = now;
        if (s && !s->isRemoved()) s->advance(dt);
    }
    // Erasing waits until the walk is over so the indices stay valid. A removed sprite loses its
    // entry for good, as only newSprite adds one.
    std::erase_if(v, [](const SpriteClock::Entry& e) {
        auto s = e.sprite.lock();
        return !s || s->isRemoved();
    });
}
}  // namespace detail

namespace sprite {
SpritePtr newSprite(const GroupPtr& parent, const SheetPtr& sheet, std::vector<SpriteSequence> sequences, float x,
                    float y) {
    if (!sheet) logLine("sprite: made without an image sheet; it shows nothing");
    auto s = std::make_shared<Sprite>(sheet, std::move(sequences));
    s->x = x;
    s->y = y;
    display::add(parent, s);
    runtime().facility<SpriteClock>().sprites.push_back({s, runtime().clock.now()});
    return s;
}

// Counts paused sprites, and also dead or removed ones until the next advanceSprites() drops them.
size_t clockedCount() {
    auto* c = clockState();
    return c ? c->sprites.size() : 0;
}
}  // namespace sprite

}  // namespace engine
