// Play scripts: one command a line, run headless against a launch.
//
//   include shared/resume_on_the_triassic_map.play   # a set-up several scripts share
//   tap 1680 580
//   wait-scene trias.p_volcan 8000
//
// `include FILE` plays another script's lines in its place: FILE is read
// relative to the including script's folder, includes may nest, and a script
// that would include itself (directly or through others) is refused like an
// unreadable one (exit 2).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/runtime.hpp"

namespace harness {

class TestDriver;

struct ScriptLine {
    std::string source;  // the included file the line comes from; empty for the script's own lines
    int number = 0;
    std::string text;
    std::vector<std::string> words;
    std::vector<bool> quoted;  // per word: written in double quotes
};

// How a script runs: where `screenshot FILE` writes a relative FILE (the
// working folder when empty).
struct ScriptOptions {
    std::string screenshotDir;
};

struct ScriptResult {
    int exitCode = 0;  // 0 all held, 1 an expectation failed, 2 unreadable or unparsable
    std::string message;
};

// Splits a line into words; double quotes keep spaces. False on an unclosed quote.
bool splitWords(const std::string& line, std::vector<std::string>& out, std::vector<bool>* quoted = nullptr);
// Parses a whole script, its includes read relative to `folder`; on an error
// fills `error` with "line N: ..." and returns false. Numbers must be within
// what the runner can do: times up to maxScriptWaitMs, coordinates up to
// maxScriptCoordinate, touch ids up to 1000, channels up to 32.
bool parseScript(const std::string& text, std::vector<ScriptLine>& lines, std::string& error,
                 const std::string& folder = ".");
// Runs a script file; `boot` starts the game in each launch.
ScriptResult runScriptFile(const std::string& file, const engine::Options& opts, const std::function<void()>& boot,
                           const ScriptOptions& how = {});
ScriptResult runScript(const std::vector<ScriptLine>& lines, const engine::Options& opts, const std::function<void()>& boot,
                       const ScriptOptions& how = {});
// The largest script read: the longest play-through is a few hundred lines.
constexpr size_t maxScriptSize = 16 * 1024 * 1024;
// The longest wait a line may ask for (a day of game time), and the farthest
// a touch may land from the content space.
constexpr double maxScriptWaitMs = 86400000, maxScriptCoordinate = 100000;
// Reads and parses a script file (exit code 2 and the reason when it cannot:
// missing, a folder, larger than maxScriptSize, a read that fails).
ScriptResult readScriptFile(const std::string& file, std::vector<ScriptLine>& lines);
// Runs a script on a launch already going: it goes on from where the script leaves it.
ScriptResult runScriptOn(TestDriver& driver, const std::vector<ScriptLine>& lines, const ScriptOptions& how = {});

}  // namespace harness
