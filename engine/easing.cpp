/*
 * Turns a time fraction into a progress fraction along a chosen curve. ease clamps the time,
 * answers the end itself and picks the curve; the helpers hold the accelerating shapes, which out
 * reverses and inOut joins half and half. Bounce is the exception, as its formula is the slowing
 * one and inBounce mirrors it. Nothing is stored between calls.
 */
#include "engine/easing.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr double pi = 3.14159265358979323846;

// Four arcs of one parabola, each shifted to its own centre and lifted. They meet at 1 because n
// is d squared: the second is 0.75 at its middle and 0.75 + 0.25 at both edges.
double outBounce(double t) {
    const double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5 / d; return n * t * t + 0.75; }
    if (t < 2.5 / d) { t -= 2.25 / d; return n * t * t + 0.9375; }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// With inQuad, 0.25 gives 0.125 and 0.75 gives 0.875; the halves meet at 0.5 because each curve
// reaches 1.
double inOut(double t, double (*in)(double)) {
    return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}
double inQuad(double t) { return t * t; }
double inCubic(double t) { return t * t * t; }
double inQuart(double t) { return t * t * t * t; }
double inQuint(double t) { return t * t * t * t * t; }
double inSine(double t) { return 1 - std::cos(t * pi / 2); }
// The power alone would start at 2^-10, about 0.001, not 0.
double inExpo(double t) { return t <= 0 ? 0 : std::pow(2, 10 * (t - 1)); }
double inCirc(double t) { return 1 - std::sqrt(std::max(0.0, 1 - t * t)); }
// Dips below 0 until t is about 0.63, lowest near -0.1.
double inBack(double t) { const double s = 1.70158; return t * t * ((s + 1) * t - s); }
double inElastic(double t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    return -std::pow(2, 10 * (t - 1)) * std::sin((t - 1.075) * (2 * pi) / 0.3);
}
double inBounce(double t) { return 1 - outBounce(1 - t); }
double out(double t, double (*in)(double)) { return 1 - in(1 - t); }
}  // namespace

double ease(Easing e, double t) {
    t = std::clamp(t, 0.0, 1.0);
    // The end is exactly 1, whatever rounding a curve brings.
    if (t >= 1) return 1;
    switch (e) {
        case Easing::Linear: return t;
        case Easing::InQuad: return inQuad(t);
        case Easing::OutQuad: return out(t, inQuad);
        case Easing::InOutQuad: return inOut(t, inQuad);
        case Easing::InCubic: return inCubic(t);
        case Easing::OutCubic: return out(t, inCubic);
        case Easing::InOutCubic: return inOut(t, inCubic);
        case Easing::InQuart: return inQuart(t);
        case Easing::OutQuart: return out(t, inQuart);
        case Easing::InOutQuart: return inOut(t, inQuart);
        case Easing::InQuint: return inQuint(t);
        case Easing::OutQuint: return out(t, inQuint);
        case Easing::InOutQuint: return inOut(t, inQuint);
        case Easing::InSine: return inSine(t);
        case Easing::OutSine: return out(t, inSine);
        case Easing::InOutSine: return inOut(t, inSine);
        case Easing::InExpo: return inExpo(t);
        case Easing::OutExpo: return out(t, inExpo);
        case Easing::InOutExpo: return t <= 0 ? 0 : inOut(t, inExpo);
        case Easing::InCirc: return inCirc(t);
        case Easing::OutCirc: return out(t, inCirc);
        case Easing::InOutCirc: return inOut(t, inCirc);
        case Easing::InBack: return inBack(t);
        case Easing::OutBack: return out(t, inBack);
        case Easing::InOutBack: return inOut(t, inBack);
        case Easing::InElastic: return inElastic(t);
        case Easing::OutElastic: return out(t, inElastic);
        case Easing::InOutElastic: return inOut(t, inElastic);
        case Easing::InBounce: return inBounce(t);
        case Easing::OutBounce: return outBounce(t);
        case Easing::InOutBounce: return inOut(t, inBounce);
    }
    return t;
}

}  // namespace engine
