// The story's small pieces: the board's cut of a typed name, the spinning tyre, the delayed
// hiding and the camera flights' cuts.

#include <gtest/gtest.h>

#include <cmath>

#include "frontend/BoardText.h"
#include "frontend/CameraFlight.h"
#include "frontend/DisableObjects_Cloth.h"
#include "frontend/rotatetyre.h"
#include "platform/object/World.h"
#include "platform/scene/Camera.h"

namespace sg::test {
namespace {

struct BoardCase {
    const char* typed;
    const char* shown;
};

TEST(BoardText, ShowsTheFirstLineAsTypedAndCutsWhatRunsOver) {
    const BoardCase cases[] = {
        {"Corner Threads", "Corner Threads"},
        {"", ""},
        {"  Spaced  ", "  Spaced  "},
        {"Top\nBottom", "Top"},
        {"Win\r\nDows", "Win"},
        {"Tab\tbed", "Tab bed"},
        {"Caf\xC3\xA9 Mode", "Caf\xC3\xA9 Mode"},
        {"Bad\xFF\xC3 byte", "Bad byte"},  // a stray byte and a cut-off sequence
        {"Over\xC0\xAFlong", "Overlong"},  // an over-long slash is not text
        {"WWWWWWWWWWWWWWWWWWWW", "WWWWWWWWWWWW\xE2\x80\xA6"},  // wide letters: few fit
        {"iiiiiiiiiiiiiiiiiiii", "iiiiiiiiiiiiiiiiiiii"},      // narrow ones: all of them
        {"MAPLE LANE OUTFITTERS", "MAPLE LANE OUTFITTERS"},    // the default name fits
        {"Maple Lane Outfitters and Sons", "Maple Lane Outfitters a\xE2\x80\xA6"},
    };
    for (const BoardCase& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string out = boardText(c.typed);
        EXPECT_EQ(out, c.shown);
        EXPECT_LE(boardTextWidth(out), kBoardWidthInLetters);
    }
}

TEST(BoardText, NeverSplitsACharacterWhenCutting) {
    std::string typed;
    for (int i = 0; i < 40; ++i) typed += "\xC3\x89";  // É
    std::string out = boardText(typed);
    ASSERT_GT(out.size(), 3u);
    EXPECT_EQ(out.substr(out.size() - 3), "\xE2\x80\xA6");
    std::string body = out.substr(0, out.size() - 3);
    ASSERT_EQ(body.size() % 2, 0u);
    for (size_t i = 0; i < body.size(); i += 2) EXPECT_EQ(body.substr(i, 2), "\xC3\x89");
}

TEST(Rotatetyre, TurnsMinus150DegreesAboutItsOwnUpEveryFrameWhateverTheFrameTime) {
    World world;
    GameObject& holder = world.createObject("Axle");
    holder.setLocalRotation(Quat::axisAngle(Vec3::forward(), 90));
    GameObject& tyre = holder.createChild("Tyre");
    auto& spin = tyre.addComponent<rotatetyre>();
    EXPECT_FLOAT_EQ(spin.getSpeed(), -150.0f);
    world.tick(1.0f / 60.0f);
    world.tick(1.0f / 20.0f);  // a long frame turns no further
    Vec3 mark{1, 0, 0};
    Vec3 expected = Quat::axisAngle(Vec3::up(), -300.0f).rotate(mark);
    Vec3 got = tyre.localRotation().rotate(mark);
    EXPECT_NEAR(got.x, expected.x, 1e-4f);
    EXPECT_NEAR(got.y, expected.y, 1e-4f);
    EXPECT_NEAR(got.z, expected.z, 1e-4f);
}

TEST(DisableObjectsCloth, HidesItsObjectAfterTheDelayCountedFromEachEnabling) {
    World world;
    GameObject& host = world.createObject("Host");
    GameObject& target = world.createObject("Target");
    auto& hider = host.addComponent<DisableObjects_Cloth>();
    hider.offobject = &target;
    hider.time_ = 1.0f;
    auto run = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) world.tick(1.0f / 60.0f);
    };
    host.setActive(false);
    host.setActive(true);
    run(0.6f);
    host.setActive(false);  // the wait under way is dropped
    host.setActive(true);
    run(0.6f);
    EXPECT_TRUE(target.activeSelf()) << "the wait starts afresh";
    run(0.5f);
    EXPECT_FALSE(target.activeSelf());
}

// Camera flights reduced: a flight that carries a camera cuts to each of its points in turn,
// holding each for an equal share of the time; what carries no camera (the car) glides on.
TEST(CameraFlightCuts, ACameraCutsFromPointToPointAndACarStillGlides) {
    struct Reset {
        ~Reset() { CameraFlight::reducedFlights = false; }
    } reset;
    World world;
    auto flight = [&](const char* name, bool camera) -> CameraFlight& {
        GameObject& o = world.createObject(name);
        if (camera) o.addComponent<Camera>();
        auto& f = o.addComponent<CameraFlight>();
        f.duration = 4.0f;
        f.points = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}};
        f.targets = {{0, 0, 5}, {10, 0, 5}, {20, 5, 5}, {30, 0, 5}};
        return f;
    };
    CameraFlight& cam = flight("Camera", true);
    CameraFlight& car = flight("Car", false);
    CameraFlight::reducedFlights = true;
    const struct {
        float seconds;
        float x;
    } shots[] = {{0.0f, 0}, {0.9f, 0}, {1.1f, 10}, {2.5f, 20}, {3.5f, 30}, {9.0f, 30}};
    for (const auto& s : shots) {
        SCOPED_TRACE(s.seconds);
        cam.pose(s.seconds);
        EXPECT_EQ(cam.gameObject()->position().x, s.x);
    }
    cam.pose(2.5f);
    EXPECT_NEAR(cam.gameObject()->forward().y, std::sqrt(0.5f), 1e-4f)
        << "facing the point's own target";
    car.pose(0.9f);
    EXPECT_GT(car.gameObject()->position().x, 0.5f) << "the car drives on between points";
    EXPECT_LT(car.gameObject()->position().x, 10.0f);
    CameraFlight::reducedFlights = false;
    cam.pose(0.9f);
    EXPECT_EQ(cam.gameObject()->position().x, car.gameObject()->position().x) << "gliding again";
}

}  // namespace
}  // namespace sg::test
