// The lesson viewer: a short paged lesson shown over an era scene.
//
// A dark panel holds, for each page, a picture or a video clip and a few
// sentences, with a page mark ("2/6") between two arrows. Next goes on and
// wraps from the last page to the first; previous goes back and does nothing
// on page 1. A video lesson also has a replay zone on the lower half of the
// panel's side tab; the upper half is where the calling screen lays its
// lesson close zone.
//
// Each lesson module holds its lessons as tables and opens one with `open`:
//
//     void coursFire() { coursGroup = lesson_viewer::open(lesson); }
//
// The panel is built on the stage, in front of everything, outside the calling
// screen's root group, so the scene change that leaves the screen takes it (and
// its clip) away. The calling screen closes a lesson by removing the panel;
// `removeNow` and `fadeAndRemove` do that the way the screens do, and
// `LessonBook` is the whole book-and-close-zone of a screen with one lesson.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/display.hpp"

namespace game::common::lesson_viewer {

enum class Kind { Video, Picture };

struct Page {
    std::string_view media;  // a clip under "video/" or a 900 x 486 picture
    std::string_view text;
};

// What a lesson places on its own: the page text, the page mark and the arrows.
struct Layout {
    float textLeft, textTop, textWidth, textHeight, textSize;
    float markLeft, markTop;
    float previousX, previousY, nextX, nextY;  // arrow centres
};

// The layouts the lessons use: the page text under the clip or the picture,
// the page mark between the two arrows.
inline constexpr Layout videoLayout{
    .textLeft = 1010, .textTop = 950, .textWidth = 880, .textHeight = 350, .textSize = 32,
    .markLeft = 1405, .markTop = 1200,
    .previousX = 1325, .previousY = 1234, .nextX = 1525, .nextY = 1234,
};
inline constexpr Layout pictureLayout{
    .textLeft = 1000, .textTop = 700, .textWidth = 900, .textHeight = 500, .textSize = 34,
    .markLeft = 1408, .markTop = 1190,
    .previousX = 1328, .previousY = 1224, .nextX = 1528, .nextY = 1224,
};
// The Cretaceous lessons: a text a little narrower, the arrows closer to the mark.
inline constexpr Layout cretacePictureLayout{
    .textLeft = 1000, .textTop = 700, .textWidth = 880, .textHeight = 500, .textSize = 34,
    .markLeft = 1408, .markTop = 1190,
    .previousX = 1342, .previousY = 1224, .nextX = 1518, .nextY = 1224,
};

struct Lesson {
    std::string_view event;  // the usage-analytics event logged at each opening
    Kind kind;
    std::span<const Page> pages;
    Layout layout;
    bool initAnalytics;  // the opener initialises the analytics service before it logs
};

// Fixed places of every panel, before the panel's shift by a third of the top offset.
inline constexpr float panelLeft = 942, panelTop = 142, panelWidth = 986, panelHeight = 1108;
inline constexpr float videoHeight = 780;
inline constexpr float pictureWidth = 900, pictureHeight = 486, pictureX = 1436, pictureY = 437;
inline constexpr float tabWidth = 87, tabHeight = 173, tabX = 900, tabY = 229;
inline constexpr float replayLeft = 875, replayTop = 235;
inline constexpr float closeLeft = 875, closeTop = 150;  // where the calling screen lays its close zone
inline constexpr float zoneSize = 60;
inline constexpr float markSize = 28;
inline constexpr float arrowSize = 177, arrowScale = 0.8f;

inline constexpr const char* panelPicture = "images/trias/btn_function.png";
inline constexpr const char* arrowPicture = "images/trias/btn_cours.png";

// Opens the lesson on page 1 (logging its event first) and returns the new panel.
engine::GroupPtr open(const Lesson& lesson);

// The panel's vertical shift: a third of the screen's top offset. The calling
// screen's close zone moves with it.
float shift();

// ---- What a calling screen does ----

// Removes the panel at once, without a fade.
void removeNow(const engine::GroupPtr& panel);
// The close zone's ending: the panel fades to alpha 0 (and to `endScale`) in
// 250 ms and is removed 251 ms after the call by a timer kept in
// timerStash["wipen"]. The removal acts on this panel, also when a lesson has
// been opened again in the meantime.
void fadeAndRemove(const engine::GroupPtr& panel, float endScale = 1);
// The close zone: a hidden 60 x 60 hit zone under the upper half of the side tab.
std::shared_ptr<engine::Rect> newCloseZone(const engine::GroupPtr& parent);

// The lesson books of a screen, over the lessons of one lesson module: a tap
// on a book plays "paper", closes another book's open lesson at once (that
// book back to scale 1, the panel removed without a fade), then opens its own
// lesson (book to alpha 1 and scale 1.2, close zone shown) or, when that was
// the open one, closes it at once (book back to 1, panel removed); a tap on
// the close zone plays "but_blip2", puts every book back to 1 and closes the
// lesson with the fade. One close zone serves every book. The books'
// pictures, captions and coming into view are the screen's own.
//
//   auto books = LessonBook::offer(earthquakeBook, root, coursTremblement, cours_trias::coursGroup);
//   books->addBook(volcanoBook, coursVolcan);
class LessonBook : public std::enable_shared_from_this<LessonBook> {
public:
    // `opener` builds the panel and leaves it in `coursGroup` (the module's field).
    static std::shared_ptr<LessonBook> offer(const engine::ObjPtr& book, const engine::GroupPtr& zoneParent,
                                             void (*opener)(), engine::GroupPtr& coursGroup,
                                             float fadeEndScale = 1);
    // Another book of the same lesson module; returns its index (the first book's is 0).
    size_t addBook(const engine::ObjPtr& book, void (*opener)());
    // What the screen does besides: once a lesson has opened (with its book's
    // index), and once no lesson is open any more (not when one lesson gives
    // way to another).
    std::function<void(size_t book)> onOpen;
    std::function<void()> onClose;

    bool isOpen() const { return open_.has_value(); }
    // The index of the book whose lesson is open.
    std::optional<size_t> openBook() const { return open_; }
    void tapBook(size_t book = 0);
    // The close zone's steps; a screen may run them itself (nothing when closed).
    void close();
    const std::shared_ptr<engine::Rect>& closeZone() const { return zone_; }

private:
    struct Book {
        std::weak_ptr<engine::DisplayObject> picture;
        void (*opener)() = nullptr;
    };
    LessonBook(engine::GroupPtr& coursGroup) : coursGroup_(coursGroup) {}
    void scale(size_t book, bool opened);
    std::vector<Book> books_;
    std::shared_ptr<engine::Rect> zone_;
    engine::GroupPtr& coursGroup_;
    float fadeEndScale_ = 1;
    std::optional<size_t> open_;
};

}  // namespace game::common::lesson_viewer
