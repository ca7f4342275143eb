// The box reader on any bytes (see fuzz/checks.hpp).
#include <cstdint>

#include "fuzz/checks.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzcheck::mustHold("box reader", fuzzcheck::boxText({reinterpret_cast<const char*>(data), size}));
}
