/*
 * Turns a text script into checked lines and plays them against the game. The parser splits each
 * line into words, checks the command and its word count, and puts the lines of an included script
 * in place of the include line. A Runner then takes the lines in order on one TestDriver; an empty
 * string means a line held, and the first reason given ends the run. A script file is parsed to
 * its end before a driver is built for it. Results carry 0 when the lines held, 1 when one failed
 * and 2 when the file could not be read or parsed.
 */
#include "harness/script.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <sstream>

#include "engine/clock.hpp"
#include "engine/probe.hpp"
#include "engine/read_file.hpp"
#include "engine/runtime.hpp"
#include "harness/test_driver.hpp"

namespace harness {

using namespace engine;

namespace {

struct Spec {
    size_t minWords, maxWords;  // counting the command itself
};

// The counts are the first gate: Runner indexes the words of a command without testing the size
// again. The span of wait-until covers both of its forms, and parseInto narrows it for the
// rectangle form.
const std::map<std::string, Spec>& commands() {
    static const std::map<std::string, Spec> c = {
        {"wait", {2, 2}},       {"tap", {3, 3}},     {"touch", {4, 5}},      {"drag", {6, 6}},
        {"wait-scene", {2, 3}}, {"expect", {3, 6}},  {"set", {5, 5}},        {"restart", {1, 1}},
        {"screenshot", {2, 2}}, {"tap-on", {2, 2}},    {"include", {2, 2}},     {"wait-until", {4, 8}},
        {"tap-on-until", {3, 3}}, {"forget-sounds", {1, 1}},
    };
    return c;
}

// A word that reads as a number from its start ("4000", "-5", "1e9", "4s"):
// names never begin so.
bool startsWithNumber(const std::string& s) {
    // The first character alone decides, so "4s" takes the timed form of wait-until and is then
    // refused as a bad number, not looked up as an object's name.
    if (s.empty()) return false;
    char c = s[0];
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

// The whole word must be used up: "4s" stops at the s and fails, and "1e999" overflows to infinity
// and fails. An empty word leaves out untouched.
bool toNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// Text is put in quotes so that a failure message tells the string "5" from the number 5.
std::string describe(const Value& v) {
    if (std::holds_alternative<std::string>(v)) return "\"" + std::get<std::string>(v) + "\"";
    return valueToString(v);
}

// Compares a box value with the script's word: numbers as numbers.
bool sameValue(const std::optional<Value>& have, const std::string& want) {
    // Settled before the types are looked at, because a missing value has none.
    if (want == "absent") return !have.has_value();
    if (!have) return false;
    if (auto d = std::get_if<double>(&*have)) {
        double w;
        // The small tolerance lets a computed 0.1 + 0.2 match the word 0.3, though the two doubles
        // differ slightly. A word that is not a number never equals a stored one.
        return toNumber(want, w) && std::fabs(*d - w) < 1e-9;
    }
    if (auto b = std::get_if<bool>(&*have)) return (want == "true" && *b) || (want == "false" && !*b);
    // With double and bool ruled out, the value has to be a string here; std::get throws on a
    // further type, so a new one in Value needs its own case above.
    return std::get<std::string>(*have) == want;
}

// Quotes force text: 5 becomes a number and true a bool, while "5" and "true" stay strings.
Value parseValue(const std::string& word, bool quoted) {
    double d;
    if (!quoted) {
        if (word == "true") return true;
        if (word == "false") return false;
        if (toNumber(word, d)) return d;
    }
    return word;
}

// Keeps references to the driver and the options, so both must outlive it. The one thing it
// remembers between calls is playedSince_.
class Runner {
public:
    Runner(TestDriver& d, const ScriptOptions& how) : driver_(d), how_(how) {}

    // Returns an empty string when the line held, else the reason.
    std::string run(const ScriptLine& l) {
        auto& w = l.words;
        const std::string& cmd = w[0];
        if (cmd == "wait") {
            driver_.advance(num(w[1]));
        } else if (cmd == "tap") {
            driver_.tap(static_cast<float>(num(w[1])), static_cast<float>(num(w[2])));
        } else if (cmd == "tap-on") {
            auto found = tappable(w[1]);
            if (!found) return "nothing named \"" + w[1] + "\" is on screen to tap";
            Bounds b = found->contentBounds();
            driver_.tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
        } else if (cmd == "tap-on-until") {
            return tapOnUntil(w[1], num(w[2]));
        } else if (cmd == "forget-sounds") {
            // Emptying the log makes a later "expect played" count just the sounds started after
            // this line.
            probes().audioLog.clear();
        } else if (cmd == "wait-until" && startsWithNumber(w[1])) {
            // Must stand before the other wait-until branch, which reads words 2 to 5 as a
            // rectangle: "wait-until 4000 scene menu" has no such words.
            return waitUntil(l);
        } else if (cmd == "touch") {
            // The parser has let through just three phase words, so what is neither began nor
            // moved is ended.
            Phase p = w[1] == "began" ? Phase::Began : w[1] == "moved" ? Phase::Moved : Phase::Ended;
            int id = w.size() > 4 ? static_cast<int>(num(w[4])) : 1;
            driver_.touch(p, static_cast<float>(num(w[2])), static_cast<float>(num(w[3])), id);
        } else if (cmd == "drag") {
            driver_.drag(static_cast<float>(num(w[1])), static_cast<float>(num(w[2])), static_cast<float>(num(w[3])),
                         static_cast<float>(num(w[4])), num(w[5]));
        } else if (cmd == "wait-until") {
            // Frame by frame until an object of that name shows with its centre inside the rectangle.
            const float x1 = static_cast<float>(num(w[2])), y1 = static_cast<float>(num(w[3]));
            const float x2 = static_cast<float>(num(w[4])), y2 = static_cast<float>(num(w[5]));
            const double ms = w.size() > 6 ? num(w[6]) : 60000;
            auto inside = [&] {
                bool found = false;
                walk(stage(), [&](DisplayObject& o) {
                    // A namesake outside the rectangle does not end the search, so one of several
                    // objects with the name is enough.
                    if (found || o.name != w[1] || !o.isShownInTree()) return;
                    Bounds b = o.contentBounds();
                    if (b.empty) return;
                    const float cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
                    // Min and max accept opposite corners in either order: 200 50 100 90 covers x
                    // from 100 to 200 and y from 50 to 90.
                    found = cx >= std::min(x1, x2) && cx <= std::max(x1, x2) && cy >= std::min(y1, y2) &&
                            cy <= std::max(y1, y2);
                });
                return found;
            };
            const double until = driver_.rt().clock.now() + ms;
            // The object is looked for before the deadline is tested, so a limit of 0 still checks
            // the present frame.
            while (!inside()) {
                if (driver_.rt().clock.now() >= until)
                    return "nothing named \"" + w[1] + "\" came inside " + w[2] + " " + w[3] + " " + w[4] + " " +
                           w[5] + " within " + (w.size() > 6 ? w[6] : std::string("60000")) + " ms";
                driver_.frames(1);
            }
        } else if (cmd == "wait-scene") {
            double ms = w.size() > 2 ? num(w[2]) : 60000;
            if (!driver_.waitScene(w[1], ms))
                return "scene \"" + w[1] + "\" not shown within " + w[2 < w.size() ? 2 : 1] + " ms (showing \"" +
                       driver_.scene() + "\")";
        } else if (cmd == "set") {
            auto box = driver_.box(w[2]);
            // The quote flag of word 4 decides the type that is stored, as in parseValue.
            box->set(w[3], parseValue(w[4], quoted(l, 4)));
            box->save();
        } else if (cmd == "restart") {
            driver_.restart();
        } else if (cmd == "screenshot") {
            auto& pr = probes();
            if (!pr.screenshot) return "screenshot is not available in this build";
            std::string path = w[1];
            // A relative path goes under the screenshot folder, so "a.png" with "out" becomes
            // "out/a.png"; a path from the root is kept as it is.
            if (!how_.screenshotDir.empty() && !path.empty() && path[0] != '/') path = how_.screenshotDir + "/" + path;
            if (!pr.screenshot(path)) return "could not write the screenshot " + path;
        } else if (cmd == "expect") {
            return expect(l);
        }
        // An include line from the parser never gets here, as its script's own lines have taken
        // its place.
        return "";
    }

private:
    // The first object of that name on screen that takes touches.
    static std::shared_ptr<DisplayObject> tappable(const std::string& name) {
        // Holding a shared pointer keeps the object alive while the caller taps it and lets frames
        // go by.
        std::shared_ptr<DisplayObject> found;
        walk(stage(), [&](DisplayObject& o) {
            if (!found && o.name == name && o.hitTestable && onScreen(o)) found = o.shared_from_this();
        });
        return found;
    }

    // fmod keeps the sign of its input, so a negative remainder is lifted by a full turn: -90
    // gives 270 and 450 gives 90.
    static double turned(const DisplayObject& o) {
        double r = std::fmod(static_cast<double>(o.rotation), 360.0);
        return r < 0 ? r + 360 : r;
    }

    // Taps the object's middle until its rotation, modulo 360, is `degrees`:
    // four taps at most, each followed by frames until the object stands still.
    std::string tapOnUntil(const std::string& name, double degrees) {
        constexpr int maxTaps = 4;
        constexpr double settleMs = 2000;
        // The inner fmod may be negative; adding 360 and reducing again brings it to the range of
        // turned(): -90 becomes 270, and 450 becomes 90.
        const double want = std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0);
        auto at = [&](const DisplayObject& o) {
            double d = std::fabs(turned(o) - want);
            // Takes the shorter way round the circle: 359.8 against 0 differs by 359.8 one way and
            // 0.2 the other, so it matches.
            return std::min(d, 360 - d) < 0.5;
        };
        // The angle is checked before each tap, so an object already in place gets none, and a
        // last look follows the fourth tap. The object is looked up anew each round, in case a tap
        // has replaced it.
        for (int taps = 0;; ++taps) {
            auto found = tappable(name);
            if (!found) return "nothing named \"" + name + "\" is on screen to tap";
            if (at(*found)) return "";
            if (taps == maxTaps)
                return "\"" + name + "\" stands at " + std::to_string(turned(*found)) + " degrees after " +
                       std::to_string(maxTaps) + " taps";
            Bounds b = found->contentBounds();
            driver_.tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
            float last = found->rotation;
            // Two equal readings in a row count as standing still. The limit of 2000 ms keeps an
            // object that turns without end from holding up the script.
            for (double waited = 0; waited < settleMs; waited += Clock::frameMs) {
                driver_.frames(1);
                if (found->rotation == last) break;
                last = found->rotation;
            }
        }
    }

    // Drops the verdict of toNumber, so a word that must be refused when it is no number has to
    // pass the parser's needNumber first.
    static double num(const std::string& s) {
        double d = 0;
        toNumber(s, d);
        return d;
    }
    // A line without quote flags, or with too few, counts as unquoted instead of being read past
    // its end.
    static bool quoted(const ScriptLine& l, size_t word) { return word < l.quoted.size() && l.quoted[word]; }

    std::string expect(const ScriptLine& l) {
        // A copy, because a leading "not" is erased from it; after that the word positions are the
        // same with and without it.
        std::vector<std::string> w(l.words.begin() + 1, l.words.end());
        bool negate = false;
        if (!w.empty() && w[0] == "not") {
            negate = true;
            w.erase(w.begin());
        }
        if (w.empty()) return "expect what?";
        std::string what = w[0];
        bool held = false;
        std::string detail;
        if (what == "scene" && w.size() == 2) {
            held = driver_.scene() == w[1];
            detail = "the scene is \"" + driver_.scene() + "\"";
        } else if (what == "box" && w.size() == 4) {
            auto v = driver_.box(w[1])->get(w[2]);
            held = sameValue(v, w[3]);
            detail = w[1] + "." + w[2] + " is " + (v ? describe(*v) : "absent");
        } else if (what == "played" && (w.size() == 2 || w.size() == 3)) {
            auto& log = probes().audioLog;
            // Channel 0, or no channel, matches a play on any channel. The log entry must also be
            // no older than playedSince_, which lies at minus infinity outside waitUntil.
            int ch = w.size() == 3 ? static_cast<int>(num(w[2])) : 0;
            for (size_t i = 0; i < log.size(); ++i)
                if (log[i].op == "play" && log[i].file == w[1] && (ch == 0 || log[i].channel == ch) &&
                    log[i].time >= playedSince_)
                    held = true;
            detail = held ? "it was played" : "it was not played";
        } else if (what == "playing" && w.size() == 3) {
            auto& pr = probes();
            // Returned directly, past the negation below, so "expect not playing" fails as well
            // when the hook is not set.
            if (!pr.channelFile) return "expect playing is not available in this build";
            std::string f = pr.channelFile(static_cast<int>(num(w[1])));
            held = f == w[2];
            detail = "channel " + w[1] + " plays " + (f.empty() ? "nothing" : "\"" + f + "\"");
        } else if (what == "event" && w.size() == 2) {
            held = driver_.logged(w[1]);
            detail = held ? "it was logged" : "it was not logged";
        } else if (what == "shown" && w.size() == 2) {
            held = driver_.isShown(w[1]);
            detail = held ? "it is on screen" : "it is not on screen";
        } else if (what == "at" && w.size() == 4) {
            // The front-most object of that name on screen, at (x, y) of its parent's space.
            std::shared_ptr<DisplayObject> found;
            // Each match overwrites the one before, so the last object walked wins, whereas
            // tappable() keeps the first.
            walk(stage(), [&](DisplayObject& o) {
                if (o.name == w[1] && onScreen(o)) found = o.shared_from_this();
            });
            // A missing object leaves held false, so "expect not at" holds for it.
            if (!found) {
                detail = "nothing named \"" + w[1] + "\" is on screen";
            } else {
                // Compares the object's own x and y, not the middle of its bounds, and allows 1
                // unit on each axis: 120.6 matches 120, 121.5 does not.
                held = std::fabs(found->x - num(w[2])) <= 1 && std::fabs(found->y - num(w[3])) <= 1;
                std::ostringstream at;
                at << w[1] << " stands at (" << found->x << ", " << found->y << ")";
                detail = at.str();
            }
        } else {
            // A misspelt kind or a wrong word count fails with "not" too, since it never reaches
            // the negation.
            return "unknown expectation";
        }
        // Passes when exactly one of the two is true: a fact that held without "not", or one that
        // did not hold with it.
        if (held != negate) return "";
        return std::string(negate ? "expected not: " : "expected: ") + detail;
    }

    // Frames go by until the expectation after the time holds, for that time
    // at most: a sound counts as played only when it started during the wait.
    std::string waitUntil(const ScriptLine& l) {
        const double limit = num(l.words[1]);
        ScriptLine e = l;
        // Dropping the command leaves the time in front, which is then overwritten: "wait-until
        // 4000 not scene menu" becomes "expect not scene menu".
        e.words.assign(l.words.begin() + 1, l.words.end());
        e.words[0] = "expect";
        // The flags lose their first entry too, so each stays beside its word.
        if (!e.quoted.empty()) e.quoted.erase(e.quoted.begin());
        playedSince_ = runtime().clock.now();
        std::string why;
        // The expectation is tried before a frame passes, so a limit of 0 tries it once, and the
        // reason reported is that of the last try.
        for (double waited = 0;; waited += Clock::frameMs) {
            why = expect(e);
            if (why.empty() || waited >= limit) break;
            driver_.frames(1);
        }
        // Put back before either return; otherwise a later plain "expect played" would miss the
        // sounds from before this wait.
        playedSince_ = -std::numeric_limits<double>::infinity();
        if (why.empty()) return "";
        return "not within " + l.words[1] + " ms: " + why;
    }

    TestDriver& driver_;
    const ScriptOptions& how_;
    double playedSince_ = -std::numeric_limits<double>::infinity();
};

}  // namespace

// For example, tap-on "big door" # note gives the words tap-on and big door, with the flags false
// and true. On failure the outputs hold the words finished so far.
bool splitWords(const std::string& line, std::vector<std::string>& out, std::vector<bool>* quotedOut) {
    out.clear();
    if (quotedOut) quotedOut->clear();
    std::string cur;
    bool inWord = false, inQuote = false, wasQuoted = false;
    auto push = [&] {
        out.push_back(cur);
        if (quotedOut) quotedOut->push_back(wasQuoted);
        cur.clear();
        inWord = false;
        wasQuoted = false;
    };
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        // Inside quotes, spaces and # are plain text. There is no escape, so a word cannot hold a
        // quote mark.
        if (inQuote) {
            if (c == '"') inQuote = false;
            else cur += c;
            continue;
        }
        if (c == '"') {
            inQuote = true;
            // Marks a word even when nothing stands between the quotes; without it an empty quoted
            // word would be dropped and the count would be off.
            inWord = true;
            wasQuoted = true;
            continue;
        }
        // Ends the line even in the middle of an unquoted word: a#b gives a.
        if (c == '#') break;
        // Carriage returns count as blanks, so scripts with Windows line ends read the same.
        if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord) push();
            continue;
        }
        cur += c;
        inWord = true;
    }
    if (inQuote) return false;
    if (inWord) push();
    return true;
}

namespace {

// A script's text, read with checked calls and never past maxScriptSize; false
// with why not ("is missing", "is a folder", "cannot be read: ..."). An
// included script is a plain file: a pipe or a device named by a line would
// keep the run waiting.
bool readText(const std::string& file, std::string& text, std::string& why, bool plainFileOnly = false) {
    engine::FileText in = engine::readWholeFile(file, maxScriptSize, plainFileOnly);
    if (!in.ok()) {
        why = in.why;
        return false;
    }
    text = std::move(in.text);
    return true;
}

// The scripts being read, outermost first (by their full paths), to refuse a cycle.
using Chain = std::vector<std::filesystem::path>;

// Links and dot segments are resolved, so two spellings of one file compare equal in the chain.
// The error code forms are used to report failure without throwing.
std::filesystem::path fullPath(const std::filesystem::path& file) {
    std::error_code ec;
    auto full = std::filesystem::weakly_canonical(file, ec);
    return ec ? std::filesystem::absolute(file, ec) : full;
}

// Declared ahead because include() and parseInto() call each other.
bool parseInto(const std::string& text, const std::string& source, const std::filesystem::path& folder, Chain& chain,
               std::vector<ScriptLine>& lines, std::string& error);

// Reads the script named by an include line in its place.
bool include(const ScriptLine& l, const std::filesystem::path& folder, Chain& chain, std::vector<ScriptLine>& lines,
             std::string& error, const std::string& where) {
    namespace fs = std::filesystem;
    // Relative to the folder of the script that holds the line, not to the working directory.
    fs::path file = folder / l.words[1];
    fs::path full = fullPath(file);
    // Just the scripts still open are in the chain, so including one file twice in a row is
    // allowed, while A including B including A is refused.
    if (std::find(chain.begin(), chain.end(), full) != chain.end()) {
        error = where + "include cycle: " + l.words[1] + " is already being read";
        return false;
    }
    std::string text, why;
    if (!readText(file.string(), text, why, true)) {
        error = where + "cannot read the included script " + file.string() + ": it " + why;
        return false;
    }
    chain.push_back(full);
    // The name for messages follows the including script: b.txt named in parts/a.txt is reported
    // as parts/b.txt.
    bool ok = parseInto(text, l.source.empty() ? l.words[1] : (fs::path(l.source).parent_path() / l.words[1]).string(),
                        file.parent_path(), chain, lines, error);
    // Taken off on failure too, so the chain again matches the scripts still open.
    chain.pop_back();
    return ok;
}

bool parseInto(const std::string& text, const std::string& source, const std::filesystem::path& folder, Chain& chain,
               std::vector<ScriptLine>& lines, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int n = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines are counted as well, so the number matches the one an editor
        // shows.
        ++n;
        ScriptLine l;
        l.source = source;
        l.number = n;
        l.text = raw;
        const std::string where = "line " + std::to_string(n) + (source.empty() ? "" : " of " + source) + ": ";
        if (!splitWords(raw, l.words, &l.quoted)) {
            error = where + "unclosed quote: " + raw;
            return false;
        }
        if (l.words.empty()) continue;
        auto it = commands().find(l.words[0]);
        if (it == commands().end()) {
            error = where + "unknown command \"" + l.words[0] + "\"";
            return false;
        }
        if (l.words.size() < it->second.minWords || l.words.size() > it->second.maxWords) {
            error = where + "wrong number of words for \"" + l.words[0] + "\": " + raw;
            return false;
        }
        // A number word within what the runner can do with it: a time it can
        // wait, a point of the screen or near it, a touch id, a channel.
        enum class Kind { Time, Coordinate, TouchId, Channel };
        // A word that is not there passes, because the count check has already made sure of the
        // required ones; this is how optional times and ids get through. The ranges also keep
        // Runner's casts to int and float within what those types hold.
        auto needNumber = [&](size_t i, Kind k = Kind::Coordinate) {
            if (i >= l.words.size()) return true;
            double d;
            const char* what = nullptr;
            bool ok = toNumber(l.words[i], d);
            // Each case tests ok first, since an empty word leaves d unset. The bounds in the
            // messages are written out apart from the constants, so change both together.
            switch (k) {
                case Kind::Time: ok = ok && d >= 0 && d <= maxScriptWaitMs; what = "a time from 0 to 86400000 ms"; break;
                case Kind::Coordinate: ok = ok && std::fabs(d) <= maxScriptCoordinate; what = "a coordinate of at most 100000"; break;
                case Kind::TouchId: ok = ok && d >= 0 && d <= 1000 && std::floor(d) == d; what = "a touch id from 0 to 1000"; break;
                case Kind::Channel: ok = ok && d >= 0 && d <= 32 && std::floor(d) == d; what = "a channel from 0 to 32"; break;
            }
            if (!ok) {
                // Read again just to choose the message: "wait 4s" is not a number, while "wait
                // -5" is not a time in range.
                bool number = toNumber(l.words[i], d);
                error = where + "\"" + l.words[i] + "\" is not " + (number ? what : "a number") +
                        ": " + raw;
                return false;
            }
            return true;
        };
        const std::string& c = l.words[0];
        if (c == "wait" && !needNumber(1, Kind::Time)) return false;
        if (c == "tap" && !(needNumber(1) && needNumber(2))) return false;
        if (c == "touch") {
            const std::string& p = l.words[1];
            if (p != "began" && p != "moved" && p != "ended") {
                error = where + "a touch is began, moved or ended: " + raw;
                return false;
            }
            if (!(needNumber(2) && needNumber(3) && needNumber(4, Kind::TouchId))) return false;
        }
        if (c == "drag" &&
            !(needNumber(1) && needNumber(2) && needNumber(3) && needNumber(4) && needNumber(5, Kind::Time)))
            return false;
        if (c == "wait-scene" && !needNumber(2, Kind::Time)) return false;
        // Two forms: `wait-until NAME X1 Y1 X2 Y2 [MS]` (an object inside a
        // rectangle) and `wait-until MS EXPECTATION` (any expectation).
        const bool waitForExpectation = c == "wait-until" && startsWithNumber(l.words[1]);
        if (c == "wait-until" && !waitForExpectation) {
            // The table allows 4 to 8 words for both forms together; a name and four coordinates
            // need 6, and the optional time makes 7.
            if (l.words.size() < 6 || l.words.size() > 7) {
                error = where + "wrong number of words for \"wait-until\": " + raw;
                return false;
            }
            if (!(needNumber(2) && needNumber(3) && needNumber(4) && needNumber(5) && needNumber(6, Kind::Time)))
                return false;
        }
        if (waitForExpectation && !needNumber(1, Kind::Time)) return false;
        if (c == "expect" || waitForExpectation) {
            // Finds the expectation's kind, stepping over "not". In "wait-until 4000 not played
            // a.mp3 3" it is word 3, and the channel is two further on, word 5; for "playing" the
            // channel comes directly after the kind.
            size_t at = waitForExpectation ? 2 : 1;
            if (at < l.words.size() && l.words[at] == "not") ++at;
            if (at < l.words.size() && l.words[at] == "played" && !needNumber(at + 2, Kind::Channel)) return false;
            if (at < l.words.size() && l.words[at] == "playing" && !needNumber(at + 1, Kind::Channel)) return false;
        }
        if (c == "tap-on-until" && !needNumber(2)) return false;
        if (c == "set" && l.words[1] != "box") {
            error = where + "only \"set box BOX KEY VALUE\" exists: " + raw;
            return false;
        }
        if (c == "include") {
            if (!include(l, folder, chain, lines, error, where)) return false;
            // The include line itself is not kept, so it is neither run nor counted among the
            // lines held.
            continue;
        }
        lines.push_back(std::move(l));
    }
    return true;
}

}  // namespace

// The text has no path of its own, so the chain starts empty and the folder alone says where
// includes are looked for. Lines are appended to what the caller passes in.
bool parseScript(const std::string& text, std::vector<ScriptLine>& lines, std::string& error, const std::string& folder) {
    Chain chain;
    return parseInto(text, "", folder, chain, lines, error);
}

ScriptResult runScript(const std::vector<ScriptLine>& lines, const Options& opts, const std::function<void()>& boot,
                       const ScriptOptions& how) {
    TestDriver d(boot, opts);
    return runScriptOn(d, lines, how);
}

// Lets a caller bring a driver that is already running, whose state carries over from line to
// line. No lines at all counts as success.
ScriptResult runScriptOn(TestDriver& d, const std::vector<ScriptLine>& lines, const ScriptOptions& how) {
    Runner r(d, how);
    for (auto& l : lines) {
        std::string why = r.run(l);
        if (!why.empty())
            return {1, "line " + std::to_string(l.number) + (l.source.empty() ? "" : " of " + l.source) + ": " + l.text +
                           "\n  " + why};
    }
    return {0, std::to_string(lines.size()) + " lines held"};
}

// Success is the default result, whose exit code the caller compares with 0.
ScriptResult readScriptFile(const std::string& file, std::vector<ScriptLine>& lines) {
    namespace fs = std::filesystem;
    // A pipe is fine (a script made on the fly); no more than the limit is read.
    std::string text, why;
    if (!readText(file, text, why)) return {2, "the script " + file + " " + why};
    // The script's own path opens the chain, so a script that includes itself is refused at that
    // line.
    Chain chain{fullPath(file)};
    std::string error;
    if (!parseInto(text, "", fs::path(file).parent_path(), chain, lines, error)) return {2, file + ": " + error};
    return {};
}

ScriptResult runScriptFile(const std::string& file, const Options& opts, const std::function<void()>& boot,
                           const ScriptOptions& how) {
    std::vector<ScriptLine> lines;
    // Returning here keeps the game from being booted for a script that cannot be read or parsed.
    if (auto r = readScriptFile(file, lines); r.exitCode != 0) return r;
    return runScript(lines, opts, boot, how);
}

}  // namespace harness
