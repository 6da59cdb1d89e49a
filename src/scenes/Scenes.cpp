#include "scenes/Scenes.h"

#include <memory>

#include "platform/object/World.h"
#include "scenes/FrontendScenes.h"
#include "scenes/SceneParts.h"
#include "scenes/StoreTemplates.h"

namespace sg {

void buildTemplates(World& world, SceneTemplates& out) {
    StoreTemplateRefs refs;
    refs.items = out.items;
    refs.boxes = out.boxes;
    refs.starterBox = out.starterBox;
    buildStoreTemplates(world.templates(), refs);
    buildPriceRecords(world.templates(), out.prices);
    out.items = refs.items;
    out.boxes = refs.boxes;
    out.starterBox = refs.starterBox;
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
    world.registerScene(kStartSceneName, [w](Scene& s) { buildStartScene(s, *w); });
    world.registerScene("ShopBuyScene", [](Scene& s) { buildShopBuyScene(s); });
}

}  // namespace sg
