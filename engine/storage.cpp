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

namespace {
constexpr size_t maxBoxFile = 4 * 1024 * 1024;  // a box is a few hundred bytes; anything huge is not ours
}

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

bool Box::save() {
    if (!hasRuntime() || !Storage::validName(name_)) return false;
    std::string path = runtime().storage().pathOf(name_);
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : values_) {
        if (auto d = std::get_if<double>(&v)) j[k] = *d;
        else if (auto s = std::get_if<std::string>(&v)) j[k] = *s;
        else j[k] = std::get<bool>(v);
    }
    std::string data = j.dump(1);
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        logLine("storage: cannot write box \"" + name_ + "\" (" + std::strerror(errno) + ")");
        return false;
    }
    size_t off = 0;
    bool ok = true;
    while (off < data.size()) {
        ssize_t n = ::write(fd, data.data() + off, data.size() - off);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        off += static_cast<size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    ::close(fd);
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        logLine("storage: cannot save box \"" + name_ + "\" (" + std::strerror(errno) + ")");
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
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
    if (size > maxBoxFile) {
        keepAside("file too large");
        return box;
    }
    std::ifstream in(path, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    nlohmann::json j = nlohmann::json::parse(data, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        keepAside(j.is_discarded() ? "not valid JSON" : "not a JSON object");
        return box;
    }
    bool odd = false;
    for (auto& [k, v] : j.items()) {
        if (v.is_boolean()) box->values_[k] = v.get<bool>();
        else if (v.is_number()) {
            double d = v.get<double>();
            if (std::isfinite(d)) box->values_[k] = d;
            else odd = true;
        } else if (v.is_string()) box->values_[k] = v.get<std::string>();
        else odd = true;  // arrays, objects, null: not box values
    }
    if (odd) logLine("storage: box \"" + name + "\" has values of an unknown kind; they are ignored");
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
