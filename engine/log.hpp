// Development traces and the one-line messages about bad files: the console only.
#pragma once

#include <string>
#include <vector>

namespace engine {

void logLine(const std::string& line);
// Lines logged since the launch (tests read them).
const std::vector<std::string>& loggedLines();
void clearLoggedLines();
void setLogQuiet(bool quiet);  // keep lines in memory only

}  // namespace engine
