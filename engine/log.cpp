/*
 * Prints each line to stderr unless quiet, and keeps the first 10000 since the last clear in one
 * process-wide list that callers read by reference.
 */
#include "engine/log.hpp"

#include <cstdio>

namespace engine {

namespace {
std::vector<std::string>& lines() {
    static std::vector<std::string> l;
    return l;
}
bool quiet = false;
}  // namespace

void logLine(const std::string& line) {
    if (lines().size() < 10000) lines().push_back(line);
    if (!quiet) std::fprintf(stderr, "%s\n", line.c_str());
}
const std::vector<std::string>& loggedLines() { return lines(); }
void clearLoggedLines() { lines().clear(); }
void setLogQuiet(bool q) { quiet = q; }

}  // namespace engine
