#include "engine/window.hpp"

#include "engine/log.hpp"

namespace engine {

int runWindow(Runtime&) {
    logLine("window: this build has no window driver yet; use --headless");
    return 1;
}

}  // namespace engine
