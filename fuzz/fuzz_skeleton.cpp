// The skeleton reader on any bytes (see fuzz/checks.hpp).
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/checks.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto broken = fuzzcheck::skeletonText({reinterpret_cast<const char*>(data), size});
    if (!broken.empty()) {
        std::fprintf(stderr, "skeleton reader: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
