// What the game knows of the device: model, pixels, content metrics, random numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>

namespace engine {

enum class ScaleMode { ZoomEven, ZoomStretch };

// How the 2048 x 1536 content space is fitted to the screen, chosen by the game.
struct DisplayConfig {
    ScaleMode scaleMode = ScaleMode::ZoomEven;
    // The "@2" picture variant is used from this display scale on; none: never.
    std::optional<double> at2FromScale;
};

class Device {
public:
    std::string model = "Desktop";
    std::string platform = "Linux";
    // Pixel size in the portrait convention (width is the short side).
    int pixelWidth = 1536;
    int pixelHeight = 2048;

    DisplayConfig config;
    void setConfig(const DisplayConfig& c) { config = c; }

    // The landscape screen in pixels.
    int screenWidth() const { return pixelHeight; }
    int screenHeight() const { return pixelWidth; }
    // Device pixels per content unit, per axis.
    double scaleX() const;
    double scaleY() const;
    double displayScale() const;  // one number for the picture-variant thresholds
    // Content y of the screen's visible top edge, and the visible content height.
    double screenOriginY() const;
    double viewableContentHeight() const;
    double screenOriginX() const;
    double viewableContentWidth() const;
    bool useAt2() const;

    // Random numbers: seedable, whole numbers with both bounds included.
    void seed(uint64_t s) { rng_.seed(s); }
    int random(int lo, int hi);
    int random(int n) { return random(1, n); }  // 1..n
    double random();                            // [0, 1)
    std::mt19937_64& rng() { return rng_; }

private:
    std::mt19937_64 rng_{1};
};

Device& device();

}  // namespace engine
