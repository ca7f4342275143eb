// A real small disk for tests of what a full or read-only disk does: a child
// process gets its own mount namespace with a fresh tmpfs at a folder, runs a
// body there and reports back. Where the system lets no test mount one (no
// root and no user namespaces), the test says so and skips.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

namespace testsupport {

namespace detail {
inline bool writeProc(const char* path, const std::string& text) {
    int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

inline std::string enterPrivateMounts() {
    if (::unshare(CLONE_NEWNS) == 0) return "";
    // Without root: a user namespace of our own, where we are root.
    uid_t uid = ::getuid();
    gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return std::string("no mount namespace (") + std::strerror(errno) + ")";
    writeProc("/proc/self/setgroups", "deny");
    if (!writeProc("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !writeProc("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
        return "no user namespace mapping";
    return "";
}
}  // namespace detail

// "" when the body held, its complaint when it did not, or "skip: why".
// `remountReadOnly` is given to the body: it turns the tmpfs read-only.
inline std::string inPrivateTmpfs(const std::string& dir, const std::string& size,
                                  const std::function<std::string(const std::function<bool()>& remountReadOnly)>& body) {
    int out[2];
    if (::pipe(out) != 0) return "skip: no pipe";
    pid_t pid = ::fork();
    if (pid < 0) return "skip: no fork";
    if (pid == 0) {
        ::close(out[0]);
        std::string said = detail::enterPrivateMounts();
        if (said.empty() && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            said = std::string("no private mounts (") + std::strerror(errno) + ")";
        if (said.empty() && ::mount("tmpfs", dir.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0)
            said = std::string("cannot mount a tmpfs (") + std::strerror(errno) + ")";
        if (!said.empty()) {
            said = "skip: " + said;
        } else {
            auto readOnly = [&] { return ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; };
            said = body(readOnly);
        }
        ssize_t w = ::write(out[1], said.data(), said.size());
        (void)w;
        std::_Exit(0);
    }
    ::close(out[1]);
    std::string said;
    char buf[4096];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status)) return "the child ended with signal " + std::to_string(WTERMSIG(status)) + " after: " + said;
    return said;
}

}  // namespace testsupport
