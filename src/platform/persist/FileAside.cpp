/*
 * Picks one free name from the current UTC second for a file and its companions together, then
 * renames the file first and the companions after it.
 */
#include "platform/persist/FileAside.h"

#include <chrono>
#include <ctime>

namespace sg::fileaside {

namespace fs = std::filesystem;

std::string utcTimestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

fs::path withSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    // `+=` adds no separator, as `/=` would: "a.db" with "-wal" gives "a.db-wal".
    out += std::string(suffix);
    return out;
}

bool moveAside(const fs::path& file, std::span<const std::string_view> companions, fs::path& aside,
               std::string& error) {
    std::error_code ec;
    const std::string base = ".damaged-" + utcTimestamp();
    for (int n = 1;; ++n) {
        // Try 1 has no number and try 1000 ends in "-1000"; after that nothing has been renamed.
        if (n > 1000) {
            error = "no free name next to it";
            return false;
        }
        aside = withSuffix(file, n == 1 ? base : base + "-" + std::to_string(n));
        // symlink_status doesn't follow links, so a dangling link also counts as taken; rename
        // would replace it.
        bool taken = fs::exists(fs::symlink_status(aside, ec));
        for (std::string_view c : companions)
            taken = taken || fs::exists(fs::symlink_status(withSuffix(aside, c), ec));
        if (!taken) break;
    }
    fs::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    for (std::string_view c : companions) {
        const fs::path companion = withSuffix(file, c);
        if (!fs::exists(fs::symlink_status(companion, ec))) continue;
        fs::rename(companion, withSuffix(aside, c), ec);
        // The file already sits at `aside` here and is not moved back.
        if (ec) {
            error = "moved the file but not " + companion.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace sg::fileaside
