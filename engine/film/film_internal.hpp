#pragma once

namespace engine {
class Runtime;
namespace film {
// Sets up films for a launch: the frame step that shows frames and reports ends.
void install(Runtime& rt);
}  // namespace film
}  // namespace engine
