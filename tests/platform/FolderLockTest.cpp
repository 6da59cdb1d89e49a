// One copy of the game per data folder: the lock is taken by the first, refused to the second
// (which learns who holds it), and goes with the process that holds it, killed or not.

#include "platform/persist/FolderLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace sg {
namespace {

namespace fs = std::filesystem;

// Takes the lock on a scratch folder twice, first within one process and then across a fork, and
// checks the result and the holder text. The folder's name carries the process id, so test runs
// side by side don't share a lock. It is wiped before and after a test.
class FolderLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("sg-folderlock-" + std::to_string(::getpid()));
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(FolderLockTest, TheSecondCopyIsRefusedUntilTheFirstLetsGo) {
    FolderLock::Result first = FolderLock::Result::HeldElsewhere, second = first;
    std::string holder;
    auto owner = FolderLock::take(dir, first, holder);
    ASSERT_EQ(first, FolderLock::Result::Owned);
    ASSERT_NE(owner, nullptr);
    EXPECT_TRUE(fs::exists(dir / FolderLock::kFileName));
    // The refusal holds even inside the owning process, so the lock must not be of a kind that one
    // process can simply take again.
    EXPECT_EQ(FolderLock::take(dir, second, holder), nullptr);
    EXPECT_EQ(second, FolderLock::Result::HeldElsewhere);
    EXPECT_EQ(holder, "process " + std::to_string(::getpid()));
    owner.reset();
    EXPECT_NE(FolderLock::take(dir, second, holder), nullptr);
    EXPECT_EQ(second, FolderLock::Result::Owned);
}

TEST_F(FolderLockTest, AKilledCopyLeavesNoLockBehind) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FolderLock::Result r;
        std::string holder;
        auto lock = FolderLock::take(dir, r, holder);
        const char c = r == FolderLock::Result::Owned ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    // Blocks until the child has tried for the lock, so the take below can't run first and win it.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    FolderLock::Result r;
    std::string holder;
    EXPECT_EQ(FolderLock::take(dir, r, holder), nullptr);
    EXPECT_EQ(holder, "process " + std::to_string(child));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The child was reaped above, so it is gone for certain when the lock is asked for again.
    EXPECT_NE(FolderLock::take(dir, r, holder), nullptr);
    EXPECT_EQ(r, FolderLock::Result::Owned);
    ::close(ready[0]);
    ::close(ready[1]);
}

}  // namespace
}  // namespace sg
