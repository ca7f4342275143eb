// Reading a whole file that comes from outside the program (a saved box, a play
// script, a tour, a skeleton export) with checked calls: a read that fails half
// way (failing flash, a folder, a /proc file) is an answer, never an exception,
// and no more than the limit is ever read, whatever the file claims to be
// (/dev/zero included).
#pragma once

#include <cstddef>
#include <string>

namespace engine {

struct FileText {
    enum class Status { Ok, Missing, NotAFile, TooLarge, Unreadable };
    Status status = Status::Missing;
    std::string text;  // when Ok
    std::string why;   // when not Ok: "is missing", "is a folder", "is larger than 16 MiB", "cannot be read: Input/output error"
    bool ok() const { return status == Status::Ok; }
};

// `regularOnly`: anything but a plain file (a folder, a pipe, a device) is
// refused before a byte is read; a pipe is opened without waiting for a writer.
// Otherwise pipes and devices are read up to the limit.
FileText readWholeFile(const std::string& path, size_t maxBytes, bool regularOnly = false);

// The first `bytes` of a plain file (fewer when it is shorter): a file's header.
FileText readFileStart(const std::string& path, size_t bytes);

}  // namespace engine
