#include "engine/storage.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log.hpp"
#include "engine/runtime.hpp"

namespace engine {

namespace fs = std::filesystem;

std::string valueToString(const Value& v) {
    if (auto d = std::get_if<double>(&v)) {
        std::ostringstream os;
        if (std::floor(*d) == *d && std::fabs(*d) < 1e15)
            os << static_cast<long long>(*d);
        else
            os << *d;
        return os.str();
    }
    if (auto s = std::get_if<std::string>(&v)) return *s;
    return std::get<bool>(v) ? "true" : "false";
}

std::shared_ptr<Box> Box::open(const std::string& name) { return runtime().storage().open(name); }

std::optional<Value> Box::get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}
std::optional<double> Box::getNumber(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (auto d = std::get_if<double>(&it->second)) return *d;
    return std::nullopt;
}
std::optional<std::string> Box::getString(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (auto s = std::get_if<std::string>(&it->second)) return *s;
    return std::nullopt;
}
std::optional<bool> Box::getBool(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (auto b = std::get_if<bool>(&it->second)) return *b;
    return std::nullopt;
}

namespace {
// Makes a finished rename survive a power cut, not only a killed process.
void syncFolder(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool writeAll(int fd, const std::string& data) {
    size_t off = 0;
    while (off < data.size()) {
        ssize_t n = ::write(fd, data.data() + off, data.size() - off);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        off += static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

bool Box::save() {
    if (!hasRuntime() || !Storage::validName(name_)) return false;
    Storage& st = runtime().storage();
    std::string path = st.pathOf(name_);
    std::string data = Storage::format(values_);
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 && errno == ENOENT) {
        // The save folder went away while the game ran: make it again.
        std::error_code ec;
        fs::create_directories(st.dir(), ec);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    if (fd < 0) {
        logLine("storage: cannot write box \"" + name_ + "\" (" + std::strerror(errno) + ")");
        return false;
    }
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    int err = errno;
    ::close(fd);
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        if (ok) err = errno;
        logLine("storage: cannot save box \"" + name_ + "\" (" + std::strerror(err) + ")");
        ::unlink(tmp.c_str());
        return false;
    }
    syncFolder(st.dir());
    return true;
}

std::string Storage::format(const std::map<std::string, Value>& values) {
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : values) {
        if (auto d = std::get_if<double>(&v)) {
            if (std::isfinite(*d)) j[k] = *d;  // JSON has no infinity nor NaN: such a value is not kept
        } else if (auto s = std::get_if<std::string>(&v)) {
            j[k] = *s;
        } else {
            j[k] = std::get<bool>(v);
        }
    }
    // A text cut in the middle of a letter is not valid UTF-8: keep the rest of it
    // rather than losing the whole save to an exception.
    return j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Storage::Parsed Storage::parse(std::string_view text) {
    Parsed out;
    if (text.size() > maxFileSize) {
        out.why = "file too large";
        return out;
    }
    if (text.find('\0') != std::string_view::npos) {
        // JSON never holds a raw zero byte; the reader would stop at it and take
        // a file with garbage after it for a whole one.
        out.why = "not valid JSON";
        return out;
    }
    nlohmann::json j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        out.why = j.is_discarded() ? "not valid JSON" : "not a JSON object";
        return out;
    }
    out.ok = true;
    for (auto& [k, v] : j.items()) {
        if (v.is_boolean()) out.values[k] = v.get<bool>();
        else if (v.is_number()) {
            double d = v.get<double>();
            if (std::isfinite(d)) out.values[k] = d;
            else out.oddValues = true;
        } else if (v.is_string()) out.values[k] = v.get<std::string>();
        else out.oddValues = true;  // arrays, objects, null: not box values
    }
    return out;
}

Storage::Storage(std::string dir) : dir_(std::move(dir)) {
    std::error_code ec;
    fs::create_directories(dir_, ec);
}

bool Storage::validName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

std::string Storage::pathOf(const std::string& name) const { return dir_ + "/" + name + ".json"; }

std::shared_ptr<Box> Storage::readFile(const std::string& name, const std::string& path) {
    auto box = std::make_shared<Box>(name);
    std::error_code ec;
    if (!fs::exists(path, ec)) return box;
    auto keepAside = [&](const std::string& why) {
        std::string aside = path + ".bad-" + std::to_string(static_cast<long long>(std::time(nullptr)));
        for (int i = 1; fs::exists(aside, ec); ++i) aside = path + ".bad-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(i);
        fs::rename(path, aside, ec);
        logLine("storage: box \"" + name + "\" is unreadable (" + why + "); kept as " + fs::path(aside).filename().string() +
                ", starting empty");
        box->values_.clear();
    };
    auto size = fs::file_size(path, ec);
    if (ec) {
        keepAside("cannot read its size");
        return box;
    }
    if (size > maxFileSize) {
        keepAside("file too large");
        return box;
    }
    std::ifstream in(path, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        keepAside("cannot read it");
        return box;
    }
    Parsed p = parse(data);
    if (!p.ok) {
        keepAside(p.why);
        return box;
    }
    box->values_ = std::move(p.values);
    if (p.oddValues) logLine("storage: box \"" + name + "\" has values of an unknown kind; they are ignored");
    return box;
}

std::shared_ptr<Box> Storage::open(const std::string& name) {
    auto it = boxes_.find(name);
    if (it != boxes_.end()) return it->second;
    std::shared_ptr<Box> box;
    if (!validName(name)) {
        logLine("storage: \"" + name + "\" is not a box name; using a box that is never saved");
        box = std::make_shared<Box>("");
    } else {
        box = readFile(name, pathOf(name));
    }
    boxes_[name] = box;
    return box;
}

}  // namespace engine
