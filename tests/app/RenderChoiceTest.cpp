// The scene's quality: the player's setting picks the lighting and the resolution, and the
// command line's --render-scale and --lighting each win over it when given.

#include "app/RenderChoice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sg {
namespace {

using Lighting = RenderScale::Lighting;

// Each row passes through parseOptions and then renderChoice, so the spelling of the options is
// tested along with the choice.
TEST(RenderChoice, TheSettingChoosesAndTheCommandLineWins) {
    struct Case {
        const char* what;
        int32_t quality;
        std::vector<std::string> args;
        RenderChoice expected;
    };
    // An option left out differs from one given as auto: quality 1 alone yields 0.75 and
    // per-vertex lighting, but with both options on auto it yields no scale and automatic
    // lighting.
    const Case cases[] = {
        {"automatic", 0, {}, {std::nullopt, Lighting::Automatic}},
        {"low", 1, {}, {0.75f, Lighting::PerVertex}},
        {"high", 2, {}, {1.0f, Lighting::PerPixel}},
        {"low, a scale given", 1, {"--render-scale", "0.5"}, {0.5f, Lighting::PerVertex}},
        {"high, lighting given", 2, {"--lighting", "vertex"}, {1.0f, Lighting::PerVertex}},
        {"low, auto given",
         1,
         {"--render-scale", "auto", "--lighting", "auto"},
         {std::nullopt, Lighting::Automatic}},
        {"automatic, both given",
         0,
         {"--render-scale", "0.8", "--lighting", "pixel"},
         {0.8f, Lighting::PerPixel}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> words = {"storegame"};
        words.insert(words.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        // These pointers lead into the strings of words, which must be complete by now: a later
        // insert could move them.
        for (std::string& w : words) argv.push_back(w.data());
        std::string error;
        std::optional<Options> opt =
            parseOptions(static_cast<int>(argv.size()), argv.data(), error);
        // An empty result must end the test here, because *opt is read next.
        ASSERT_TRUE(opt) << error;
        const RenderChoice got = renderChoice(c.quality, *opt);
        // An empty scale equals only another empty one, not 1.0.
        EXPECT_EQ(got.scale, c.expected.scale);
        EXPECT_EQ(got.lighting, c.expected.lighting);
    }
}

}  // namespace
}  // namespace sg
