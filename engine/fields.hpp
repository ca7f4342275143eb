// The six display fields that transitions and tweens move, by name.
#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/display.hpp"

namespace engine {

enum class Field { X, Y, XScale, YScale, Rotation, Alpha };

inline float& fieldRef(DisplayObject& o, Field f) {
    switch (f) {
        case Field::X: return o.x;
        case Field::Y: return o.y;
        case Field::XScale: return o.xScale;
        case Field::YScale: return o.yScale;
        case Field::Rotation: return o.rotation;
        default: return o.alpha;
    }
}

// Writes a field; alpha stays within 0..1.
inline void setField(DisplayObject& o, Field f, float v) {
    fieldRef(o, f) = f == Field::Alpha ? std::clamp(v, 0.0f, 1.0f) : v;
}

// A field to move and the value given for it.
struct FieldGoal {
    Field field;
    float value;
};

// The fields that were given a value, in a fixed order.
inline std::vector<FieldGoal> givenFields(const std::optional<float>& x, const std::optional<float>& y,
                                          const std::optional<float>& xScale, const std::optional<float>& yScale,
                                          const std::optional<float>& rotation, const std::optional<float>& alpha) {
    std::vector<FieldGoal> out;
    auto add = [&](const std::optional<float>& v, Field f) {
        if (v) out.push_back({f, *v});
    };
    add(x, Field::X);
    add(y, Field::Y);
    add(xScale, Field::XScale);
    add(yScale, Field::YScale);
    add(rotation, Field::Rotation);
    add(alpha, Field::Alpha);
    return out;
}

}  // namespace engine
