// The game ending while the save writer is still writing: the writer's thread reaches the
// save's fail points during the program's exit, after the objects made later than the writer
// have been torn down. The check runs in a fresh process (this test binary again, running only
// the child's part) so that the order in which those objects were made is the game's: the
// writer first, the fail points' state after it. Under the sanitizers a point whose state is
// already gone aborts the child.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/save/SaveFile.h"
#include "platform/sys/FailPoint.h"

extern char** environ;

namespace sg {
namespace {

namespace fs = std::filesystem;

constexpr const char* kChildFolder = "SG_TEST_EXIT_WHILE_SAVING";

TEST(FailPointExit, AGameEndingWhileASaveIsWrittenExitsCleanly) {
    if (const char* folder = std::getenv(kChildFolder)) {
        // The child: a large save handed to the writer (it needs a while to reach the disk),
        // the fail points armed afterwards at a count the save never reaches, then the end.
        savefile::writeInBackground(fs::path(folder) / "big.save", std::string(48 << 20, 'x'));
        failpoint::configureForTest("scene-save-after-rename:1000");
        std::exit(0);
    }
    const fs::path folder =
        fs::temp_directory_path() / ("sg-exit-save-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string filter =
        "--gtest_filter=FailPointExit.AGameEndingWhileASaveIsWrittenExitsCleanly";
    char* argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()), nullptr};
    ASSERT_EQ(::setenv(kChildFolder, folder.c_str(), 1), 0);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, environ);
    ::unsetenv(kChildFolder);
    ASSERT_EQ(spawned, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    if (WIFEXITED(status)) {
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    // The exit waited for the save: it is on the disk whole.
    std::error_code ec;
    EXPECT_EQ(fs::file_size(folder / "big.save", ec), static_cast<uintmax_t>(48 << 20));
    fs::remove_all(folder, ec);
}

}  // namespace
}  // namespace sg
