/*
 * Builds a paged lesson panel on the stage and runs the books with which a screen opens and closes
 * such panels. `open` lays out the panel and a shared Reading; the listeners on the arrows and the
 * replay zone hold that Reading, and page turns go through `show`. LessonBook keeps at most one
 * lesson open: `tapBook` calls the book's opener, which leaves the panel in the lesson module's
 * field, and later removes the panel through that same field, while `close` fades it out.
 */
#include "game/common/lesson_viewer.hpp"

#include <string>
#include <vector>

#include "engine/device.hpp"
#include "engine/film.hpp"
#include "engine/input.hpp"
#include "engine/runtime.hpp"
#include "engine/services.hpp"
#include "engine/timer.hpp"
#include "engine/transition.hpp"
#include "game/common/fit.hpp"
#include "game/common/rows.hpp"
#include "game/dispose_all.hpp"
#include "game/interface/sfx.hpp"
#include "game/main.hpp"

namespace game::common::lesson_viewer {

namespace sfx = interface::sfx;
using engine::Easing;
using engine::GroupPtr;
using engine::TapEvent;

namespace {

constexpr float videoPanelAlpha = 180, picturePanelAlpha = 220;
// The removal delay is 1 ms longer than the fade, so the panel is not due for removal before its
// fade has run its 250 ms.
constexpr double appearMs = 500, bookMs = 250, fadeMs = 250, wipeMs = 251;
constexpr float appearScale = 0.9f, openBookScale = 1.2f;

// One open lesson: its page and what changes with it. The arrows' listeners
// hold it; removing the panel drops them, and the reading with them.
struct Reading {
    // Borrowed, not copied: page turns read the lesson's table long after `open` has returned, so
    // the lesson must outlive the panel.
    const Lesson* lesson = nullptr;
    // Counted from 1, as the mark shows it; lookups in the tables therefore use page - 1.
    int page = 1;
    std::shared_ptr<engine::Text> text, mark;
    std::vector<std::shared_ptr<engine::Image>> pictures;  // picture lessons
    // Null in a picture lesson, which is how `show` knows that there is no clip to play.
    std::shared_ptr<engine::film::VideoView> view;        // video lessons

    int count() const { return static_cast<int>(lesson->pages.size()); }
    std::string markText() const { return std::to_string(page) + "/" + std::to_string(count()); }

    void playClip() {
        view->load(std::string(lesson->pages[page - 1].media));
        view->play();
    }
    // Does not check `q`: callers must pass 1 to count(). The page is stored first because the
    // mark, the text and the clip are all looked up from it.
    void show(int q) {
        page = q;
        mark->setText(markText());
        text->setText(std::string(lesson->pages[page - 1].text));
        if (view) playClip();
        // The pictures were all placed at opening, so a turn only switches visibility: page 2
        // shows index 1 and hides the others. A video lesson has none and skips the loop.
        for (size_t i = 0; i < pictures.size(); ++i) pictures[i]->isVisible = static_cast<int>(i) == page - 1;
    }
    // Of 6 pages, 5 leads to 6 and 6 to 1. A one-page lesson shows page 1 again, which restarts
    // its clip.
    void next() { show(page < count() ? page + 1 : 1); }
    void previous() {
        if (page > 1) show(page - 1);
    }
    void replay() {
        view->seekToStart();
        view->play();
    }
};

// Every arrow and zone click: at once, whether or not the page changes.
template <class Fn>
void onClick(const engine::ObjPtr& obj, std::shared_ptr<Reading> reading, Fn act) {
    // The listener keeps its own shared pointer, since nothing else holds the Reading once `open`
    // returns.
    obj->onTap([reading, act](TapEvent&) {
        sfx::playSound("but_percu8");
        (reading.get()->*act)();
        return true;
    });
}

// Both arrows use one picture; a negative x scale turns it round for the way back.
std::shared_ptr<engine::Image> newArrow(const GroupPtr& panel, float x, float y, bool mirrored) {
    return kit::place(panel, {"btn_cours", arrowPicture, arrowSize, arrowSize, x, y, 1,
                              mirrored ? -arrowScale : arrowScale, arrowScale});
}

// The lessons' own group on the stage, held for this launch: a new one when the
// last screen's went with it, brought to the front at every opening.
struct LessonStage {
    GroupPtr outer;
};

GroupPtr outerGroup() {
    auto& held = engine::runtime().facility<LessonStage>().outer;
    // The held group is no use if none was made yet, if it was removed, or if it no longer hangs
    // directly on the stage.
    if (!held || held->isRemoved() || held->parent() != engine::stage().get()) {
        held = engine::display::newGroup();
        held->name = "lessons";
    } else {
        held->toFront();
    }
    return held;
}

}  // namespace

float shift() { return fit::topOffset() / 3; }

GroupPtr open(const Lesson& lesson) {
    if (lesson.initAnalytics) engine::analytics::init(dispose_all::flurryID);
    engine::analytics::logEvent(std::string(lesson.event));

    namespace display = engine::display;
    const Layout& at = lesson.layout;
    const bool video = lesson.kind == Kind::Video;
    auto panel = display::newGroup(outerGroup());
    panel->name = "lesson";
    auto reading = std::make_shared<Reading>();
    reading->lesson = &lesson;

    auto backdrop = display::newRect(panel, panelLeft, panelTop, panelWidth, panelHeight);
    backdrop->setFillColor(0, 0, 0, video ? videoPanelAlpha : picturePanelAlpha);
    kit::place(panel, {"btn_function", panelPicture, tabWidth, tabHeight, tabX, tabY});
    if (video) {
        // Placed by its centre: 942 + 986 / 2 = 1435 and 142 + 780 / 2 = 532, so the clip covers
        // the top 780 of the panel's 1108 units.
        reading->view = engine::film::newVideoView(panel, panelLeft + panelWidth / 2, panelTop + videoHeight / 2,
                                                   panelWidth, videoHeight);
    } else {
        for (auto& page : lesson.pages) {
            auto picture = kit::place(panel, {"page", page.media, pictureWidth, pictureHeight, pictureX, pictureY});
            // True for the first picture alone, because the list is still empty until the push
            // below.
            picture->isVisible = reading->pictures.empty();
            reading->pictures.push_back(picture);
        }
    }
    auto previous = newArrow(panel, at.previousX, at.previousY, true);
    auto next = newArrow(panel, at.nextX, at.nextY, false);
    previous->name = "but_coursL";
    next->name = "but_coursR";
    // A lesson needs at least one page, since front() has no meaning on an empty table.
    reading->text = display::newText(panel, std::string(lesson.pages.front().text), at.textLeft, at.textTop,
                                     main::infoFont, at.textSize, at.textWidth, at.textHeight);
    reading->mark = display::newText(panel, reading->markText(), at.markLeft, at.markTop, main::infoFont, markSize,
                                     150, 150);
    onClick(next, reading, &Reading::next);
    onClick(previous, reading, &Reading::previous);
    if (video) {
        auto replay = kit::zone(panel, {replayLeft, replayTop, zoneSize, zoneSize}, "replay");
        onClick(replay, reading, &Reading::replay);
    }

    // Shifted with the top offset; it grows into place about its centre.
    panel->setReferencePoint(engine::RefPoint::Center);
    panel->y += shift();
    panel->alpha = 0;
    panel->xScale = panel->yScale = appearScale;
    engine::transition::to(panel, {.xScale = 1, .yScale = 1, .alpha = 1, .time = appearMs,
                                   .transition = Easing::OutQuad});
    // Page 1's text and mark were built directly, without `show`, so the first clip has to be
    // started here.
    if (video) reading->playClip();
    return panel;
}

// Leaves the caller's pointer as it is: it still names the removed panel until the next opening
// overwrites it.
void removeNow(const GroupPtr& panel) {
    if (panel) panel->removeSelf();
}

void fadeAndRemove(const GroupPtr& panel, float endScale) {
    if (!panel) return;
    engine::transition::to(panel, {.xScale = endScale, .yScale = endScale, .alpha = 0, .time = fadeMs,
                                   .transition = Easing::OutQuad});
    // Held weakly, so the timer does not keep the panel alive; if it is gone by then, the callback
    // does nothing.
    std::weak_ptr<engine::Group> faded = panel;
    main::timerStash["wipen"] = engine::timer::performWithDelay(wipeMs, [faded] {
        if (auto p = faded.lock()) p->removeSelf();
    });
}

// Moved by the same shift as the panel. Before that shift it spans 150 to 210 in height, clear of
// the replay zone that starts at 235.
std::shared_ptr<engine::Rect> newCloseZone(const GroupPtr& parent) {
    auto zone = kit::zone(parent, {closeLeft, closeTop + shift(), zoneSize, zoneSize}, "lessonClose");
    zone->isVisible = false;
    return zone;
}

std::shared_ptr<LessonBook> LessonBook::offer(const engine::ObjPtr& book, const GroupPtr& zoneParent,
                                              void (*opener)(), GroupPtr& coursGroup, float fadeEndScale) {
    // The shared pointer must exist before `addBook`, which calls shared_from_this. `coursGroup`
    // is kept by reference and must outlive the shelf.
    std::shared_ptr<LessonBook> self(new LessonBook(coursGroup));
    self->fadeEndScale_ = fadeEndScale;
    self->zone_ = newCloseZone(zoneParent);
    self->addBook(book, opener);
    // Weak, because the shelf owns the zone: a strong pointer in the zone's own listener would
    // form a cycle that keeps both alive.
    std::weak_ptr<LessonBook> weak = self;
    self->zone_->onTap([weak](TapEvent&) {
        if (auto s = weak.lock()) s->close();
        return true;
    });
    return self;
}

size_t LessonBook::addBook(const engine::ObjPtr& book, void (*opener)()) {
    // Books are only ever appended, so the index captured by the tap handler stays right.
    size_t index = books_.size();
    books_.push_back({book, opener});
    // The book's handler holds the shelf; removing the screen drops it.
    book->onTap([self = shared_from_this(), index](TapEvent&) {
        self->tapBook(index);
        return true;
    });
    return index;
}

void LessonBook::scale(size_t book, bool opened) {
    auto picture = books_[book].picture.lock();
    if (!picture) return;
    const float scale = opened ? openBookScale : 1;
    engine::transition::Params to{.xScale = scale, .yScale = scale, .time = bookMs, .transition = Easing::OutQuad};
    // Alpha is raised on opening only; closing leaves it as it is.
    if (opened) to.alpha = 1;
    engine::transition::to(picture, to);
}

// With book 0 open, a tap on book 1 closes 0, clears `open_` and falls into the opening branch for
// 1, without `onClose`. A second tap on 1 skips the first block and closes it.
void LessonBook::tapBook(size_t book) {
    if (book >= books_.size() || books_[book].picture.expired()) return;
    sfx::playSound("paper");
    if (open_ && *open_ != book) {
        scale(*open_, false);
        open_.reset();
        // Must come before the opener, which puts its new panel in the same field; the old one
        // could then no longer be reached from here.
        removeNow(coursGroup_);
    }
    if (!open_) {
        open_ = book;
        zone_->isVisible = true;
        scale(book, true);
        books_[book].opener();
        if (onOpen) onOpen(book);
    } else {
        open_.reset();
        zone_->isVisible = false;
        scale(book, false);
        removeNow(coursGroup_);
        if (onClose) onClose();
    }
}

void LessonBook::close() {
    if (!open_) return;
    // Cleared first, so a further call during the fade returns at once.
    open_.reset();
    sfx::playSound("but_blip2");
    zone_->isVisible = false;
    for (size_t b = 0; b < books_.size(); ++b) scale(b, false);
    // Runs before the fade starts, whereas `tapBook` calls it after the panel is removed.
    if (onClose) onClose();
    fadeAndRemove(coursGroup_, fadeEndScale_);
}

}  // namespace game::common::lesson_viewer
