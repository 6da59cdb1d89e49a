#pragma once
// Pieces the scene builders share: the templates every scene copies from, and the gameplay HUD.

#include <array>
#include <string>
#include <vector>

#include "platform/math/Math.h"

#include "platform/object/Ref.h"
#include "scenes/Scenes.h"

namespace sg {

class Scene;
class GameObject;
class Text;
class Slider;
class Image;
class InputField;
class GpManager_Cloth;
class ProductPriceHandler_Cloth;

/// Template objects, built once per run in the world's template store.
struct SceneTemplates {
    Ref<GameObject> starterBox;  ///< "Applebasket": the box of six shirts the tutorial starts with
    std::array<Ref<GameObject>, 16> items;  ///< one item of each product, by product number
    std::array<Ref<GameObject>, 16> boxes;  ///< a full box of each product, by product number
    /// The price records, by product number: they live as long as the run.
    std::vector<Ref<ProductPriceHandler_Cloth>> prices;
};
void buildTemplates(World& world, SceneTemplates& out);

/// What the gameplay HUD hands back to the hub.
struct HudRefs {
    Ref<Text> cash, energy, level, objective;
    Ref<Image> progressBar;
    Ref<GameObject> pickUp, throwBox, place, putBack, openBox, closeBox, leaveCounter;
    Ref<GameObject> touchControls;
    Ref<GameObject> namePanel;
    Ref<InputField> nameField;
    Ref<GameObject> rateUsPanel, bonusPanel, checkoutMessage, pausePanel;
    Ref<GameObject> pricePanel;
    Ref<Text> costText, newPriceText, marketPriceText, profitText;
    Ref<Slider> priceSlider;
    Ref<Image> priceIcon;
    Ref<GameObject> loadingScreen;
    Ref<Slider> loadingBar;
    std::vector<Ref<GameObject>> productLocks;
    Ref<GameObject> productLocksRoot;  ///< their parent, to be laid over the stock store
};

HudRefs buildGameplayHud(Scene& scene, GpManager_Cloth& hub);
/// The loading overlay: a full-screen panel with a bar (range 0..1, starting at 0).
void buildLoadingOverlay(Scene& scene, Ref<GameObject>& screen, Ref<Slider>& bar);

class ShelfHandler_Cloth;
class WorldText;
/// What a shelf unit's look is made of: its 24 slots (in filling order, each scaled as the goods
/// on it are drawn) and its price tag with the price's text.
struct ShelfLook {
    std::vector<GameObject*> slots;
    GameObject* priceTag = nullptr;
    WorldText* price = nullptr;
};
/// Builds the look of a shelf unit of kind `kind` (0 to 3) under `shelf`, in its frame: x along
/// it, +z towards the room, on the floor; `sign` is the kind's name on its header.
ShelfLook buildShelfLook(GameObject& shelf, int kind, const std::string& sign);
/// A shelf unit facing the room centre at `at` turned by `yaw`; its object carries the shelf.
ShelfHandler_Cloth& buildShelf(Scene& s, const std::string& name, const std::string& tag,
                               const std::string& kind, const std::string& sign, Vec3 at,
                               float yaw);

// The systems' own parts of the gameplay scene, each built after the HUD exists.
class CashCounterHandler_Cloth;
/// The customers: the spawner with its templates, paths, task points, shelf points and exit,
/// and the developer controls (with `config.devMenu`).
void buildCustomerContent(Scene& scene, GpManager_Cloth& hub, const GameConfig& config);
/// The counter's side: item templates and spots, the bag, money, the payment panels.
void buildCounterContent(Scene& scene, GpManager_Cloth& hub, GameObject& counter,
                         CashCounterHandler_Cloth& handler);
/// The computer's side: the online store window, the delivery countdown and delivery point.
void buildOrderingContent(Scene& scene, GpManager_Cloth& hub, GameObject& desk);
/// Ads and rewards: the timed offer panel and the reward controls.
void buildAdsContent(Scene& scene, GpManager_Cloth& hub, const GameConfig& config);

void buildGamePlayScene(Scene& scene, SceneTemplates& templates, const GameConfig& config);
void buildMainMenuScene(Scene& scene, SceneTemplates& templates, const GameConfig& config);

}  // namespace sg
