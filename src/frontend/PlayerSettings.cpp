/*
 * Holds the player's options as whole numbers and carries them between the settings store and the
 * systems that use them. One table pairs each key with its member, and the constructor, `load`,
 * `save` and the lookups run over it; ranges and start values come from the key's stored meaning.
 * `load` and `save` touch only the store, so values take effect only through `apply`.
 */
#include "frontend/PlayerSettings.h"

#include <algorithm>

#include "frontend/CameraFlight.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/FirstPersonController.h"
#include "platform/input/InputState.h"
#include "platform/input/TouchLayout.h"
#include "platform/persist/GameKeys.h"
#include "platform/persist/SettingsStore.h"
#include "platform/persist/StoredKeys.h"
#include "platform/ui/UiStyle.h"

namespace sg {

namespace {

using P = PlayerSettings;

// A member without a row here is neither given its start value by the constructor nor loaded or
// saved. The count 17 is repeated in the type that `fields` returns.
constexpr std::array<P::Field, 17> kFields = {{
    {keys::musicVolume.name, &P::musicVolume},
    {keys::effectsVolume.name, &P::effectsVolume},
    {keys::voiceVolume.name, &P::voiceVolume},
    {keys::muteAll.name, &P::muteAll},
    {keys::touchLookSpeed.name, &P::touchLookSpeed},
    {keys::mouseLookSpeed.name, &P::mouseLookSpeed},
    {keys::invertLook.name, &P::invertLook},
    {keys::leftHanded.name, &P::leftHanded},
    {keys::controlSize.name, &P::controlSize},
    {keys::stickFollows.name, &P::stickFollows},
    {keys::fieldOfView.name, &P::fieldOfView},
    {keys::cameraBob.name, &P::cameraBob},
    {keys::reducedFlights.name, &P::reducedFlights},
    {keys::textSize.name, &P::textSize},
    {keys::highContrast.name, &P::highContrast},
    {keys::signs.name, &P::signs},
    {keys::quality.name, &P::quality},
}};

// A key with no meaning gets a default one; it is static, so the returned reference stays valid.
const storedkeys::Meaning& meaningOf(const P::Field& f) {
    static const storedkeys::Meaning none{};
    const storedkeys::Meaning* m = storedkeys::find(f.key);
    return m ? *m : none;
}

// Built on first use, because its constructor already looks up the stored keys.
P& applied() {
    static P s;
    return s;
}
// Rises on every `apply`, even with equal values, so a caller can compare numbers to see that
// settings were applied again.
uint32_t g_generation = 0;

float percent(int32_t v) {
    return static_cast<float>(v) / 100.0f;
}

}  // namespace

PlayerSettings::PlayerSettings() {
    for (const Field& f : kFields) this->*f.value = static_cast<int32_t>(meaningOf(f).start);
}

const std::array<P::Field, 17>& PlayerSettings::fields() {
    return kFields;
}

const P::Field* PlayerSettings::field(std::string_view key) {
    for (const Field& f : kFields)
        if (f.key == key) return &f;
    return nullptr;
}

int32_t PlayerSettings::minimum(const Field& f) {
    return static_cast<int32_t>(meaningOf(f).min);
}

int32_t PlayerSettings::maximum(const Field& f) {
    return static_cast<int32_t>(meaningOf(f).max);
}

PlayerSettings PlayerSettings::load() {
    // The constructor has filled in the start values, which serve as the fallbacks passed to
    // `GetInt`.
    PlayerSettings s;
    // The store reads each key through its meaning: what comes back is in range.
    for (const Field& f : kFields) s.*f.value = Settings::GetInt(f.key, s.*f.value);
    return s;
}

void PlayerSettings::save() const {
    // Lives until the function returns, so all the writes below fall within one batch.
    Settings::Batch batch;
    for (const Field& f : kFields) Settings::SetInt(f.key, this->*f.value);
}

const PlayerSettings& PlayerSettings::current() {
    return applied();
}

uint32_t PlayerSettings::generation() {
    return g_generation;
}

// Step 1 gives 1.15; steps outside the table take the nearest end, so 7 gives 1.3.
float PlayerSettings::textScale(int32_t step) {
    constexpr float kScales[3] = {1.0f, 1.15f, 1.3f};
    return kScales[std::clamp(step, 0, 2)];
}

// Here the middle step, 1, is the plain size, whereas for text it is step 0.
float PlayerSettings::controlScale(int32_t step) {
    constexpr float kScales[3] = {0.8f, 1.0f, 1.2f};
    return kScales[std::clamp(step, 0, 2)];
}

void PlayerSettings::apply(const PlayerSettings& s) {
    applied() = s;
    ++g_generation;

    audiobus::setLevel(AudioBus::Music, percent(s.musicVolume));
    audiobus::setLevel(AudioBus::Effects, percent(s.effectsVolume));
    audiobus::setLevel(AudioBus::Voice, percent(s.voiceVolume));
    // Muting is separate from the levels, which are passed on even while muted.
    audiobus::setMuted(s.muteAll != 0);

    // Filled by position, mouse before touch; swapping the two would still compile.
    Input::state().lookTuning = {percent(s.mouseLookSpeed), percent(s.touchLookSpeed),
                                 s.invertLook != 0};
    TouchLayout::setOptions({s.leftHanded != 0, controlScale(s.controlSize), s.stickFollows != 0});

    // Switching the bob off is passed on as a height of zero.
    FirstPersonController::comfort() = {static_cast<float>(s.fieldOfView),
                                        s.cameraBob != 0 ? kBobMetres : 0.0f};
    // `pose` reads this flag on every call, so a flight under way changes over at its next update.
    CameraFlight::reducedFlights = s.reducedFlights != 0;

    ui::style() = {textScale(s.textSize), s.highContrast != 0};
}

}  // namespace sg
