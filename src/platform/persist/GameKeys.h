#pragma once
// Every key the game stores, declared once: its name, its type, what it reads as when it was
// never stored, and a line of what it means. The game reaches its keys only through these;
// StoredKeys.cpp's table of what each key may hold is built from the same declarations, and
// docs/STORED_KEYS.md lists them (a test holds the list and the table together).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/persist/SettingsStore.h"

namespace sg::keys {

/// A whole-number key.
struct IntKey {
    std::string_view name;
    int32_t unset = 0;  ///< what it reads as when never stored
    int32_t get() const { return Settings::GetInt(name, unset); }
    void set(int32_t v) const { Settings::SetInt(name, v); }
};

/// A number key.
struct FloatKey {
    std::string_view name;
    float unset = 0.0f;
    float get() const { return Settings::GetFloat(name, unset); }
    void set(float v) const { Settings::SetFloat(name, v); }
};

/// A text key (never stored: empty).
struct StringKey {
    std::string_view name;
    std::string get() const { return Settings::GetString(name); }
    void set(std::string_view v) const { Settings::SetString(name, v); }
};

// ---- progress ---------------------------------------------------------------------------------
/// 1 once the tutorial is over (then the store saves and opens as a running business).
inline constexpr IntKey tutorialDone{"guideplayer"};
/// The player's cash, in dollars.
inline constexpr FloatKey cash{"Totalcash"};
/// Energy, spent on speeding up deliveries.
inline constexpr IntKey energy{"TotalEnergy"};
/// Progress to the next level, 0 to 1.
inline constexpr FloatKey levelProgress{"progrescash"};
/// The player's level.
inline constexpr IntKey level{"levelno"};
/// 1 once the player answered the rate-us question.
inline constexpr IntKey rated{"rateus"};
/// 1 while the player stands behind the cash counter (a restart comes back there).
inline constexpr IntKey counterTaken{"checkInCounter"};
/// 1 once the store was named.
inline constexpr IntKey storeNamed{"Storename"};
/// 0 until the story was seen: the start scene plays it first, the menu after.
inline constexpr IntKey storySeen{"StartScene"};
/// "true" or "false": whether the store was left open (empty: never stored).
inline constexpr StringKey storeOpen{"shopopen"};
/// The store's name, on the boards.
inline constexpr StringKey storeName{"NameStore"};
/// Seconds on the ads timer (a watched reward adds to it).
inline constexpr FloatKey offerSeconds{"timeconsume", 120.0f};

// ---- the shelves ------------------------------------------------------------------------------
/// The per-shelf keys: how many items a shelf holds and their kind, for the shelf of `kind`
/// ("Shirt", "Pant", "Shoes", "Bag").
inline std::string shelfCountKey(std::string_view kind) {
    return std::string(kind) + "Shelf_Count";
}
inline std::string shelfKindKey(std::string_view kind) {
    return std::string(kind) + "Shelf_Kind";
}
/// The line (variant) of T-shirts the shirt shelf holds, -1 for none.
inline constexpr IntKey shirtLine{"Shirtnumber"};
/// The line of trousers the pant shelf holds, -1 for none.
inline constexpr IntKey pantLine{"Pantnumber"};
/// The line of shoes the shoes shelf holds, -1 for none.
inline constexpr IntKey shoesLine{"Shoesnumber"};
/// The line of bags the bag shelf holds, -1 for none.
inline constexpr IntKey bagLine{"Bagnumber"};

// ---- an order on its way and the sales -------------------------------------------------------
/// The boxes of the order on its way, as a list; empty: none.
inline constexpr StringKey orderBoxes{"orderOnWay_boxes"};
/// Seconds the order still had to go when last stored.
inline constexpr FloatKey orderSeconds{"orderOnWay_seconds"};
/// When that was (seconds since the epoch, as text).
inline constexpr StringKey orderWrittenAt{"orderOnWay_writtenAt"};
/// The ticket of the order placed last (tickets only grow).
inline constexpr StringKey orderTicket{"orderOnWay_ticket"};
/// The ticket of the sale counted last (tickets only grow).
inline constexpr StringKey saleTicket{"sale_ticket"};

// ---- the player's settings (the settings panel) -----------------------------------------
/// Music volume, percent.
inline constexpr IntKey musicVolume{"pref_musicVolume"};
/// Sound effects volume, percent.
inline constexpr IntKey effectsVolume{"pref_effectsVolume"};
/// Voice volume, percent.
inline constexpr IntKey voiceVolume{"pref_voiceVolume"};
/// 1: every sound muted (the three volumes kept).
inline constexpr IntKey muteAll{"pref_muteAll"};
/// Look speed by touch, percent of the normal.
inline constexpr IntKey touchLookSpeed{"pref_touchLookSpeed"};
/// Look speed by mouse, percent of the normal.
inline constexpr IntKey mouseLookSpeed{"pref_mouseLookSpeed"};
/// 1: looking up and down inverted.
inline constexpr IntKey invertLook{"pref_invertLook"};
/// 1: the walking stick on the right, the keys on the left.
inline constexpr IntKey leftHanded{"pref_leftHanded"};
/// The on-screen controls: 0 small, 1 medium, 2 large.
inline constexpr IntKey controlSize{"pref_controlSize"};
/// 1: the walking stick comes to the thumb.
inline constexpr IntKey stickFollows{"pref_stickFollows"};
/// The walking view's field of view, vertical degrees.
inline constexpr IntKey fieldOfView{"pref_fieldOfView"};
/// 1: the head bobs while walking.
inline constexpr IntKey cameraBob{"pref_cameraBob"};
/// 1: camera flights cut instead of gliding.
inline constexpr IntKey reducedFlights{"pref_reducedFlights"};
/// Text size: 0 normal, 1 large, 2 largest.
inline constexpr IntKey textSize{"pref_textSize"};
/// 1: the high-contrast HUD.
inline constexpr IntKey highContrast{"pref_highContrast"};
/// 1: tick and cross signs at the till and the keypad.
inline constexpr IntKey signs{"pref_signs"};
/// Drawing quality: 0 automatic, 1 low, 2 high.
inline constexpr IntKey quality{"pref_quality"};

}  // namespace sg::keys
