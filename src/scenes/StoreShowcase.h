#pragma once
// The player's store as the street shows it (the main menu and its tour): the same room and
// furniture as the gameplay scene's, built here as looks only, and a component that, as the
// scene starts, puts on the shelves the goods the player left there (by the keys the shelves
// keep), their prices on the tags, the store's name on its boards and the door sign as it was.

#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace sg {

class GameObject;
class ProductPriceHandler_Cloth;
class WorldText;

class StoreShowcase : public Behaviour<StoreShowcase> {
public:
    SG_COMPONENT(StoreShowcase);
    static void describe(ClassBuilder<StoreShowcase>& b);

    std::vector<Ref<GameObject>> shelves;    ///< the four shelf looks, by kind
    std::vector<Ref<GameObject>> priceTags;  ///< their tags, hidden while a shelf is empty
    std::vector<Ref<WorldText>> prices;      ///< the tags' texts
    /// The run's price records, by product number (a price set lasts the run).
    std::vector<Ref<ProductPriceHandler_Cloth>> priceRecords;
    std::vector<Ref<WorldText>> nameBoards;  ///< boards that show the store's name once named
    Ref<GameObject> openFace, closedFace;    ///< the door sign's two faces

    void start() override;

    /// Goods put on the shelves by the last start, all shelves together.
    int goodsShown() const { return m_goods; }

private:
    int m_goods = 0;
};

/// Builds the store's looks under `store` (the room's frame, StoreRoom.h), with the showcase on
/// it; `prices` are the run's price records.
StoreShowcase& buildStoreShowcase(GameObject& store,
                                  const std::vector<Ref<ProductPriceHandler_Cloth>>& prices);

}  // namespace sg
