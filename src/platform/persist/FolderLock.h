#pragma once
// One copy of the game per data folder. Two copies on one folder would each keep their own
// state and write whole files, and the one closed last would overwrite the other's store, so
// the first copy takes an advisory lock (flock) on a file in the folder ("storegame.lock", or
// the folder itself where no file can be made there) and holds it for as long as it runs. The
// lock goes with the process: a copy that is killed leaves none behind.

#include <filesystem>
#include <memory>
#include <string>

namespace sg {

class FolderLock {
public:
    enum class Result {
        Owned,          ///< this copy owns the folder
        HeldElsewhere,  ///< another copy owns it: this one must not write there
        Unsupported,    ///< the folder's file system takes no locks: owned without one
    };
    /// Takes the lock on `folder` (created when missing). `holder` describes the copy that
    /// holds it when it is held elsewhere ("process 1234"), or why no lock could be taken.
    static std::unique_ptr<FolderLock> take(const std::filesystem::path& folder, Result& result,
                                            std::string& holder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    /// The lock file's name inside the folder.
    static constexpr const char* kFileName = "storegame.lock";

private:
    explicit FolderLock(int fd) : m_fd(fd) {}
    int m_fd = -1;
};

}  // namespace sg
