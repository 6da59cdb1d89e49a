#pragma once
// Templates of the store's stock: one item of each of the 16 products (a folded shirt, folded
// trousers, a pair of shoes, a bag, each kind in four colour lines) and a cardboard box of each
// product, plus the tutorial's starter box of six shirts.

#include <array>
#include <string>
#include <vector>

#include "platform/object/Ref.h"
#include "store/ProductKinds.h"

namespace sg {

class Scene;
class World;
class GameObject;
class ProductPriceHandler_Cloth;

struct StoreTemplateRefs {
    std::array<Ref<GameObject>, kProductCount> items;  ///< by product number
    std::array<Ref<GameObject>, kProductCount> boxes;  ///< full boxes, by product number
    Ref<GameObject> starterBox;                        ///< "Applebasket": six shirts, variant 0
};

/// Items in a delivered box, and slots in every box.
constexpr int kBoxSlots = 12;
/// Items the tutorial's starter box brings.
constexpr int kStarterItems = 6;

/// Builds every stock template into `templates` (once; a second call leaves them be) and
/// defines their animation clips.
void buildStoreTemplates(Scene& templates, StoreTemplateRefs& out);

/// The price records of the 16 products, by product number, built once into `templates` (the
/// store of the run, so a price the player sets lasts until the game is closed, whatever
/// scene loads in between); a second call leaves them be.
void buildPriceRecords(Scene& templates, std::vector<Ref<ProductPriceHandler_Cloth>>& out);

/// Object names of the templates: "ShirtItem0", "BagBox3", ...
std::string itemTemplateName(int product);
std::string boxTemplateName(int product);
/// The item templates of the world's template store, by product number (null where missing).
std::vector<Ref<GameObject>> findItemTemplates(World& world);

}  // namespace sg
