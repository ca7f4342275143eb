// The display tree's drawing internals: the film pixels and triangles the
// renderer draws, the text measurer that sizes texts, the hooks that run when
// an object goes or joins a group, and the launch layers that outlive a scene. Only the engine
// includes this; screens see engine/display.hpp.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.hpp"

namespace engine {

// Pixels that change while they are shown (film frames in a video view).
struct DynamicTexture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4
    uint64_t version = 0;       // bumped on every new frame
};

// Triangles in the object's local space, for custom drawables (skeletons).
struct MeshVertex {
    float x, y, u, v;
    Color color;  // components 0..255
};
struct Mesh {
    std::string texture;  // a picture path resolved like images; empty = untextured
    BlendMode blend = BlendMode::Normal;
    std::vector<MeshVertex> vertices;
    std::vector<int> indices;
};

// Text measurement, supplied by the renderer (fonts) or an estimate when headless tests have none.
struct TextMetrics {
    float width = 0, height = 0;
};
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Size of a text in a font; boxWidth > 0 wraps the text inside that width.
    virtual TextMetrics measure(const std::string& text, const std::string& font, float size, float boxWidth) = 0;
};
void setTextMeasurer(std::shared_ptr<TextMeasurer> m);  // null: the estimate
TextMeasurer& textMeasurer();

// Runs for every object of a subtree that is removed; facilities (transitions,
// physics, textures) subscribe once per launch, and the launch's end clears them.
void addRemovalHook(std::function<void(DisplayObject&)> fn);
void clearRemovalHooks();
// Runs for an object put into a group (the renderer starts decoding a picture
// as soon as the screen being built puts it in); the launch's end clears them.
void addInsertionHook(std::function<void(DisplayObject&)> fn);
void clearInsertionHooks();

struct DisplayInternals {
    static void makeLaunchLayer(DisplayObject& o) { o.launchLayer_ = true; }
};
// Marks a stage child as a layer of the launch: scene changes leave it (see isLaunchLayer).
inline void makeLaunchLayer(DisplayObject& o) { DisplayInternals::makeLaunchLayer(o); }

}  // namespace engine
