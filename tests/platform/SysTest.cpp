// Random numbers, opening web links and what the game reads from the system.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/Log.h"
#include "platform/sys/Links.h"
#include "platform/sys/Random.h"
#include "platform/sys/SystemInfo.h"

namespace sg {
namespace {

namespace fs = std::filesystem;

/// Sets an environment variable for the test's duration and puts the old value back.
class EnvOverride {
public:
    EnvOverride(const char* name, const char* value) : m_name(name) {
        // The pointer from getenv may stop being valid once setenv changes the variable, so the
        // old value is copied first. An unset variable leaves m_old empty, which keeps it distinct
        // from one set to an empty string.
        if (const char* old = std::getenv(name)) m_old = std::string(old);
        // A null value removes the variable, while "" sets it to an empty string; the locale tests
        // need both states.
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Overrides of one name undo correctly when destroyed in reverse order of creation, as locals
    // are. Only the environment is restored: after changing TZ the caller still has to call
    // tzset().
    ~EnvOverride() {
        if (m_old)
            setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }
    // A copy would put the old value back a second time, possibly over a newer override.
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// ---------------------------------------------------------------------------------------------
// Random

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    // The generator is taken by reference, so each call moves it on by 150 draws. Mixing the three
    // kinds also checks that they advance the sequence in the same way for equal seeds.
    auto draw = [](Random& r) {
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(static_cast<float>(r.range(0, 1000)));
            out.push_back(r.range(-2.0f, 2.0f));
            out.push_back(r.value());
        }
        return out;
    };
    Random a(42), b(42), c(43);
    std::vector<float> first = draw(a);
    EXPECT_EQ(first, draw(b));
    EXPECT_NE(first, draw(c));
    // By now a is 150 draws into its sequence, so only a full reset of its state can reproduce the
    // first list.
    a.seed(42);
    EXPECT_EQ(draw(a), first) << "seeding again starts the sequence over";
    EXPECT_EQ(&Random::global(), &Random::global());
}

TEST(RandomTest, WholeNumbersStayInTheHalfOpenRange) {
    struct Case {
        int min, max;
    };
    // {3, 4} and {-1, 0} hold a single value each, and the span from INT_MIN to INT_MAX does not
    // fit in an int.
    const std::vector<Case> cases = {{0, 10}, {-5, 5}, {3, 4}, {INT_MIN, INT_MAX}, {-1, 0}};
    Random r(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = r.range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        // The difference is widened first because INT_MAX - INT_MIN would overflow an int. Only
        // narrow ranges are checked for coverage: with ten values, 2000 even draws practically
        // cannot miss one, as 0.9 to the power 2000 is about 1e-92.
        if (static_cast<long long>(c.max) - c.min <= 10) {
            EXPECT_EQ(seen.size(), static_cast<size_t>(c.max - c.min)) << "every value comes up";
        }
    }
    // An empty range gives its lower end.
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(7, 2), 7);
}

TEST(RandomTest, FractionsCoverTheClosedRange) {
    Random r(11);
    // Each starts at the opposite end of the range, so the draws themselves have to pull them
    // apart.
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        float p = r.range(2.5f, 4.0f);
        ASSERT_GE(p, 2.5f);
        ASSERT_LE(p, 4.0f);
    }
    // The closed ends need not be hit exactly; coming within a hundredth of them is enough. The
    // fixed seed keeps the outcome the same on every run.
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
    EXPECT_EQ(r.range(3.0f, 3.0f), 3.0f);
}

// ---------------------------------------------------------------------------------------------
// Links

std::vector<std::string>& logLines() {
    // The log sink captures nothing, so it reaches the list through this function. The list
    // outlives each test, which is why SetUp clears it.
    static std::vector<std::string> lines;
    return lines;
}

class LinksTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to
        // a literal.
        char pattern[] = "/tmp/sg-links-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        // Writes the number of arguments and each one in <>, then renames the file into place
        // so that the test never reads half of it.
        m_launcher = m_dir / "launcher.sh";
        // The temporary stream is destroyed at the end of this statement, so the script is flushed
        // and closed before anything can run it. The script finds its folder from $0, which makes
        // its output land in m_dir.
        std::ofstream(m_launcher) << "#!/bin/sh\n"
                                     "dir=\"$(dirname \"$0\")\"\n"
                                     "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf "
                                     "'<%s>\\n' \"$a\"; done; } > \"$dir/args.tmp\"\n"
                                     "mv \"$dir/args.tmp\" \"$dir/args.txt\"\n";
        fs::permissions(m_launcher, fs::perms::owner_all);
        Links::setLauncherForTests(m_launcher.string());
        logLines().clear();
        log::setSink([](LogLevel, std::string_view line, void*) { logLines().emplace_back(line); },
                     nullptr);
    }
    void TearDown() override {
        log::setSink(nullptr, nullptr);
        Links::setLauncherForTests("");
        // With an error code, remove_all reports a failed cleanup here instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    /// What the launcher wrote, once it has run (empty after a few seconds without it).
    std::string waitForArgs() {
        fs::path out = m_dir / "args.txt";
        // At most 500 waits of 10 ms, so about five seconds. Existence is a sufficient signal
        // because the file appears by a rename, already complete.
        for (int i = 0; i < 500 && !fs::exists(out); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // If the file never came, the stream fails to open, nothing is inserted and the result is
        // an empty string.
        std::ifstream in(out);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    fs::path m_dir;
    fs::path m_launcher;
};

TEST_F(LinksTest, AHostileLinkArrivesAsOneUntouchedArgument) {
    fs::path victim = m_dir / "victim";
    fs::create_directory(victim);
    fs::path pwned = m_dir / "pwned";
    fs::path ticked = m_dir / "ticked";
    // Each piece would leave a trace if a shell interpreted it: rm would delete victim, the two
    // touch commands would create pwned and ticked, and the pipe would create piped. The spaces
    // would also raise the argument count above 1.
    std::string url = "https://shop.example/rate?id=1&x=2; rm -rf " + victim.string() +
                      " $(touch " + pwned.string() + ") `touch " + ticked.string() +
                      "` 'single' \"double\" | cat > " + (m_dir / "piped").string();
    ASSERT_TRUE(Links::open(url));
    // This wait has to precede the file checks, since missing files prove nothing until the
    // launcher has run.
    EXPECT_EQ(waitForArgs(), "1\n<" + url + ">\n");
    EXPECT_TRUE(fs::exists(victim));
    EXPECT_FALSE(fs::exists(pwned));
    EXPECT_FALSE(fs::exists(ticked));
    EXPECT_FALSE(fs::exists(m_dir / "piped"));

    // The helper process is reaped at once and the handler is not our child: nothing is left
    // for this process to wait for.
    int status = 0;
    // waitpid would return 0 for a child still running and its pid for one that had ended; -1 with
    // ECHILD means there are no children. errno is cleared so that the code can only come from
    // this call.
    errno = 0;
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(LinksTest, OnlyPlainWebLinksAreAccepted) {
    struct Case {
        std::string url;
        bool accepted;
    };
    // A space is accepted inside a link but not before it, and the scheme may be in capitals. The
    // row with the NUL passes its length, 21 characters plus the NUL and the x, because otherwise
    // the string would end at the NUL and equal a plain link.
    const std::vector<Case> cases = {
        {"https://shop.example/rate", true},
        {"http://shop.example", true},
        {"HTTPS://SHOP.EXAMPLE/Rate", true},
        {"https://shop.example/a b", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://files.example/list", false},
        {"mailto:help@shop.example", false},
        {"shop.example", false},
        {"", false},
        {"http://", false},
        {"https://", false},
        {" https://shop.example", false},
        {"-https://shop.example", false},
        {"https://shop.example/\nrm -rf /", false},
        {"https://shop.example/\tx", false},
        {"https://shop.example/\rx", false},
        {std::string("https://shop.example/\0x", 23), false},
        {"https://shop.example/\x7f", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(Links::isAcceptable(c.url), c.accepted);
        // Accepted links are not opened in the loop, so args.txt does not exist before the final
        // link is launched.
        if (c.accepted) continue;
        logLines().clear();
        EXPECT_FALSE(Links::open(c.url));
        EXPECT_EQ(logLines().size(), 1u) << "a refused link is logged";
    }
    // None of the refused links reached the launcher: the next one it gets is the good one.
    ASSERT_TRUE(Links::open("https://shop.example/after"));
    EXPECT_EQ(waitForArgs(), "1\n<https://shop.example/after>\n");
}

TEST_F(LinksTest, AMissingHandlerIsReported) {
    // The failure to start has to be known before open returns, since its result must be false.
    Links::setLauncherForTests((m_dir / "no-such-launcher").string());
    EXPECT_FALSE(Links::open("https://shop.example/"));
    ASSERT_FALSE(logLines().empty());
}

TEST_F(LinksTest, WithoutADesktopSessionNothingIsStarted) {
    EnvOverride display("DISPLAY", nullptr);
    EnvOverride wayland("WAYLAND_DISPLAY", nullptr);
    Links::setLauncherForTests("");
    EXPECT_FALSE(Links::open("https://shop.example/"));
    ASSERT_EQ(logLines().size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// System information

TEST(SystemInfoTest, LanguageComesFromTheFirstLocaleVariableSet) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    // An empty variable is passed over, so "" then fr_FR gives fr. "C" and "POSIX" count as set
    // and end the search with en, even when LANG names German. The language is the part before the
    // first _, . or @, in lower case: DE_de gives de.
    const std::vector<Case> cases = {
        {nullptr, nullptr, "en_US.UTF-8", "en"}, {"de_DE.UTF-8", "fr_FR", "es_ES", "de"},
        {"", "fr_FR.UTF-8", "es_ES", "fr"},      {nullptr, nullptr, "pt_BR", "pt"},
        {nullptr, nullptr, nullptr, "en"},       {"", "", "", "en"},
        {"C", nullptr, "de_DE.UTF-8", "en"},     {nullptr, "POSIX", "de_DE", "en"},
        {nullptr, nullptr, "C.UTF-8", "en"},     {nullptr, nullptr, "sr_RS@latin", "sr"},
        {nullptr, nullptr, "ja", "ja"},          {nullptr, nullptr, "DE_de", "de"},
    };
    for (const Case& c : cases) {
        // Null entries are shown as "-", because building a std::string from a null pointer is
        // undefined.
        SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " +
                     (c.lcMessages ? c.lcMessages : "-") + " " + (c.lang ? c.lang : "-"));
        EXPECT_EQ(SystemInfo::languageFrom(c.lcAll, c.lcMessages, c.lang), c.expected);
    }

    // LC_ALL is removed because a value from the surrounding environment would win over the
    // LC_MESSAGES set next.
    EnvOverride all("LC_ALL", nullptr);
    EnvOverride messages("LC_MESSAGES", "es_ES.UTF-8");
    EnvOverride lang("LANG", "en_US.UTF-8");
    EXPECT_EQ(SystemInfo::language(), "es");
}

TEST(SystemInfoTest, LocalTimeFollowsTheTimeZone) {
    struct Case {
        const char* tz;
        std::time_t when;
        LocalTime expected;  // hour, minute, second, day, month, year
    };
    // In TZ strings the sign is the offset to add to reach UTC, so JST-9 is nine hours ahead:
    // 22:13:20 on the 14th becomes 07:13:20 on the 15th. EST5 is five behind, which keeps 23:59:59
    // UTC on 31 December at 18:59:59 that day. Months count from 1 and years are written in full,
    // unlike in struct tm.
    const std::vector<Case> cases = {
        {"UTC0", 1700000000, {22, 13, 20, 14, 11, 2023}},
        {"JST-9", 1700000000, {7, 13, 20, 15, 11, 2023}},
        {"UTC0", 0, {0, 0, 0, 1, 1, 1970}},
        {"EST5", 1704067199, {18, 59, 59, 31, 12, 2023}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tz) + " " + std::to_string(c.when));
        EnvOverride tz("TZ", c.tz);
        // The C library keeps its own copy of the zone, and not every conversion function rereads
        // TZ, so the change is applied explicitly.
        tzset();
        LocalTime t = SystemInfo::localTimeAt(c.when);
        EXPECT_EQ(t.hour, c.expected.hour);
        EXPECT_EQ(t.minute, c.expected.minute);
        EXPECT_EQ(t.second, c.expected.second);
        EXPECT_EQ(t.day, c.expected.day);
        EXPECT_EQ(t.month, c.expected.month);
        EXPECT_EQ(t.year, c.expected.year);
    }
    // The last override has restored TZ by now, but the library still holds the EST5 rules until
    // it reads the variable again.
    tzset();
}

}  // namespace
}  // namespace sg
