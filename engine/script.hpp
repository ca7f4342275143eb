// Play scripts: one command a line, run headless against a launch.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/runtime.hpp"

namespace engine {

class TestDriver;

struct ScriptLine {
    int number = 0;
    std::string text;
    std::vector<std::string> words;
    std::vector<bool> quoted;  // per word: written in double quotes
};

struct ScriptResult {
    int exitCode = 0;  // 0 all held, 1 an expectation failed, 2 unreadable or unparsable
    std::string message;
};

// Splits a line into words; double quotes keep spaces. False on an unclosed quote.
bool splitWords(const std::string& line, std::vector<std::string>& out, std::vector<bool>* quoted = nullptr);
// Parses a whole script; on an error fills `error` with "line N: ..." and
// returns false. Numbers must be within what the runner can do: times up to
// maxScriptWaitMs, coordinates up to maxScriptCoordinate, touch ids up to
// 1000, channels up to 32.
bool parseScript(const std::string& text, std::vector<ScriptLine>& lines, std::string& error);
// Runs a script file; `boot` starts the game in each launch.
ScriptResult runScriptFile(const std::string& file, const Options& opts, const std::function<void()>& boot);
ScriptResult runScript(const std::vector<ScriptLine>& lines, const Options& opts, const std::function<void()>& boot);
// The largest script read: the longest play-through is a few hundred lines.
constexpr size_t maxScriptSize = 16 * 1024 * 1024;
// The longest wait a line may ask for (a day of game time), and the farthest
// a touch may land from the content space.
constexpr double maxScriptWaitMs = 86400000, maxScriptCoordinate = 100000;
// Reads and parses a script file (exit code 2 and the reason when it cannot:
// missing, a folder, larger than maxScriptSize, a read that fails).
ScriptResult readScriptFile(const std::string& file, std::vector<ScriptLine>& lines);
// Runs a script on a launch already going: it goes on from where the script leaves it.
ScriptResult runScriptOn(TestDriver& driver, const std::vector<ScriptLine>& lines);

}  // namespace engine
