/*
 * Counts passes through named points and, as the setting asks, kills the process at a chosen pass
 * or tells a guarded step to fail. The setting is parsed at the first call to reach or failing and
 * condensed into g_mode, so with no point armed later calls return after one atomic load.
 * Otherwise they take the mutex in State, which guards the flags, the target and the counts.
 */
#include "platform/sys/FailPoint.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

namespace sg::failpoint {

namespace {

struct State {
    std::mutex mutex;
    bool counting = false;
    bool failing = false;  // the target fails instead of killing
    std::string target;    // the point that kills (or fails), when not counting
    long killAt = 0;
    std::map<std::string, long, std::less<>> counts;
};

// Never destroyed: the save writer's thread can reach a point while the game is exiting, after
// function-local statics made later than the writer are gone.
State& state() {
    static State* s = new State;
    return *s;
}

// 0: not read yet, 1: no point is armed, 2: armed or counting.
std::atomic<int> g_mode{0};

void printCounts() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    for (const auto& [name, n] : s.counts)
        std::fprintf(stderr, "failpoint %s reached %ld times\n", name.c_str(), n);
}

void configure(const std::string& setting) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.counts.clear();
    s.counting = false;
    s.failing = false;
    s.target.clear();
    s.killAt = 0;
    if (setting == "count") {
        s.counting = true;
    } else if (setting.size() > 5 && setting.ends_with(":fail")) {
        s.failing = true;
        s.target = setting.substr(0, setting.size() - 5);
    } else if (size_t colon = setting.rfind(':'); colon != std::string::npos && colon > 0) {
        // "scene-save-after-rename:2" splits at its last colon, so the second pass kills. A count
        // of 0, trailing characters or a number too big for long leave the target empty and
        // nothing armed.
        long n = 0;
        const char* first = setting.data() + colon + 1;
        const char* last = setting.data() + setting.size();
        auto r = std::from_chars(first, last, n);
        if (r.ec == std::errc{} && r.ptr == last && n > 0) {
            s.target = setting.substr(0, colon);
            s.killAt = n;
        }
    }
    if (!s.counting && s.target.empty() && !setting.empty())
        std::fprintf(stderr,
                     "failpoint: SG_FAILPOINT=\"%s\" is neither \"count\", NAME:N nor NAME:fail\n",
                     setting.c_str());
    // Stored last: a thread that reads 2 without the lock finds the state filled in once it takes
    // the lock.
    g_mode.store(s.counting || !s.target.empty() ? 2 : 1, std::memory_order_release);
}

void configureFromEnvironment() {
    static std::once_flag once;
    // A second thread arriving during the first read waits here, so it does not go on with g_mode
    // still 0.
    std::call_once(once, [] {
        const char* v = std::getenv("SG_FAILPOINT");
        configure(v ? v : "");
        if (state().counting) std::atexit(printCounts);
    });
}

}  // namespace

void reach(std::string_view name) {
    int mode = g_mode.load(std::memory_order_acquire);
    if (mode == 0) {
        configureFromEnvironment();
        mode = g_mode.load(std::memory_order_acquire);
    }
    if (mode != 2) return;
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.failing || (!s.counting && name != s.target)) return;
    auto it = s.counts.find(name);
    if (it == s.counts.end()) it = s.counts.emplace(std::string(name), 0).first;
    // With NAME:3 the first two passes return and the third sends the signal; killAt stays 0 while
    // counting, and a count is at least 1 here.
    if (++it->second == s.killAt && !s.counting) ::kill(::getpid(), SIGKILL);
}

bool failing(std::string_view name) {
    int mode = g_mode.load(std::memory_order_acquire);
    if (mode == 0) {
        configureFromEnvironment();
        mode = g_mode.load(std::memory_order_acquire);
    }
    if (mode != 2) return false;
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.failing && name == s.target;
}

void configureForTest(const std::string& setting) {
    // Leaves g_mode non-zero, so a first reach after this does not read the environment over it.
    configure(setting);
}

long reached(std::string_view name) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    auto it = s.counts.find(name);
    return it == s.counts.end() ? 0 : it->second;
}

}  // namespace sg::failpoint
