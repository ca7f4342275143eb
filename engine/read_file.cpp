/*
 * Reads files through POSIX calls and reports each outcome as a FileText with a status and a
 * reason. Both public functions go through readFrom, which opens the path, checks the open
 * descriptor and then reads in steps up to a limit. Nothing is kept between calls.
 */
#include "engine/read_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

namespace {

// Picks a larger unit only when it divides evenly: 1048576 gives "1 MiB", 1536 gives "1536 bytes".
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

FileText unreadable(int err) { return fail(FileText::Status::Unreadable, std::string("cannot be read: ") + std::strerror(err)); }

// Opens, checks and reads `path`: the whole of it up to `maxBytes` (one byte
// more says it is larger), or only its first `maxBytes` when `startOnly`.
FileText readFrom(const std::string& path, size_t maxBytes, bool regularOnly, bool startOnly) {
    // Without O_NONBLOCK, opening a pipe that has no writer would block here, before fstat could
    // refuse it.
    int flags = O_RDONLY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0);
    int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        int err = errno;
        if (err == ENOENT || err == ENOTDIR) return fail(FileText::Status::Missing, "is missing");
        return unreadable(err);
    }
    // Closes the descriptor on every return below, early ones included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks the descriptor, not the path, so the file checked is the one read even if the path is
    // replaced meanwhile.
    if (::fstat(fd, &st) != 0) return unreadable(errno);
    if (S_ISDIR(st.st_mode)) return fail(FileText::Status::NotAFile, "is a folder");
    if (regularOnly && !S_ISREG(st.st_mode)) return fail(FileText::Status::NotAFile, "is not a plain file");
    const std::string tooLarge = "is larger than " + sizeText(maxBytes);
    if (!startOnly && S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > maxBytes)
        return fail(FileText::Status::TooLarge, tooLarge);

    FileText out;
    // A plain file says its size (a /proc file says 0 and has more); the rest is
    // read in steps, never past the limit.
    size_t guess = S_ISREG(st.st_mode) && st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
    // Capped by the limit, so a huge claimed size reserves no more than that, plus the one extra
    // byte.
    out.text.reserve(std::min(guess, maxBytes) + 1);
    // With a limit of 10, an 11th byte proves the file too large, even if its stated size was
    // wrong. A start-only read stops at 10 and so never trips that check.
    const size_t most = startOnly ? maxBytes : maxBytes + 1;
    char buf[64 * 1024];
    while (out.text.size() < most) {
        ssize_t n = ::read(fd, buf, std::min(most - out.text.size(), sizeof buf));
        if (n < 0) {
            // A signal interrupted the read before any data came; the read is tried again.
            if (errno == EINTR) continue;
            return unreadable(errno);
        }
        if (n == 0) break;
        out.text.append(buf, static_cast<size_t>(n));
    }
    if (out.text.size() > maxBytes) return fail(FileText::Status::TooLarge, tooLarge);
    out.status = FileText::Status::Ok;
    return out;
}

}  // namespace

FileText readWholeFile(const std::string& path, size_t maxBytes, bool regularOnly) {
    return readFrom(path, maxBytes, regularOnly, false);
}

FileText readFileStart(const std::string& path, size_t bytes) { return readFrom(path, bytes, true, true); }

}  // namespace engine
