// An era's base camp: the two children in the era's weather, a greeting, the
// era info book, the first map briefing until an era map has been opened, the
// camp robot and one zone that opens the era map. Each era gives its table.
#pragma once

#include <array>
#include <span>

#include "engine/display.hpp"
#include "game/common/rows.hpp"
#include "game/common/weather.hpp"

namespace game::common::base_camp {

using kit::Picture;
using kit::Zone;

// The camp's layers, back to front, in the order the era draws them.
enum class Layer { Background, Weather, Book, Kids, Front, MapZone };

struct InfoBook {
    const char* caption;  // the era's name beside the book
    const char* text;     // the era text of the panel
    float panelHeight;
    float closeX;
    const char* event;  // analytics event of each opening
    bool wobblesEveryVisit;  // otherwise only on the first arrival
};

struct Camp {
    const char* path;      // the resume point
    const char* shipPos;   // where the time machine stands on the era map
    const char* landKey;   // 0 until the camp was shown once
    const char* map;       // the era map
    const char* music;     // sound-service fields
    const char* ambience;  // played on every entry
    Picture background;
    float kidsX, kidsY;
    std::span<const Picture> front;  // in front of the children
    Zone mapZone;
    InfoBook book;
    std::array<Layer, 6> order;
    weather::Weather weather;          // started in the weather layer
    std::span<const Picture> sky = {};  // in the weather layer, behind the particles (clouds)
    // Starts any motion of the sky and front pictures (drifting clouds, a ripple), or none.
    void (*motion)(const engine::GroupPtr& weather, const engine::GroupPtr& front) = nullptr;
};

// The scene constructor of a camp.
engine::GroupPtr build(const Camp& c);

// The children's skeleton and its animations.
inline constexpr const char* kidsSkeleton = "kid_arrive";
inline constexpr const char* idle = "animation";
inline constexpr const char* dialogueIntro = "dialogue_intro";
inline constexpr const char* dialogueSam = "dialogue_sam";
inline constexpr const char* dialogueLili = "dialogue_lili";

}  // namespace game::common::base_camp
