// Saved boxes: small key-value stores kept as one JSON file each in the save folder.
//
//   auto inv = Box::open("inv");
//   inv->set("ammonite", 1); inv->save();
//
// A box file that cannot be read is kept aside with one console line and the
// box starts empty; names cannot leave the save folder.
//
// Threads: the game runs on one thread, the event loop, and so do the boxes;
// the one exception is the save writer. `Box::save()` only hands a copy of the
// box's contents to it through a queue; the writer thread formats the text,
// writes a temporary file, flushes it, renames it over the old one and flushes
// the folder, and never calls game code nor touches a box. What it did comes
// back through the same queue and is written to the console on the event loop.
//
// The newest contents of each box win: a box saved again before the writer got
// to it is written once, with its newest contents, in its place in the queue.
// A write that fails (a full disk, a folder that went read-only) keeps the old
// file; the box is written again at the next save of any box, at suspend and at
// exit, until it goes through. The launch's end, a suspend and a restart wait
// for the queue to empty (`flush`), so a kill can only lose the saves of the
// last few milliseconds, never a whole box, and never leaves a torn one.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using Value = std::variant<double, std::string, bool>;
using BoxValues = std::map<std::string, Value>;

class Box {
public:
    // The same box in memory for every opening of a name in a launch.
    static std::shared_ptr<Box> open(const std::string& name);

    const std::string& name() const { return name_; }
    std::optional<Value> get(const std::string& key) const;
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    std::optional<double> getNumber(const std::string& key) const;
    std::optional<std::string> getString(const std::string& key) const;
    std::optional<bool> getBool(const std::string& key) const;
    // Number, or `def` when absent or not a number.
    double num(const std::string& key, double def = 0) const { return getNumber(key).value_or(def); }
    std::string str(const std::string& key, const std::string& def = "") const { return getString(key).value_or(def); }

    void set(const std::string& key, Value v) { values_[key] = std::move(v); }
    void set(const std::string& key, int v) { values_[key] = static_cast<double>(v); }
    void set(const std::string& key, double v) { values_[key] = v; }
    void set(const std::string& key, bool v) { values_[key] = v; }
    void set(const std::string& key, const std::string& v) { values_[key] = v; }
    void set(const std::string& key, const char* v) { values_[key] = std::string(v); }
    // Hands the box's contents to the save writer, which writes them atomically
    // (a temporary file, flushed, then renamed over the old one). True once they
    // are handed over: the writer keeps them until they are on the disk.
    // False for a box that is never saved (no launch, or not a box name).
    // `Storage::flush()` says whether everything handed over is written.
    bool save();
    const BoxValues& values() const { return values_; }

    explicit Box(std::string name) : name_(std::move(name)) {}

private:
    friend class Storage;
    std::string name_;
    BoxValues values_;
};

class Storage {
public:
    explicit Storage(std::string dir);
    // Flushes, then stops the writer.
    ~Storage();
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    std::shared_ptr<Box> open(const std::string& name);
    const std::string& dir() const { return dir_; }
    std::string pathOf(const std::string& name) const;
    // Reads a box file; on a bad file logs one line, keeps the file aside and returns an empty box.
    static std::shared_ptr<Box> readFile(const std::string& name, const std::string& path);

    // The save writer (on the event loop). `queue` hands over a box's contents
    // (and again every box whose last write failed).
    void queue(const std::string& name, BoxValues values);
    // Waits until everything handed over is written, trying once more every box
    // whose write failed. True when no box is left unsaved.
    bool flush();
    // Boxes whose newest contents are not on the disk because their write failed.
    std::vector<std::string> unsaved() const;
    // The contents of the last write of a box that went through completely.
    std::optional<BoxValues> lastWritten(const std::string& name) const;
    // Writes to the console what the writer did since the last call (a save
    // that failed, a box saved at last). The runtime calls it every frame.
    void deliver();
    // For tests: runs on the writer thread before each write with the box's
    // name and text; a non-zero errno makes the write fail as the disk would.
    using WriteHook = std::function<int(const std::string& name, const std::string& text)>;
    void setWriteHook(WriteHook hook);

    // The text of a box file, and back. `parse` never throws: a text that is not a
    // JSON object of at most maxFileSize bytes gives ok = false and the reason.
    struct Parsed {
        bool ok = false;
        std::string why;          // when not ok
        bool oddValues = false;   // arrays, objects, null or non-finite numbers were skipped
        BoxValues values;
    };
    static Parsed parse(std::string_view text);
    static std::string format(const BoxValues& values);
    static constexpr size_t maxFileSize = 4 * 1024 * 1024;  // a box is a few hundred bytes; anything huge is not ours
    static bool validName(const std::string& name);

private:
    struct Writer;
    std::string dir_;
    std::map<std::string, std::shared_ptr<Box>> boxes_;
    std::unique_ptr<Writer> writer_;
};

std::string valueToString(const Value& v);

}  // namespace engine
