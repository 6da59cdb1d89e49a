#pragma once
// A box of stock: items of one kind and variant in fixed slots, opened and closed by the player.

#include <string>
#include <vector>

#include "platform/object/Component.h"

namespace sg {

class GameObject;
class ProductPriceHandler_Cloth;

class ProductBoxManager_Cloth : public Behaviour<ProductBoxManager_Cloth> {
public:
    SG_COMPONENT(ProductBoxManager_Cloth);
    static void describe(ClassBuilder<ProductBoxManager_Cloth>& b);

    std::vector<Ref<GameObject>> Vege_prefebs;   ///< item templates by variant
    std::vector<Ref<GameObject>> positions_box;  ///< item slots in the box
    std::vector<Ref<GameObject>> Vege_;          ///< one empty entry per slot
    std::string vege_nam;                        ///< the product kind
    int32_t totalvege_left = -1;                 ///< index of the last item; -1: empty
    int32_t ProductNumber = 0;                   ///< the variant
    std::vector<Ref<GameObject>> StoreItems;     ///< the items, item n at slot n
    std::vector<Ref<ProductPriceHandler_Cloth>> itemvalues;
    std::string savestring_name;
    bool boxopen = false;  ///< items leave or enter only an open box

    void wait();
    void Inti();
    void MinusObjects();

    void start() override;
    /// A box that has fallen out of the world (through a wall, off the street) comes back to
    /// the shop floor: paid stock is never lost that way.
    void update() override;

    /// Below this height a box is out of the world.
    static constexpr float kLostBelow = -3.0f;
    /// Where a lost box is put back: the floor inside the door.
    static constexpr Vec3 kRecoverAt{0.0f, 0.6f, 4.0f};
};

}  // namespace sg
