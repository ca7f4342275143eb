// The play-script parser on any bytes (see fuzz/checks.hpp).
#include <cstdint>

#include "fuzz/checks.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzcheck::mustHold("script parser", fuzzcheck::scriptText({reinterpret_cast<const char*>(data), size}));
}
