#include "game/config.hpp"

#include "engine/physics_joint.hpp"
#include "engine/runtime.hpp"

namespace game::config {

engine::DisplayConfig forDevice(const std::string& model, int pixelHeight) {
    using engine::ScaleMode;
    if (model.rfind("iPad", 0) == 0) return {ScaleMode::ZoomStretch, 0.5};
    if (pixelHeight > 1024) return {ScaleMode::ZoomEven, std::nullopt};
    return {ScaleMode::ZoomEven, 0.4};
}

void apply() {
    auto& d = engine::runtime().device;
    d.setConfig(forDevice(d.model, d.pixelHeight));
    // A finger drags any body briskly, with whatever a handle carries pinned to it.
    engine::physics::setTouchForceFloor(engine::physics::touchForcePerKilogram * heaviestDraggedKg);
}

}  // namespace game::config
