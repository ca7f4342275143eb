/*
 * Fetches the Probes held as a facility of the runtime.
 */
#include "engine/probe.hpp"

#include "engine/runtime.hpp"

namespace engine {
Probes& probes() { return runtime().facility<Probes>(); }
}  // namespace engine
