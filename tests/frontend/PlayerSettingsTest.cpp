// The player's settings and what the game does with them: read from their stored keys, applied
// to the sound buses, the look, the on-screen controls, the walking view, the camera flights
// and the UI's look; the defaults change nothing of how the game plays.

#include "frontend/PlayerSettings.h"

#include <gtest/gtest.h>

#include <functional>

#include "frontend/CameraFlight.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/FirstPersonController.h"
#include "platform/input/InputState.h"
#include "platform/input/TouchLayout.h"
#include "platform/persist/SettingsStore.h"
#include "platform/ui/UiStyle.h"

namespace sg {
namespace {

// Checks the path of a setting from its stored key through load() into a PlayerSettings value, and
// from there through apply() into the process-wide state of sound, input, camera and UI. Storing a
// key is only the first step: the tests load and apply before they look at the result. Because
// that state outlives a test, the fixture puts the defaults back afterwards. Each test works on
// its own in-memory store, so nothing is read from or written to disk.
class PlayerSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { Settings::install(store.get()); }
    void TearDown() override {
        PlayerSettings::apply(PlayerSettings());
        // Settings holds only a raw pointer, so it is detached here, before the fixture's store is
        // destroyed with the fixture.
        Settings::install(nullptr);
    }
    std::unique_ptr<SettingsStore> store = SettingsStore::inMemory();
};

// Pins the neutral values: full volume, look factors of 1, no mirroring or bobbing. Changing a
// default in PlayerSettings changes how the game plays for everyone with nothing stored, and fails
// here.
TEST_F(PlayerSettingsTest, TheDefaultsAreTheGameAsItPlaysWithoutThem) {
    PlayerSettings::apply(PlayerSettings::load());  // nothing stored
    for (AudioBus bus : {AudioBus::Effects, AudioBus::Music, AudioBus::Voice})
        EXPECT_EQ(audiobus::heard(bus), 1.0f);
    const LookTuning& look = Input::state().lookTuning;
    EXPECT_EQ(look.mouse, 1.0f);
    EXPECT_EQ(look.touch, 1.0f);
    EXPECT_FALSE(look.invertY);
    EXPECT_FALSE(TouchLayout::options().mirrored);
    EXPECT_EQ(TouchLayout::options().scale, 1.0f);
    EXPECT_FALSE(TouchLayout::options().followsThumb);
    EXPECT_EQ(FirstPersonController::comfort().fieldOfView, 60.0f) << "a camera's own";
    EXPECT_EQ(FirstPersonController::comfort().bob, 0.0f);
    EXPECT_FALSE(CameraFlight::reducedFlights);
    EXPECT_EQ(ui::style().textScale, 1.0f);
    EXPECT_FALSE(ui::style().highContrast);
    EXPECT_EQ(PlayerSettings::current().quality, 0);
    EXPECT_EQ(PlayerSettings::current().signs, 0);
}

// Each stored setting, read at the start of a run, reaches what it sets.
TEST_F(PlayerSettingsTest, EachStoredSettingReachesWhatItSets) {
    // The check is a function because it has to be asked twice, before and after the setting is
    // applied, and reads the live state each time.
    struct Case {
        const char* key;
        int32_t stored;
        std::function<bool()> holds;
    };
    // Percentages become factors, so 40 is heard as 0.4 and a look speed of 150 gives 1.5. Sizes
    // are steps: control size 0 gives 0.8 and 2 gives 1.2, both tried because the default scale of
    // 1 lies between them.
    const Case cases[] = {
        {"pref_musicVolume", 40, [] { return audiobus::heard(AudioBus::Music) == 0.4f; }},
        {"pref_effectsVolume", 25, [] { return audiobus::heard(AudioBus::Effects) == 0.25f; }},
        {"pref_voiceVolume", 0, [] { return audiobus::heard(AudioBus::Voice) == 0.0f; }},
        {"pref_muteAll", 1, [] { return audiobus::heard(AudioBus::Effects) == 0.0f; }},
        {"pref_touchLookSpeed", 150, [] { return Input::state().lookTuning.touch == 1.5f; }},
        {"pref_mouseLookSpeed", 50, [] { return Input::state().lookTuning.mouse == 0.5f; }},
        {"pref_invertLook", 1, [] { return Input::state().lookTuning.invertY; }},
        {"pref_leftHanded", 1, [] { return TouchLayout::options().mirrored; }},
        {"pref_controlSize", 2, [] { return TouchLayout::options().scale == 1.2f; }},
        {"pref_controlSize", 0, [] { return TouchLayout::options().scale == 0.8f; }},
        {"pref_stickFollows", 1, [] { return TouchLayout::options().followsThumb; }},
        {"pref_fieldOfView", 75, [] { return FirstPersonController::comfort().fieldOfView == 75; }},
        {"pref_cameraBob", 1, [] { return FirstPersonController::comfort().bob > 0.0f; }},
        {"pref_reducedFlights", 1, [] { return CameraFlight::reducedFlights; }},
        {"pref_textSize", 1, [] { return ui::style().textScale == 1.15f; }},
        {"pref_textSize", 2, [] { return ui::style().textScale == 1.3f; }},
        {"pref_highContrast", 1, [] { return ui::style().highContrast; }},
        {"pref_signs", 1, [] { return PlayerSettings::current().signs == 1; }},
        {"pref_quality", 2, [] { return PlayerSettings::current().quality == 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        store = SettingsStore::inMemory();
        // Assigning a new store frees the previous case's one, so the new pointer must be
        // installed before any setting is read or written.
        Settings::install(store.get());
        PlayerSettings::apply(PlayerSettings());
        // The condition must be false under the defaults, otherwise its being true later would
        // prove nothing about the stored key.
        EXPECT_FALSE(c.holds()) << "already so by default";
        Settings::SetInt(c.key, c.stored);
        // Taken after the reset to defaults, which is an apply() as well, so the difference below
        // comes from the loaded settings alone.
        const uint32_t before = PlayerSettings::generation();
        PlayerSettings::apply(PlayerSettings::load());
        EXPECT_TRUE(c.holds());
        EXPECT_NE(PlayerSettings::generation(), before);
    }
}

TEST_F(PlayerSettingsTest, SavingWritesEveryKeyAndLoadingReadsItBack) {
    PlayerSettings s;
    s.voiceVolume = 10;
    s.leftHanded = 1;
    s.quality = 1;
    s.save();
    EXPECT_EQ(Settings::GetInt("pref_voiceVolume", -1), 10);
    // A field left at its default is written too: 100 comes back, not the fallback of -1 that
    // would mean a missing key.
    EXPECT_EQ(Settings::GetInt("pref_musicVolume", -1), 100);
    EXPECT_EQ(PlayerSettings::load(), s);
    for (const PlayerSettings::Field& f : PlayerSettings::fields()) {
        SCOPED_TRACE(std::string(f.key));
        EXPECT_TRUE(Settings::HasKey(f.key));
        EXPECT_LT(PlayerSettings::minimum(f), PlayerSettings::maximum(f));
        // Compares addresses, so field() has to return the very entry of the table that fields()
        // lists, not a copy.
        EXPECT_EQ(PlayerSettings::field(f.key), &f);
    }
    // A key that is not among the player's settings gives null, so callers must check the result.
    EXPECT_EQ(PlayerSettings::field("levelno"), nullptr);
}

}  // namespace
}  // namespace sg
