// The dive's moving sea: bubbles on the sea background, light beams, the
// sea-floor ridges rushing at the windscreen, clouds and ammonites, the
// radar's pulse rings and the parade of the three marine reptiles, each
// recorded in the library at its first tap.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/display.hpp"
#include "engine/skeleton.hpp"
#include "game/common/discovery.hpp"

namespace game::trias::ssmarin_scenery {

using Bubbles = std::array<std::shared_ptr<engine::Image>, 4>;
using Ridges = std::array<std::shared_ptr<engine::Image>, 5>;

// The four bubbles, hidden, on the sea background; their paths start later.
Bubbles buildBubbles(const engine::GroupPtr& root);
void startBubbles(const Bubbles& b);

// The four light beams, hanging from their top centres, at rest.
void buildBeams(const engine::GroupPtr& parent);
void startBeams();

// The five ridges, front to back as the player sees them.
Ridges buildRidges(const engine::GroupPtr& parent);
// Each ridge rushes at the windscreen and starts again, until `stopped`
// says so at the end of a move (the won dive).
void startRidges(const Ridges& r, std::function<bool()> stopped);

// The cloud and ammonite emitters, in `parent`.
void buildParticles(const engine::GroupPtr& parent);

// The radar's two pulse rings around (x, y).
void startRadarRings(const engine::GroupPtr& parent, float x, float y);

// The reptile parade in the sea layer `sea` (content coordinates); a tap on a
// reptile records it with its find's row. Each skeleton is advanced from its
// own frame slot.
struct Reptile {
    const common::discovery::Dinosaur* find;  // its row among the Triassic finds
    const char* skeleton;
    float offsetX, offsetY;  // the skeleton inside its group
    float startX, startYLo, startYHi, startScale;
    double crossingMs;
    float endX, endYLo, endYHi, endScale, endRotation;
    bool mirrored;
    const char* alphaTransition;  // stash names
    const char* moveTransition;
    const char* waitTimer;
};
extern const std::array<Reptile, 3> reptiles;  // Nothosaurus, Mixosaurus, Plesiosaurus

struct Parade {
    std::array<engine::GroupPtr, 3> groups;
    std::array<std::shared_ptr<engine::Skeleton>, 3> skeletons;
};
std::shared_ptr<Parade> buildParade(const engine::GroupPtr& sea);
void startParade(const std::shared_ptr<Parade>& p);
void armParade(const std::shared_ptr<Parade>& p, std::function<void(const Reptile&)> tapped);

}  // namespace game::trias::ssmarin_scenery
