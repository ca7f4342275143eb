/*
 * Runs one full-screen film at most and any number of video views, all moved on by a single frame
 * step that install registers. On each frame update measures the time passed on the game's clock
 * and hands it to the players, which work on textures shared with the images on the display tree.
 * A film that cannot be opened becomes a title card with a countdown, so both kinds end through
 * endFilm. The state belongs to the launch and holds the views weakly, so it never keeps a clip
 * alive.
 */
#include "engine/film.hpp"

#include "engine/audio/sound.hpp"
#include "engine/display_internal.hpp"
#include "engine/film/film_internal.hpp"
#include "engine/film/player.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"

namespace engine::film {

struct VideoView::State {
    // Null until a load succeeds and again once the view is removed; the view's methods test it
    // first.
    std::unique_ptr<FilmPlayer> player;
    std::shared_ptr<DynamicTexture> tex = std::make_shared<DynamicTexture>();
};

namespace {

// The film in front of everything: black, its picture, or its title card.
struct Fullscreen {
    GroupPtr group;
    std::shared_ptr<Image> picture;
    std::unique_ptr<FilmPlayer> player;
    std::shared_ptr<DynamicTexture> tex;
    std::function<void()> onEnd;
    double cardLeft = 0;  // ms the title card still shows; 0 while a real film plays
};

struct FilmState {
    double titleCardMs = 2000;
    double lastNow = 0;
    std::unique_ptr<Fullscreen> film;
    std::vector<std::weak_ptr<VideoView::State>> views;

    ~FilmState() {
        // Decoding threads end with the launch, before the mixer goes.
        if (film) film->player.reset();
        // A view may still be held elsewhere when the launch ends, so its player is ended here
        // rather than left to the view.
        for (auto& w : views)
            if (auto s = w.lock()) s->player.reset();
    }
};

FilmState& state() { return runtime().facility<FilmState>(); }

FilmPlayer::Mode playerMode() {
    Runtime& rt = runtime();
    if (!rt.opts.headless) return FilmPlayer::Mode::Thread;
    // Headless runs decode pictures only when frames are drawn (screenshots).
    return rt.opts.drawHeadless ? FilmPlayer::Mode::EventLoop : FilmPlayer::Mode::Clock;
}

std::unique_ptr<FilmPlayer> openPlayer(const std::string& file, bool followsMaster, std::string& why) {
    auto p = std::make_unique<FilmPlayer>();
    FilmPlayer::Mode mode = playerMode();
    // Only a threaded player on a launch with a sound device gets a mixer; in the other cases it
    // is opened with none.
    audio::Mixer* mixer = mode == FilmPlayer::Mode::Thread && audio::launchHasDevice() ? &audio::launchMixer() : nullptr;
    if (!p->open(runtime().assetPath(file), mode, mixer, followsMaster, why)) return nullptr;
    return p;
}

std::string baseName(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The film leaves the state before anything else happens, so onEnd already sees isPlaying() as
// false and may start the next film without this call touching it.
void endFilm(FilmState& s, bool report) {
    if (!s.film) return;
    auto f = std::move(s.film);
    f->player.reset();
    if (f->group) f->group->removeSelf();
    if (report && f->onEnd) f->onEnd();
}

void update() {
    FilmState& s = state();
    double now = runtime().clock.now();
    // A clock that steps back counts as no time passed.
    double dt = std::max(0.0, now - s.lastNow);
    // Noted on frames without a film too, otherwise a film started later would get the whole idle
    // time as its first step.
    s.lastNow = now;

    std::erase_if(s.views, [](auto& w) { return w.expired(); });
    // The loop walks a copy, so a view added meanwhile cannot upset it, and each lock keeps a
    // view's state alive during its update.
    auto views = s.views;
    for (auto& w : views)
        if (auto v = w.lock(); v && v->player) v->player->update(dt, *v->tex);

    if (!s.film) return;
    Fullscreen& f = *s.film;
    if (!f.group || f.group->isRemoved()) {  // taken off the stage by someone else: it just stops
        // onEnd is dropped with the film here, unlike when the film runs to its end.
        s.film.reset();
        return;
    }
    auto st = stage();
    // Whatever joined the stage above the film since the last frame goes back under it.
    if (st && st->children().back() != f.group) f.group->toFront();
    bool over;
    if (f.player) {
        f.player->update(dt, *f.tex);
        over = f.player->ended();
    } else {
        f.cardLeft -= dt;
        // The tolerance absorbs rounding from many small subtractions; a 2000 ms card at 60 frames
        // a second could otherwise stay one frame too long.
        over = f.cardLeft <= 1e-6;
    }
    // This must stay last, because f refers to the film that endFilm destroys.
    if (over) endFilm(s, true);
}

}  // namespace

void install(Runtime& rt) {
    FilmState& s = rt.facility<FilmState>();
    // Starts from the clock's present value, so the first frame does not count the time before the
    // launch.
    s.lastNow = rt.clock.now();
    rt.addStep(FrameStep::Deliver, [] { update(); });
}

void play(const std::string& path, std::function<void()> onEnd) { play(path, std::move(onEnd), {}); }

void play(const std::string& path, std::function<void()> onEnd, FilmOptions opts) {
    FilmState& s = state();
    // A film still running gives way without its onEnd being called.
    endFilm(s, false);
    auto f = std::make_unique<Fullscreen>();
    f->onEnd = std::move(onEnd);
    f->group = display::newGroup(stage());
    f->group->name = "film";
    makeLaunchLayer(*f->group);  // a scene change leaves the film on
    // Black over everything, wide enough for any screen shape; it takes every touch.
    auto black = display::newRect(f->group, -display::contentWidth, -display::contentHeight, 3 * display::contentWidth,
                                  3 * display::contentHeight);
    black->setFillColor(0, 0, 0, 255);
    black->onTouch([](TouchEvent&) { return true; });
    black->onTap([](TapEvent&) { return true; });

    std::string why;
    f->player = openPlayer(path, !opts.soundIgnoresMaster, why);
    if (f->player) {
        f->tex = std::make_shared<DynamicTexture>();
        // The picture keeps the film's shape inside the content area.
        float w = display::contentWidth, h = display::contentHeight;
        if (f->player->width() > 0 && f->player->height() > 0) {
            // A 1920 x 1080 film has aspect 1.78 against the area's 1.33, so it keeps the width of
            // 2048 and gets a height of 1152, with 192 units of black above and below. A film of
            // unknown size fills the area.
            float aspect = static_cast<float>(f->player->width()) / static_cast<float>(f->player->height());
            if (w / h > aspect) w = h * aspect;
            else h = w / aspect;
        }
        f->picture = display::newImage(f->group, path, w, h, display::contentWidth / 2, display::contentHeight / 2);
        f->picture->dynamicTexture = f->tex;
        f->player->play();
    } else {
        if (tellMissingAssets()) logLine("film: cannot play \"" + path + "\" (" + why + "); showing its title card");
        auto card = display::newText(f->group, baseName(path), 0, display::contentHeight / 2 - 40, "Helvetica-Bold", 64,
                                     display::contentWidth, 0, TextAlign::Center);
        card->setTextColor(255, 255, 255);
        // The countdown runs in update, so even a card of 0 ms ends there and play itself never
        // calls onEnd.
        f->cardLeft = s.titleCardMs;
    }
    s.film = std::move(f);
}

bool isPlaying() { return state().film != nullptr; }
void stop() { endFilm(state(), false); }
double titleCardMs() { return state().titleCardMs; }
// A card already on screen keeps its time, as play copied the value.
void setTitleCardMs(double ms) { state().titleCardMs = std::max(0.0, ms); }

// ---- the video view ----

std::shared_ptr<VideoView> newVideoView(const GroupPtr& parent, float x, float y, float w, float h) {
    auto v = std::make_shared<VideoView>(w, h);
    v->x = x;
    v->y = y;
    display::add(parent, v);
    return v;
}

VideoView::VideoView(float w, float h) : Image("", w, h), state(std::make_shared<State>()) {
    // Puts the view on update's list. The name is qualified because the member `state` hides the
    // function.
    film::state().views.push_back(this->state);
}

VideoView::~VideoView() = default;

void VideoView::load(const std::string& file) {
    // onRemoved has already run for such a view, so a player opened now would miss its clean-up
    // there.
    if (isRemoved()) return;
    state->player.reset();
    path = file;
    // Dropped before the new clip is tried, so a failed load does not leave the old clip's last
    // frame showing.
    dynamicTexture.reset();
    std::string why;
    state->player = openPlayer(file, true, why);
    if (!state->player) {
        // Drawn as a missing picture of the view's size, with the clip's name.
        if (tellMissingAssets()) logLine("film: cannot load the clip \"" + file + "\" (" + why + ")");
        return;
    }
    state->tex = std::make_shared<DynamicTexture>();
    // The view draws the very texture that update passes to the player; the two pointers must stay
    // the same.
    dynamicTexture = state->tex;
}

void VideoView::play() {
    if (state->player) state->player->play();
}
void VideoView::pause() {
    if (state->player) state->player->pause();
}
void VideoView::seekToStart() {
    if (state->player) state->player->seekToStart();
}
bool VideoView::isPlaying() const { return state->player && state->player->playing(); }
double VideoView::positionMs() const { return state->player ? state->player->positionMs() : 0; }

void VideoView::onRemoved() {
    Image::onRemoved();
    // The state itself stays, so later calls to play or pause find no player and do nothing.
    state->player.reset();  // its thread and its sound end with it
}

}  // namespace engine::film
