// Saved boxes: small key-value stores kept as one JSON file each in the save folder.
//
//   auto inv = Box::open("inv");
//   inv->set("ammonite", 1); inv->save();
//
// A box file that cannot be read is kept aside with one console line and the
// box starts empty; names cannot leave the save folder.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using Value = std::variant<double, std::string, bool>;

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
    // Writes the box atomically: a temporary file, flushed, then renamed over the old one.
    bool save();
    const std::map<std::string, Value>& values() const { return values_; }

    explicit Box(std::string name) : name_(std::move(name)) {}

private:
    friend class Storage;
    std::string name_;
    std::map<std::string, Value> values_;
};

class Storage {
public:
    explicit Storage(std::string dir);
    std::shared_ptr<Box> open(const std::string& name);
    const std::string& dir() const { return dir_; }
    std::string pathOf(const std::string& name) const;
    // Reads a box file; on a bad file logs one line, keeps the file aside and returns an empty box.
    static std::shared_ptr<Box> readFile(const std::string& name, const std::string& path);

    // The text of a box file, and back. `parse` never throws: a text that is not a
    // JSON object of at most maxFileSize bytes gives ok = false and the reason.
    struct Parsed {
        bool ok = false;
        std::string why;          // when not ok
        bool oddValues = false;   // arrays, objects, null or non-finite numbers were skipped
        std::map<std::string, Value> values;
    };
    static Parsed parse(std::string_view text);
    static std::string format(const std::map<std::string, Value>& values);
    static constexpr size_t maxFileSize = 4 * 1024 * 1024;  // a box is a few hundred bytes; anything huge is not ours
    static bool validName(const std::string& name);

private:
    std::string dir_;
    std::map<std::string, std::shared_ptr<Box>> boxes_;
};

std::string valueToString(const Value& v);

}  // namespace engine
