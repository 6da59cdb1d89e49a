#pragma once
// The player's settings: sound, controls, comfort, reading and quality. Each lives in the
// settings store under a key of its own ("pref_..."; StoredKeys.cpp says what each may hold and
// what a value out of its range reads as, and gives its default) and applies to the running game
// at once: the sound buses, the look speeds, the on-screen controls, the walking view, the
// camera flights, the text and the look of the HUD, the render quality. The defaults are the
// game as it always played.

#include <array>
#include <cstdint>
#include <string_view>

namespace sg {

struct PlayerSettings {
    enum class Quality : int32_t { Automatic = 0, Low = 1, High = 2 };

    // Every value is a whole number; switches are 0 or 1.
    int32_t musicVolume, effectsVolume, voiceVolume;  ///< percent
    int32_t muteAll;
    int32_t touchLookSpeed, mouseLookSpeed;  ///< percent of the normal speed
    int32_t invertLook, leftHanded;
    int32_t controlSize;  ///< 0 small, 1 medium, 2 large
    int32_t stickFollows;
    int32_t fieldOfView;  ///< vertical degrees
    int32_t cameraBob, reducedFlights;
    int32_t textSize;  ///< 0 normal, 1 large, 2 largest
    int32_t highContrast, signs;
    int32_t quality;  ///< a Quality

    /// The defaults (the stored keys' start values).
    PlayerSettings();
    bool operator==(const PlayerSettings&) const = default;

    /// A setting and its stored key.
    struct Field {
        std::string_view key;
        int32_t PlayerSettings::*value;
    };
    static const std::array<Field, 17>& fields();
    /// The field stored under `key`; null for another key.
    static const Field* field(std::string_view key);
    /// The smallest and largest value of a field.
    static int32_t minimum(const Field& f);
    static int32_t maximum(const Field& f);

    /// Reads every setting from the current settings store (absent keys: the defaults).
    static PlayerSettings load();
    /// Writes every setting to the current settings store, in one batch.
    void save() const;

    /// The settings the game follows now (the last applied).
    static const PlayerSettings& current();
    /// Makes `s` the settings the game follows, at once.
    static void apply(const PlayerSettings& s);
    /// Counts the applies, so that what follows a setting can tell it changed.
    static uint32_t generation();

    /// What the steps mean: the text scale of each text size, the size of the on-screen
    /// controls of each control size, the head's bob while walking.
    static float textScale(int32_t step);
    static float controlScale(int32_t step);
    static constexpr float kBobMetres = 0.035f;
};

}  // namespace sg
