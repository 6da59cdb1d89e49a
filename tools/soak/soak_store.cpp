// The open store left running for hours, headless, as a soak: customers served the moment they
// reach the counter and empty shelves filled again (as in the store-hour benchmark), the scene
// saved and loaded again at the end of every hour as a player's pause and restart would. Once an
// hour it prints the game time, customers served, live objects (now and the most seen), the
// resident memory and the wall time; it fails when an hour serves only a handful of customers
// (they got stuck) or when the live objects or the memory keep growing.
//
//   soak_store [HOURS]          (default 8)
//
// Built in every preset; under the asan preset AddressSanitizer and LeakSanitizer watch it
// (a leak makes the exit status non-zero). There AddressSanitizer keeps freed memory in a
// quarantine of its own (256 MB unless told otherwise), which fills over the first hours and
// looks like growth; the soak asks for a small one, so that growth it sees is the game's.

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "OpenStore.h"
#include "ServeCustomers.h"
#include "platform/save/SaveFile.h"
#include "platform/save/SceneSaveManager.h"

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer reads its defaults from here (ASAN_OPTIONS still wins).
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=8:thread_local_quarantine_size_kb=256";
}
#endif

namespace {

constexpr int kHourFrames = 216000;
constexpr int kCountEvery = 60;
/// A store whose customers keep coming serves hundreds an hour; a handful means they got stuck.
constexpr int kLeastServedInAnHour = 50;

/// Resident memory now, in MB (from /proc/self/statm).
double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1048576.0;
}

double peakResidentMb() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
    int hours = 8;
    if (argc > 1) {
        auto r = std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), hours);
        if (r.ec != std::errc{} || *r.ptr != 0 || hours < 1) {
            std::fprintf(stderr, "usage: soak_store [HOURS]\n");
            return 2;
        }
    }
    const std::filesystem::path saves =
        std::filesystem::temp_directory_path() / ("sg-soak-" + std::to_string(::getpid()));
    sg::savefile::setFolder(saves);

    int failures = 0;
    {
        sgbench::OpenStore store;
        sgbench::CustomerServer server;
        if (!store.gm || !store.spawner) {
            std::fprintf(stderr, "soak: no hub or spawner in the gameplay scene\n");
            return 1;
        }
        store.open();
        std::vector<size_t> liveAtHour;
        std::vector<double> memoryAtHour;
        size_t peak = store.liveObjects();
        const auto start = std::chrono::steady_clock::now();
        int servedBefore = 0;
        std::printf("hour  served  cash  card  live  peak-live  rss-MB  wall-s\n");
        for (int h = 1; h <= hours; ++h) {
            for (int f = 0; f < kHourFrames; ++f) {
                store.world.tick(sgbench::kDt);
                server.serveArrived(store.world);
                store.refillEmptyShelves();
                if (f % kCountEvery == 0) peak = std::max(peak, store.liveObjects());
            }
            // The player pauses (the scene is saved) and restarts the store.
            store.gm->autosave();
            sg::savefile::waitForWrites();
            if (!store.reload()) {
                std::fprintf(stderr, "soak: the gameplay scene did not come back in hour %d\n", h);
                return 1;
            }
            store.open();
            const int servedThisHour = server.served() - servedBefore;
            servedBefore = server.served();
            if (servedThisHour < kLeastServedInAnHour) {
                std::fprintf(stderr, "soak: only %d customers served in hour %d\n", servedThisHour,
                             h);
                ++failures;
            }
            const size_t live = store.liveObjects();
            const double rss = residentMb();
            liveAtHour.push_back(live);
            memoryAtHour.push_back(rss);
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf("%4d  %6d  %4d  %4d  %4zu  %9zu  %6.1f  %6.1f\n", h, server.served(),
                        server.cashSales(), server.cardSales(), live, peak, rss, wall);
            std::fflush(stdout);
        }
        std::printf("peak resident memory %.1f MB, most live objects %zu\n", peakResidentMb(),
                    peak);
        // Bounded: after the first hour (caches and pools filled) neither the objects left after
        // a restart nor the memory may keep climbing hour after hour.
        if (hours >= 3) {
            const size_t liveFirst = liveAtHour[1], liveLast = liveAtHour.back();
            if (liveLast > liveFirst + liveFirst / 10) {
                std::fprintf(stderr, "soak: live objects grew from %zu to %zu\n", liveFirst,
                             liveLast);
                ++failures;
            }
            const double memFirst = memoryAtHour[1], memLast = memoryAtHour.back();
            if (memLast > memFirst * 1.25 + 8.0) {
                std::fprintf(stderr, "soak: resident memory grew from %.1f to %.1f MB\n", memFirst,
                             memLast);
                ++failures;
            }
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(saves, ec);
    sg::savefile::setFolder({});
    return failures ? 1 : 0;
}
