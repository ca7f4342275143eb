/*
 * Ids come from one atomic counter that starts at 1.
 */
#include "engine/handle.hpp"

#include <atomic>

namespace engine {

uint64_t newHandleId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

}  // namespace engine
