#include "engine/read_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

std::string sizeText(size_t bytes) {
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
    return std::to_string(bytes) + " bytes";
}

FileText fail(FileText::Status s, std::string why) {
    FileText out;
    out.status = s;
    out.why = std::move(why);
    return out;
}

FileText unreadable(int err) { return fail(FileText::Status::Unreadable, std::string("cannot be read (") + std::strerror(err) + ")"); }

}  // namespace

FileText readWholeFile(const std::string& path, size_t maxBytes, bool regularOnly) {
    int flags = O_RDONLY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0);
    int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        int err = errno;
        if (err == ENOENT || err == ENOTDIR) return fail(FileText::Status::Missing, "is missing");
        return unreadable(err);
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return unreadable(errno);
    if (S_ISDIR(st.st_mode)) return fail(FileText::Status::NotAFile, "is a folder");
    if (regularOnly && !S_ISREG(st.st_mode)) return fail(FileText::Status::NotAFile, "is not a plain file");
    std::string tooLarge = "is larger than " + sizeText(maxBytes);
    if (S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > maxBytes)
        return fail(FileText::Status::TooLarge, tooLarge);

    FileText out;
    // A plain file says its size (a /proc file says 0 and has more); the rest is
    // read in steps, one byte past the limit at most.
    size_t guess = S_ISREG(st.st_mode) && st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
    out.text.reserve(guess + 1);
    char buf[64 * 1024];
    for (;;) {
        size_t room = maxBytes + 1 - out.text.size();
        ssize_t n = ::read(fd, buf, room < sizeof buf ? room : sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return unreadable(errno);
        }
        if (n == 0) break;
        out.text.append(buf, static_cast<size_t>(n));
        if (out.text.size() > maxBytes) return fail(FileText::Status::TooLarge, tooLarge);
    }
    out.status = FileText::Status::Ok;
    return out;
}

}  // namespace engine
