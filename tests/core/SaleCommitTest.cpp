// A sale's stored values (the cash, the level progress and, at a level-up, the level) reach the
// settings file together: a game stopped at any of its writes has all of them or none, so the
// next sale never starts from progress that belongs to another level.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/GpManager_Cloth.h"
#include "platform/persist/SettingsStore.h"
#include "platform/sys/FailPoint.h"
#include "support/GameplayWorld.h"

namespace sg {
namespace {

namespace fs = std::filesystem;

class SaleCommit : public test::GameplayWorld {};

TEST_F(SaleCommit, ALevelUpSaleStoppedAtAnyWriteLeavesAllOrNothing) {
    const fs::path dir =
        fs::temp_directory_path() / ("sg-salecommit-" + std::to_string(::getpid()));
    const fs::path file = dir / "settings.db";
    int stops = 0;
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE("stopped at settings write " + std::to_string(n) + " of the sale");
        fs::remove_all(dir);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto disk = SettingsStore::open(file);
            Settings::install(disk.get());
            Settings::SetInt("guideplayer", 1);
            Settings::SetInt("rateus", 1);
            Settings::SetInt("levelno", 2);
            Settings::SetFloat("progrescash", 0.9f);  // this sale makes the level
            Settings::SetFloat("Totalcash", 10.0f);
            world->loadScene("GamePlay_Manager");
            frames(2);
            GpManager_Cloth* gm = GpManager_Cloth::instance.get();
            if (!gm) ::_exit(3);
            disk->flush();
            failpoint::configureForTest("settings-write:" + std::to_string(n));
            gm->updatecash(5.0f);
            disk->flush();
            ::_exit(0);  // the sale went through before the n-th write
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const bool stopped = WIFSIGNALED(status);
        ASSERT_TRUE(stopped || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
        auto after = SettingsStore::open(file);
        const float cash = after->getFloat("Totalcash");
        const float progress = after->getFloat("progrescash");
        const int32_t level = after->getInt("levelno");
        const bool before = cash == 10.0f && progress == 0.9f && level == 2;
        const bool sold = cash == 15.0f && progress == 0.0f && level == 3;
        EXPECT_TRUE(before || sold)
            << "cash " << cash << ", progress " << progress << ", level " << level;
        if (!stopped) {
            EXPECT_TRUE(sold);
            break;
        }
        ++stops;
    }
    EXPECT_GE(stops, 1);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace sg
