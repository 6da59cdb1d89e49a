/*
 * Replaces files through a temporary sibling and reads them back whole. In replace, writing,
 * flushing, closing and renaming each run only if the steps before succeeded, and one shared
 * branch removes the temporary file after a failure. The flush comes before the rename so that the
 * new name does not point at text still missing from the disk.
 */
#include "platform/persist/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/persist/FileAside.h"
#include "platform/sys/FailPoint.h"

namespace sg::atomicfile {

namespace fs = std::filesystem;

namespace {

// Reads errno at the time of the call, so it has to run before anything else that may change it.
std::string errnoText(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

/// Writes every byte or says why not (a full disk ends a write short, then fails it).
bool writeAll(int fd, std::string_view text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        // One call may take only part of the text: if it takes 6 of 10 bytes, the next pass offers
        // the other 4.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            // A write that takes nothing sets no errno, so one is supplied for the caller's
            // message; trying again could loop forever.
            errno = ENOSPC;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

void reachPoint(std::string_view failpoints, const char* side) {
    if (!failpoints.empty()) failpoint::reach(std::string(failpoints) + side);
}

}  // namespace

bool replace(const fs::path& file, std::string_view text, std::string& error,
             std::string_view failpoints) {
    std::error_code ec;
    // A bare file name has no parent; "." gives the folder steps below a usable path.
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    fs::create_directories(dir, ec);
    if (ec) {
        error = "cannot create folder " + dir.string() + ": " + ec.message();
        return false;
    }
    // Kept in the target's folder because rename cannot cross file systems.
    const fs::path tmp = fileaside::withSuffix(file, ".tmp");
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errnoText("open " + tmp.string());
        return false;
    }
    bool ok = writeAll(fd, text);
    if (ok && !failpoints.empty() && failpoint::failing(std::string(failpoints) + "-write")) {
        ok = false;
        // Gives the simulated failure an error code, so the message below is built as for a real
        // one.
        errno = EIO;
    }
    if (!ok) error = errnoText("write " + tmp.string());
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = errnoText("fsync " + tmp.string());
    }
    // Closed after a failure too, so the descriptor is not leaked; an earlier error keeps its
    // message.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errnoText("close " + tmp.string());
    }
    if (ok) reachPoint(failpoints, "-before-rename");
    if (ok && ::rename(tmp.c_str(), file.c_str()) != 0) {
        ok = false;
        error = errnoText("rename to " + file.string());
    }
    if (!ok) {
        fs::remove(tmp, ec);
        return false;
    }
    reachPoint(failpoints, "-after-rename");
    // The rename itself lives in the folder: flush it too, so the new name survives a power cut.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        (void)::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

ReadResult read(const fs::path& file, std::string& text, std::string& error, std::size_t maxBytes) {
    std::error_code ec;
    // symlink_status does not follow links, so a link to a file that is gone counts as present and
    // ends as Failed, not Missing.
    if (!fs::exists(fs::symlink_status(file, ec))) return ReadResult::Missing;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file.string();
        return ReadResult::Failed;
    }
    if (maxBytes > 0) {
        // The extra byte tells a full file from a longer one: with a limit of 100, a file of 100
        // bytes passes, while one of 5000 yields 101 and fails.
        std::string buf(maxBytes + 1, '\0');
        in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        // A file shorter than the buffer sets the end and fail bits but not bad, so it is no
        // error.
        if (in.bad()) {
            error = "cannot read " + file.string();
            return ReadResult::Failed;
        }
        buf.resize(static_cast<size_t>(in.gcount()));
        if (buf.size() > maxBytes) {
            error = "longer than " + std::to_string(maxBytes) + " bytes";
            return ReadResult::Failed;
        }
        text = std::move(buf);
        return ReadResult::Ok;
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    if (in.bad()) {
        error = "cannot read " + file.string();
        return ReadResult::Failed;
    }
    text = std::move(buf).str();
    return ReadResult::Ok;
}

}  // namespace sg::atomicfile
