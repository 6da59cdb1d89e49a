// Fuzzes the scene save's reading of a save file's text: whatever the text, the restore either
// refuses the file or brings back what it can read and skips the rest, into a small world with
// one kind ("crate", at most 32 of them) whose template has parts and a component with a saved
// field of every kind (a count within -1000 to 1000).
// A restored scene is then run for a frame and saved again, and that save must restore to the
// same again (numbers within rounding).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"
#include "platform/object/World.h"
#include "platform/save/SceneSave.h"

namespace sg {
namespace {

/// Holds one saved field of every kind the save reads.
class FuzzCrate : public Behaviour<FuzzCrate> {
public:
    SG_COMPONENT(FuzzCrate);
    bool flag = false;
    int32_t count = 0;
    float weight = 0.0f;
    std::string label;
    Vec2 size;
    Vec3 offset;
    Color tint;
    std::vector<int32_t> marks;
    std::vector<Ref<GameObject>> links;
    std::array<float, 2> pair{};
    Ref<GameObject> lid;
    Ref<FuzzCrate> partner;

    static void describe(ClassBuilder<FuzzCrate>& b) {
        b.saved("flag", &FuzzCrate::flag)
            .saved("count", &FuzzCrate::count)
            .range(-1000, 1000)
            .saved("weight", &FuzzCrate::weight)
            .saved("label", &FuzzCrate::label)
            .saved("size", &FuzzCrate::size)
            .saved("offset", &FuzzCrate::offset)
            .saved("tint", &FuzzCrate::tint)
            .saved("marks", &FuzzCrate::marks)
            .saved("links", &FuzzCrate::links)
            .saved("pair", &FuzzCrate::pair)
            .saved("lid", &FuzzCrate::lid)
            .saved("partner", &FuzzCrate::partner);
    }
};

/// The same document, numbers within a rounding of each other.
bool sameSave(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.is_number() && b.is_number()) {
        const double x = a.get<double>(), y = b.get<double>();
        return std::fabs(x - y) <= 1e-4 * std::max({1.0, std::fabs(x), std::fabs(y)});
    }
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i)
            if (!sameSave(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object()) {
        for (const auto& [k, v] : a.items())
            if (!b.contains(k) || !sameSave(v, b[k])) return false;
        return true;
    }
    return a == b;
}

void check(bool ok) {
    if (!ok) std::abort();
}

/// Restores the text into a new world, runs a frame and saves again; empty when refused.
std::string restoreOnce(std::string_view text) {
    World world;
    GameObject& crate = world.templates().createObject("Crate");
    crate.addComponent<FuzzCrate>();
    crate.createChild("Lid").setLocalPosition({0, 0.5f, 0});
    crate.createChild("Slot");
    crate.createChild("Slot").addComponent<FuzzCrate>();
    world.registerScene("Yard", [](Scene& s) {
        s.createObject("Marker");
        s.createObject("Shed").createChild("Marker");
    });
    Scene* scene = world.loadScene("Yard");
    check(scene != nullptr);

    const SceneSave save(
        {SaveKind::withComponent("crate", "FuzzCrate", FindTemplate::inStore(), 32)});
    const SceneSave::Result r = save.restoreText(*scene, text);
    if (r.status != SceneSave::Result::Status::Restored) {
        check(r.status == SceneSave::Result::Status::Unreadable && !r.reason.empty() &&
              r.restored == 0);
        return {};
    }
    check(r.restored >= 0 && r.skipped >= 0);
    world.tick(1.0f / 60);
    return save.capture(*scene);
}

}  // namespace
}  // namespace sg

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (sg::log::setLevel(sg::LogLevel::Off), true);
    (void)quiet;
    const std::string first =
        sg::restoreOnce(std::string_view(reinterpret_cast<const char*>(data), size));
    // What a restore brought back, saved and restored again, saves the same.
    if (!first.empty()) {
        const std::string second = sg::restoreOnce(first);
        if (!sg::sameSave(nlohmann::json::parse(first), nlohmann::json::parse(second))) {
            std::fprintf(stderr, "saved after a restore:\n%s\nand after restoring that:\n%s\n",
                         first.c_str(), second.c_str());
            std::abort();
        }
    }
    return 0;
}
