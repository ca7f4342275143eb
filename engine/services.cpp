/*
 * Keeps the analytics events and carries out the desktop's native calls, with free functions that
 * forward to the current runtime's Services. Events go to memory and to a log of one JSON object a
 * line. Web and mail addresses end in spawnOpener, which starts xdg-open as a separate process.
 */
#include "engine/services.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <ctime>
#include <fstream>
#include <thread>
#include <nlohmann/json.hpp>

#include "engine/log.hpp"
#include "engine/runtime.hpp"

extern char** environ;

namespace engine {

namespace {
// Starts xdg-open with one argument; no shell sees the address.
void spawnOpener(const std::string& arg) {
    // A leading dash would be read by xdg-open as an option, not an address.
    if (arg.empty() || arg[0] == '-') return;
    pid_t pid;
    const char* argv[] = {"xdg-open", arg.c_str(), nullptr};
    // posix_spawnp searches PATH and returns the error number itself, zero on success. The child
    // gets the game's environment, which xdg-open needs to find the desktop session.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        logLine("services: cannot start xdg-open");
        return;
    }
    // Reap it without blocking the game; the thread touches nothing else.
    std::thread([pid] {
        int status;
        // Without this wait each finished opener would stay a zombie until the game ends.
        waitpid(pid, &status, 0);
    }).detach();
}

std::string percentEncode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: a negative char would break isalnum and index outside hex. A
    // space, 0x20, becomes %20, and a two-byte UTF-8 letter becomes two escapes.
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '@') out += static_cast<char>(c);
        else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}
}  // namespace

void DesktopNativeServices::openUrl(const std::string& url) {
    // Only web and mail addresses are opened.
    if (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("mailto:", 0) == 0) spawnOpener(url);
    else logLine("services: not opening an address that is not a web or mail address");
}

void DesktopNativeServices::composeMail(const std::string& to, const std::string& subject, const std::string& body) {
    // Encoding each part keeps its text from starting a new field: the & in "a&b" goes out as %26.
    spawnOpener("mailto:" + percentEncode(to) + "?subject=" + percentEncode(subject) + "&body=" + percentEncode(body));
}

void DesktopNativeServices::rateApp(const std::string& appPackage) {
    (void)appPackage;  // no store on a desktop: nothing to rate
}

Services::Services(std::string logPath, std::unique_ptr<NativeServices> native)
    : logPath_(std::move(logPath)), native_(std::move(native)) {}

void Services::analyticsInit(const std::string& key) { ready_ = !key.empty(); }

void Services::logEvent(const std::string& name) {
    events_.push_back(name);
    if (logPath_.empty()) return;
    // Opened for appending and closed on return, so earlier launches' lines stay and each event is
    // written out at once. If the file cannot be opened, the event is still in events_.
    std::ofstream out(logPath_, std::ios::app);
    nlohmann::json j = {{"event", name}, {"time", static_cast<long long>(std::time(nullptr))}};
    out << j.dump() << "\n";
}

namespace analytics {
void init(const std::string& key) { runtime().services.analyticsInit(key); }
void logEvent(const std::string& name) { runtime().services.logEvent(name); }
}  // namespace analytics

namespace native {
void openUrl(const std::string& url) { runtime().services.native().openUrl(url); }
void composeMail(const std::string& to, const std::string& subject, const std::string& body) {
    runtime().services.native().composeMail(to, subject, body);
}
void rateApp(const std::string& appPackage) { runtime().services.native().rateApp(appPackage); }
void publishInstall(const std::string& appId) { runtime().services.native().publishInstall(appId); }
}  // namespace native

}  // namespace engine
