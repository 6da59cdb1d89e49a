#include "platform/persist/StoredKeys.h"

#include "platform/persist/GameKeys.h"

#include <array>
#include <cmath>

namespace sg::storedkeys {

namespace {

constexpr std::array<std::string_view, 5> kShelfKinds = {"", "Shirt", "Pant", "Shoes", "Bag"};
constexpr std::array<std::string_view, 3> kShopOpen = {"", "true", "false"};

/// One of the player's settings (the settings panel's): a whole number in [min, max] whose
/// default is `start`. Amounts (a volume, a speed) outside come to the nearest end; choices and
/// switches outside, or a value of another type, go back to the default.
constexpr Meaning setting(keys::IntKey key, double min, double max, double start,
                          Outside outside = Outside::Start) {
    Meaning m{key.name, Type::Int, min, max, start, outside};
    m.otherTypeToStart = true;
    return m;
}

// Ranges are what the game itself can reach, with room to spare: a level far beyond the last
// unlock, more cash than a store can take in years. A shelf holds 4 boards of 6 items.
constexpr Meaning kMeanings[] = {
    {keys::tutorialDone.name, Type::Int, 0, 1},
    {keys::cash.name, Type::Float, 0, 1e9, 0},
    {keys::energy.name, Type::Int, 0, 1e6},
    {keys::levelProgress.name, Type::Float, 0, 1.5, 0},  // reaches 1.0000001 just before a level-up
    {keys::level.name, Type::Int, 0, 10000},
    // Flags the game tests for exactly 1: anything else means no. The start scene only tells 0
    // (the story) from anything else (the menu).
    {keys::rated.name, Type::Int, 0, 1, 0, Outside::Start},
    {keys::counterTaken.name, Type::Int, 0, 1, 0, Outside::Start},
    {keys::storeNamed.name, Type::Int, 0, 1, 0, Outside::Start},
    {keys::storySeen.name, Type::Int, 0, 1, 1, Outside::Start},
    {keys::storeOpen.name, Type::String, 0, 0, 0, Outside::Nearest, kShopOpen},
    {keys::storeName.name, Type::String, 0, 0, 0, Outside::Nearest, {}, 256},
    {keys::offerSeconds.name, Type::Float, 0, 1e7, 120},
    {"*Shelf_Count", Type::Int, 0, 24},
    {"*Shelf_Kind", Type::String, 0, 0, 0, Outside::Nearest, kShelfKinds},
    // A variant that names no line of its kind is no variant (-1): the shelf that stored it
    // comes back empty rather than with items of some other line.
    {keys::shirtLine.name, Type::Int, -1, 3, -1, Outside::Start},
    {keys::pantLine.name, Type::Int, -1, 3, -1, Outside::Start},
    {keys::shoesLine.name, Type::Int, -1, 3, -1, Outside::Start},
    {keys::bagLine.name, Type::Int, -1, 3, -1, Outside::Start},
    {keys::orderBoxes.name, Type::String, 0, 0, 0, Outside::Nearest, {}, 4096},
    {keys::orderSeconds.name, Type::Float, 0, 86400, 0},
    {keys::orderWrittenAt.name, Type::String, 0, 0, 0, Outside::Nearest, {}, 32},
    {keys::orderTicket.name, Type::String, 0, 0, 0, Outside::Nearest, {}, 32},
    {keys::saleTicket.name, Type::String, 0, 0, 0, Outside::Nearest, {}, 32},
    // The player's settings. Volumes are percent; look speeds percent of the normal speed; the
    // field of view vertical degrees; the steps: control size small / medium / large, text size
    // normal / large / largest, quality automatic / low / high.
    setting(keys::musicVolume, 0, 100, 100, Outside::Nearest),
    setting(keys::effectsVolume, 0, 100, 100, Outside::Nearest),
    setting(keys::voiceVolume, 0, 100, 100, Outside::Nearest),
    setting(keys::muteAll, 0, 1, 0),
    setting(keys::touchLookSpeed, 25, 300, 100, Outside::Nearest),
    setting(keys::mouseLookSpeed, 25, 300, 100, Outside::Nearest),
    setting(keys::invertLook, 0, 1, 0),
    setting(keys::leftHanded, 0, 1, 0),
    setting(keys::controlSize, 0, 2, 1),
    setting(keys::stickFollows, 0, 1, 0),
    setting(keys::fieldOfView, 60, 90, 60, Outside::Nearest),
    setting(keys::cameraBob, 0, 1, 0),
    setting(keys::reducedFlights, 0, 1, 0),
    setting(keys::textSize, 0, 2, 0),
    setting(keys::highContrast, 0, 1, 0),
    setting(keys::signs, 0, 1, 0),
    setting(keys::quality, 0, 2, 0),
};

bool matches(std::string_view pattern, std::string_view key) {
    if (pattern.starts_with('*')) {
        const std::string_view suffix = pattern.substr(1);
        return key.size() > suffix.size() && key.ends_with(suffix);
    }
    return pattern == key;
}

std::string number(double v) {
    if (std::isnan(v)) return "not a number";
    if (std::isinf(v)) return v > 0 ? "infinite" : "minus infinite";
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

/// Cuts `s` to at most `n` bytes without splitting a UTF-8 sequence.
void cutUtf8(std::string& s, std::size_t n) {
    if (s.size() <= n) return;
    std::size_t end = n;
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
    s.resize(end);
}

}  // namespace

const Meaning* find(std::string_view key) {
    for (const Meaning& m : kMeanings)
        if (matches(m.key, key)) return &m;
    return nullptr;
}

std::span<const Meaning> all() {
    return kMeanings;
}

namespace {
const char* typeName(Type t) {
    return t == Type::Int ? "a whole number" : (t == Type::Float ? "a decimal number" : "text");
}

Type typeOf(const SettingValue& v) {
    return std::holds_alternative<int32_t>(v)
               ? Type::Int
               : (std::holds_alternative<float>(v) ? Type::Float : Type::String);
}
}  // namespace

std::optional<std::string> correct(const Meaning& m, SettingValue& value) {
    if (m.otherTypeToStart && typeOf(value) != m.type) {
        std::string why =
            std::string("is ") + typeName(typeOf(value)) + ", not " + typeName(m.type);
        if (m.type == Type::Int)
            value = static_cast<int32_t>(m.start);
        else if (m.type == Type::Float)
            value = static_cast<float>(m.start);
        else
            value = std::string(m.oneOf.empty() ? std::string_view{} : m.oneOf.front());
        return why;
    }
    switch (m.type) {
        case Type::Int: {
            int32_t* v = std::get_if<int32_t>(&value);
            if (!v) return std::nullopt;
            if (*v >= m.min && *v <= m.max) return std::nullopt;
            std::string why =
                *v < m.min ? "is below " + number(m.min) : "is above " + number(m.max);
            if (m.outside == Outside::Start)
                *v = static_cast<int32_t>(m.start);
            else
                *v = static_cast<int32_t>(*v < m.min ? m.min : m.max);
            return why;
        }
        case Type::Float: {
            float* v = std::get_if<float>(&value);
            if (!v) return std::nullopt;
            if (std::isnan(*v)) {
                *v = static_cast<float>(m.start);
                return std::string("is not a number");
            }
            if (*v < static_cast<float>(m.min)) {
                *v = static_cast<float>(m.min);
                return "is below " + number(m.min);
            }
            if (*v > static_cast<float>(m.max)) {
                *v = static_cast<float>(m.max);
                return "is above " + number(m.max);
            }
            return std::nullopt;
        }
        case Type::String: {
            std::string* v = std::get_if<std::string>(&value);
            if (!v) return std::nullopt;
            if (!m.oneOf.empty()) {
                for (std::string_view allowed : m.oneOf)
                    if (*v == allowed) return std::nullopt;
                v->assign(m.oneOf.front());
                return std::string("is none of the values it can hold");
            }
            if (m.maxLength > 0 && v->size() > m.maxLength) {
                cutUtf8(*v, m.maxLength);
                return "is longer than " + std::to_string(m.maxLength) + " bytes";
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace sg::storedkeys
