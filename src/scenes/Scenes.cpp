/*
 * Registers the four scenes by name, each with a function that builds it and then checks its
 * references, and has the gameplay scene and the main menu fill one shared set of templates before
 * they build.
 */
#include "scenes/Scenes.h"

#include <memory>

#include "platform/object/Wiring.h"
#include "platform/object/World.h"
#include "scenes/FrontendScenes.h"
#include "scenes/SceneParts.h"
#include "scenes/StoreTemplates.h"

namespace sg {

void buildTemplates(World& world, SceneTemplates& out) {
    // The handles already held go in and the results come back out, so the second scene to load
    // hands over what the first one obtained.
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
    // Both builders hold this pointer by value, so the templates outlive this function. The world
    // is held by plain address and must outlive its builders.
    auto templates = std::make_shared<SceneTemplates>();
    World* w = &world;
    // Each scene is held to its wiring as it is built (a debug build stops at a reference left
    // empty; see Wiring.h).
    auto wired = [](auto build) {
        return [build](Scene& s) {
            build(s);
            assertWired(s);
        };
    };
    world.registerScene("GamePlay_Manager", wired([w, templates, config](Scene& s) {
                            buildTemplates(*w, *templates);
                            buildGamePlayScene(s, *templates, config);
                        }));
    world.registerScene("MainMenu", wired([w, templates, config](Scene& s) {
                            buildTemplates(*w, *templates);
                            buildMainMenuScene(s, *templates, config);
                        }));
    world.registerScene(kStartSceneName, wired([w](Scene& s) { buildStartScene(s, *w); }));
    world.registerScene("ShopBuyScene", wired([](Scene& s) { buildShopBuyScene(s); }));
}

}  // namespace sg
