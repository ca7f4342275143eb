// Films: a full-screen film without controls that reports its end, and a
// video view (a display object) for clips inside a screen.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/display.hpp"

namespace engine {
namespace film {

// Plays a film full screen, in front of everything, without controls. Its
// sound plays at the master volume outside the 32 channels. `onEnd` runs on
// the event loop when it ends. A missing or broken film shows a title card
// (its file name on black) for titleCardMs() and then ends as usual.
void play(const std::string& path, std::function<void()> onEnd);
struct FilmOptions {
    bool soundIgnoresMaster = false;  // the film's sound plays even with the master volume at 0
};
void play(const std::string& path, std::function<void()> onEnd, FilmOptions opts);
bool isPlaying();
void stop();  // ends the film at once, without calling onEnd
double titleCardMs();
void setTitleCardMs(double ms);

class VideoView;
// A clip inside a screen, centred on (x, y), of the given size.
std::shared_ptr<VideoView> newVideoView(const GroupPtr& parent, float x, float y, float w, float h);

class VideoView : public Image {
public:
    VideoView(float w, float h);
    ~VideoView() override;
    void load(const std::string& path);
    void play();
    void pause();
    void seekToStart();
    bool isPlaying() const;
    double positionMs() const;  // where the clip is, on the game's clock
    struct State;
    std::shared_ptr<State> state;

protected:
    void onRemoved() override;
};

}  // namespace film
}  // namespace engine
