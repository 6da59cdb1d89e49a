#include "platform/persist/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#if defined(__EMSCRIPTEN__)
#include "platform/web/PageStore.h"
#endif

namespace sg {

namespace fs = std::filesystem;

std::unique_ptr<FolderLock> FolderLock::take(const fs::path& folder, Result& result,
                                             std::string& holder) {
#if defined(__EMSCRIPTEN__)
    // In the page the folder is this tab's own memory; the saved game in the browser's storage
    // belongs to the tab that holds the page's lock (web/store.js).
    if (!pagestore::owner(holder)) {
        result = Result::HeldElsewhere;
        return nullptr;
    }
#endif
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path file = folder / kFileName;
    // The lock file, made when missing; on a read-only or full disk an existing one opened to
    // read, else the folder itself (a lock on a folder works the same way).
    bool canWrite = true;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        canWrite = false;
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0) fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        result = Result::Unsupported;
        holder = "cannot open " + folder.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            result = Result::HeldElsewhere;
            char buf[32] = {};
            const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
            const std::string pid = n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
            holder = pid.find_first_not_of("0123456789\n") == std::string::npos && !pid.empty()
                         ? "process " + pid.substr(0, pid.find('\n'))
                         : "another process";
            ::close(fd);
            return nullptr;
        }
        result = Result::Unsupported;
        holder = "no lock on " + folder.string() + ": " + std::strerror(error);
        ::close(fd);
        return nullptr;
    }
    if (canWrite) {
        // Who holds it, for the message of a second copy.
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    }
    result = Result::Owned;
    return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

FolderLock::~FolderLock() {
    if (m_fd >= 0) ::close(m_fd);  // closing lets the lock go
}

}  // namespace sg
