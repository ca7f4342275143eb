// Image sheets and sprites: frame animation from one picture cut into frames
// (a grid or a table of rectangles) or from a list of separate pictures.
//
//   auto sheet = ImageSheet::grid("sprite/pterod.png", 241, 244, 10, 1024, 1024);
//   auto bird = sprite::newSprite(layer, sheet, {{.name = "fly", .start = 1, .count = 9, .time = 500}});
//   bird->play();
//
// A sprite is an Image whose source rectangle (u0, v0, u1, v1) is its current
// frame, so the renderer draws it like any picture. The sheet's pixel size comes
// from its options, not from the file, so a missing picture changes nothing.
// Sprites made with sprite::newSprite advance on the game clock in
// FrameStep::Animate; others (particles) are advanced by their owner.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.hpp"

namespace engine {

struct SheetFrame {
    float x = 0, y = 0, width = 0, height = 0;  // pixels in the sheet
    std::string path{};                         // a picture of its own (frame lists); empty: the sheet's
};

class ImageSheet {
public:
    // Frames of one size laid out row after row from the top-left corner.
    static std::shared_ptr<ImageSheet> grid(const std::string& path, float frameWidth, float frameHeight,
                                            int frameCount, float sheetWidth, float sheetHeight);
    // Frames at given rectangles (the sheet's packing table).
    static std::shared_ptr<ImageSheet> frames(const std::string& path, std::vector<SheetFrame> frames,
                                              float sheetWidth, float sheetHeight);
    // One picture per frame, all of one size (a frame list).
    static std::shared_ptr<ImageSheet> files(const std::vector<std::string>& paths, float width, float height);

    std::string path;
    float sheetWidth = 0, sheetHeight = 0;
    std::vector<SheetFrame> frameList;
    int frameCount() const { return static_cast<int>(frameList.size()); }
};
using SheetPtr = std::shared_ptr<ImageSheet>;

struct SpriteSequence {
    std::string name{};
    // The sheet's frames (numbered from 1) the sequence plays: `frames` when
    // given, otherwise `count` frames from `start` (count 0: to the sheet's end).
    int start = 1, count = 0;
    std::vector<int> frames{};
    double time = 0;    // ms for the whole sequence; 0: 100 ms a frame
    int loopCount = 0;  // 0: loops for ever; n: plays n times and holds its last frame
};

class Sprite;
struct SpriteEvent {
    enum Phase { Loop, Ended } phase;  // a loop came round / the last loop ended
    std::string sequence;
    Sprite* sprite;
};

class Sprite : public Image {
public:
    Sprite(SheetPtr sheet, std::vector<SpriteSequence> sequences);

    // Switches to a named sequence on its first frame; an unknown name gets one
    // console line and changes nothing. Playing or paused as before.
    void setSequence(const std::string& name);
    void play();   // from the current frame; a finished sequence starts again
    void pause();  // holds the current frame
    // Shows frame n (from 1) of the current sequence; playing or paused as before.
    void setFrame(int n);
    bool isPlaying() const { return playing_; }
    int frame() const { return index_ + 1; }  // within the sequence
    int sheetFrame() const;                   // within the sheet
    const std::string& sequence() const;

    // Moves the animation on by ms of game time (the clock does this for sprites
    // from newSprite).
    void advance(double ms);
    std::function<void(const SpriteEvent&)> onEvent;

    const SheetPtr& sheet() const { return sheet_; }

private:
    struct Seq {
        std::string name;
        std::vector<int> frames;  // 0-based sheet frames
        double frameMs;
        int loopCount;
    };
    void show();
    SheetPtr sheet_;
    std::vector<Seq> seqs_;
    size_t seq_ = 0;
    int index_ = 0;
    int loops_ = 0;
    double carry_ = 0;
    bool playing_ = false;
    bool done_ = false;
};
using SpritePtr = std::shared_ptr<Sprite>;

namespace sprite {
// A sprite in `parent` (the stage when null) at (x, y), on its first sequence's
// first frame, paused, advanced by the game clock once it plays.
SpritePtr newSprite(const GroupPtr& parent, const SheetPtr& sheet, std::vector<SpriteSequence> sequences,
                    float x = 0, float y = 0);
size_t clockedCount();
}  // namespace sprite

}  // namespace engine
