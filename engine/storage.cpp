#include "engine/storage.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "engine/log.hpp"
#include "engine/read_file.hpp"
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

// On the writer thread: one box's text to its file, through a temporary file
// flushed and renamed over the old one. "" when it went through, else why not;
// the old file is then left as it was.
std::string writeBox(const std::string& dir, const std::string& name, const std::string& data,
                     const Storage::WriteHook& hook) {
    if (hook)
        if (int err = hook(name, data)) return std::strerror(err);
    std::string path = dir + "/" + name + ".json";
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 && errno == ENOENT) {
        // The save folder went away while the game ran: make it again.
        std::error_code ec;
        fs::create_directories(dir, ec);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    if (fd < 0) return std::strerror(errno);
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    int err = errno;
    ::close(fd);
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return std::strerror(err);
    }
    syncFolder(dir);
    return "";
}
}  // namespace

struct Storage::Writer {
    explicit Writer(std::string d) : dir(std::move(d)) {}

    const std::string dir;
    mutable std::mutex m;
    std::condition_variable wake, idle;
    // Boxes waiting for the writer, in the order they were first handed over,
    // each with its newest contents.
    std::deque<std::string> order;
    std::map<std::string, BoxValues> queued;
    // Contents whose write failed, kept to be written again.
    std::map<std::string, BoxValues> failed;
    // Boxes whose failure was reported and that have not been written since.
    std::set<std::string> failing;
    std::map<std::string, BoxValues> written;
    struct Note {
        std::string name;
        std::string failure;  // "" : saved at last
    };
    std::vector<Note> notes;
    std::atomic<bool> hasNotes{false};
    bool busy = false, stop = false;
    WriteHook hook;
    std::thread thread;

    // Under the lock: the boxes whose write failed go back in the queue.
    void retryFailed(const std::string& except) {
        for (auto& [name, values] : failed) {
            if (name == except || queued.count(name)) continue;
            queued.emplace(name, std::move(values));
            order.push_back(name);
        }
        failed.clear();
    }

    void run() {
        std::unique_lock lk(m);
        for (;;) {
            wake.wait(lk, [&] { return stop || !order.empty(); });
            if (order.empty()) return;  // stopping, and nothing is left to write
            std::string name = std::move(order.front());
            order.pop_front();
            auto it = queued.find(name);
            BoxValues values = std::move(it->second);
            queued.erase(it);
            busy = true;
            WriteHook h = hook;
            lk.unlock();
            std::string failure = writeBox(dir, name, format(values), h);
            lk.lock();
            busy = false;
            if (failure.empty()) {
                if (failing.erase(name)) notes.push_back({name, ""});
                written[name] = std::move(values);
            } else {
                if (!queued.count(name)) failed[name] = std::move(values);
                if (failing.insert(name).second) notes.push_back({name, failure});
            }
            hasNotes = !notes.empty();
            idle.notify_all();
        }
    }
};

Storage::~Storage() {
    if (!writer_) return;
    flush();
    {
        std::lock_guard lk(writer_->m);
        writer_->stop = true;
    }
    writer_->wake.notify_all();
    if (writer_->thread.joinable()) writer_->thread.join();  // none when nothing was ever saved
}

void Storage::queue(const std::string& name, BoxValues values) {
    if (!writer_) writer_ = std::make_unique<Writer>(dir_);
    Writer& w = *writer_;
    {
        std::lock_guard lk(w.m);
        w.retryFailed(name);  // the newest contents of this one follow
        if (auto it = w.queued.find(name); it != w.queued.end()) {
            it->second = std::move(values);
        } else {
            w.queued.emplace(name, std::move(values));
            w.order.push_back(name);
        }
        if (!w.thread.joinable()) w.thread = std::thread([&w] { w.run(); });
    }
    w.wake.notify_one();
    deliver();
}

bool Storage::flush() {
    if (!writer_) return true;
    Writer& w = *writer_;
    bool saved;
    {
        std::unique_lock lk(w.m);
        w.retryFailed("");
        w.wake.notify_one();
        w.idle.wait(lk, [&] { return w.order.empty() && !w.busy; });
        saved = w.failing.empty();
    }
    deliver();
    return saved;
}

std::vector<std::string> Storage::unsaved() const {
    if (!writer_) return {};
    std::lock_guard lk(writer_->m);
    return {writer_->failing.begin(), writer_->failing.end()};
}

std::optional<BoxValues> Storage::lastWritten(const std::string& name) const {
    if (!writer_) return std::nullopt;
    std::lock_guard lk(writer_->m);
    auto it = writer_->written.find(name);
    if (it == writer_->written.end()) return std::nullopt;
    return it->second;
}

void Storage::deliver() {
    if (!writer_ || !writer_->hasNotes) return;
    std::vector<Writer::Note> notes;
    {
        std::lock_guard lk(writer_->m);
        notes.swap(writer_->notes);
        writer_->hasNotes = false;
    }
    for (auto& n : notes) {
        if (n.failure.empty())
            logLine("storage: box \"" + n.name + "\" is saved at last");
        else
            logLine("storage: cannot save box \"" + n.name + "\" (" + n.failure +
                    "); its old file is kept and it is saved again with the next save");
    }
}

void Storage::setWriteHook(WriteHook hook) {
    if (!writer_) writer_ = std::make_unique<Writer>(dir_);
    std::lock_guard lk(writer_->m);
    writer_->hook = std::move(hook);
}

bool Box::save() {
    if (!hasRuntime() || !Storage::validName(name_)) return false;
    runtime().storage().queue(name_, values_);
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
    // A plain file only: a pipe put in its place would keep the game waiting for a writer.
    FileText file = readWholeFile(path, maxFileSize, true);
    if (file.status == FileText::Status::Missing) return box;
    auto keepAside = [&](const std::string& why) {
        std::error_code ec;
        std::string stamp = std::to_string(static_cast<long long>(std::time(nullptr)));
        std::string aside = path + ".bad-" + stamp;
        for (int i = 1; fs::exists(fs::symlink_status(aside, ec)); ++i) aside = path + ".bad-" + stamp + "-" + std::to_string(i);
        fs::rename(path, aside, ec);
        if (ec)
            logLine("storage: box \"" + name + "\" is unreadable (" + why + "); it cannot be kept aside (" + ec.message() +
                    "), starting empty and leaving the file as it is");
        else
            logLine("storage: box \"" + name + "\" is unreadable (" + why + "); kept as " + fs::path(aside).filename().string() +
                    ", starting empty");
    };
    if (!file.ok()) {
        keepAside("it " + file.why);
        return box;
    }
    Parsed p = parse(file.text);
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
