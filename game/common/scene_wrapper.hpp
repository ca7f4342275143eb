// A scene wrapper: a scene whose screen a builder of another module draws on
// the stage; the wrapper's own root group stays empty. What the builder draws
// leaves with the scene.
#pragma once

#include <memory>

#include "engine/display.hpp"

namespace game::common {

inline engine::GroupPtr wrapScreen(void (*builder)()) {
    auto root = std::make_shared<engine::Group>();
    builder();
    return root;
}

}  // namespace game::common
