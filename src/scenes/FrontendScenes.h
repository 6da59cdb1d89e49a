#pragma once
// Builders of the front end's scenes: the start scene (the audio manager, the rate-us panel)
// and the story scene in which the shop is bought and named.

namespace sg {

class Scene;
class World;

/// The start scene's name; a run begins here.
constexpr const char* kStartSceneName = "StartScene";

void buildStartScene(Scene& scene, World& world);
void buildShopBuyScene(Scene& scene);

}  // namespace sg
