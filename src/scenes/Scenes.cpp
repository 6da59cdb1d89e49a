#include "scenes/Scenes.h"

#include <memory>

#include "platform/object/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneParts.h"

namespace sg {

void buildTemplates(World& world, SceneTemplates& out) {
    Scene& t = world.templates();
    if (!out.starterBox.get()) {
        GameObject& box = t.createObject("Applebasket");
        box.setTag("canPickUp");
        box.setLocalPosition({0, 0.26f, 3.6f});
        box.setLocalRotation(Quat::axisAngle(Vec3::up(), 15));
        auto& col = box.addComponent<BoxCollider>();
        col.size = {0.7f, 0.5f, 0.5f};
        box.addComponent<Rigidbody>().mass = 2.0f;
        decorBox(box, "Body", {0, 0, 0}, {0.7f, 0.5f, 0.5f}, Color::rgb(196, 150, 96));
        decorBox(box, "Tape", {0, 0.252f, 0}, {0.72f, 0.01f, 0.12f}, Color::rgb(160, 120, 80));
        decorBox(box, "Label", {0, 0.05f, 0.252f}, {0.3f, 0.18f, 0.01f}, Color::rgb(250, 248, 240));
        out.starterBox = &box;
    }
}

void registerGameScenes(World& world, const GameConfig& config) {
    auto templates = std::make_shared<SceneTemplates>();
    World* w = &world;
    world.registerScene("GamePlay_Manager", [w, templates, config](Scene& s) {
        buildTemplates(*w, *templates);
        buildGamePlayScene(s, *templates, config);
    });
    world.registerScene("MainMenu", [w, templates, config](Scene& s) {
        buildTemplates(*w, *templates);
        buildMainMenuScene(s, *templates, config);
    });
}

}  // namespace sg
