/*
 * Builds a looks-only copy of the store and dresses it from the saved keys. buildStoreShowcase()
 * creates the shelves, furniture, name board and sign, and leaves references to the parts that
 * change on the component; start() later reads the keys and fills those parts in, so the building
 * has to come first. Shelves, tags and price texts share one index, the product kind, while the
 * price records go by product number.
 */
#include "scenes/StoreShowcase.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/Formats.h"
#include "core/RefOps.h"
#include "frontend/BoardText.h"
#include "platform/object/GameObject.h"
#include "platform/persist/GameKeys.h"
#include "platform/scene/Renderables.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneParts.h"
#include "scenes/StoreGoods.h"
#include "scenes/StoreRoom.h"
#include "store/ProductKinds.h"
#include "store/ProductPriceHandler_Cloth.h"

namespace sg {

void StoreShowcase::describe(ClassBuilder<StoreShowcase>& b) {
    b.field("shelves", &StoreShowcase::shelves)
        .field("priceTags", &StoreShowcase::priceTags)
        .field("prices", &StoreShowcase::prices)
        .field("priceRecords", &StoreShowcase::priceRecords)
        .field("nameBoards", &StoreShowcase::nameBoards)
        .field("openFace", &StoreShowcase::openFace)
        .field("closedFace", &StoreShowcase::closedFace);
}

void StoreShowcase::start() {
    m_goods = 0;
    // What stands on each shelf, as the gameplay scene restores it once the first day is over.
    const bool restored = tutorialFinished();
    for (size_t k = 0; k < shelves.size() && k < kProductKinds.size(); ++k) {
        GameObject* shelf = shelves[k].get();
        if (!shelf) continue;
        const std::string kind(kProductKinds[k]);
        // The clamp matches the 24 slots of a shelf look (4 boards of 6): a saved 30 shows 24
        // items, a saved -2 shows none.
        const int count = std::clamp(keys::IntKey{keys::shelfCountKey(kind)}.get(), 0, 24);
        // Stays empty unless the tutorial is over, the count is above zero and the saved kind is
        // this shelf's own; an empty product means no goods and a hidden tag.
        std::optional<int> product;
        if (restored && count > 0 && keys::StringKey{keys::shelfKindKey(kind)}.get() == kind)
            product = productNumber(kind, kVariantKeys[k].get());
        // Slots fill from the lowest board up: a count of 8 takes Slot0 to Slot5 there, then Slot6
        // and Slot7 on the next board.
        for (int n = 0; product && n < count; ++n)
            if (GameObject* slot = shelf->find("Slot" + std::to_string(n))) {
                buildGoodsLook(slot->createChild("Goods"), *product);
                ++m_goods;
            }
        // Null when the shelf has no product or its number lies past the end of the records; the
        // tag is then hidden below.
        ProductPriceHandler_Cloth* record =
            product && static_cast<size_t>(*product) < priceRecords.size()
                ? priceRecords[static_cast<size_t>(*product)].get()
                : nullptr;
        if (k < prices.size() && prices[k] && record)
            prices[k]->text = formatFixed(record->SetOwn_Price, 1) + " $";  // as the shelf's tag
        if (k < priceTags.size() && priceTags[k]) priceTags[k]->setActive(record != nullptr);
    }
    // Until the store is named, the boards keep the text they were built with.
    if (keys::storeNamed.get() == 1) {
        const std::string name = boardText(keys::storeName.get());
        for (const Ref<WorldText>& board : nameBoards)
            if (board) board->text = name;
    }
    // Any saved value other than the exact text "true" shows the closed face.
    const bool open = keys::storeOpen.get() == "true";
    if (openFace) openFace->setActive(open);
    if (closedFace) closedFace->setActive(!open);
}

StoreShowcase& buildStoreShowcase(GameObject& store,
                                  const std::vector<Ref<ProductPriceHandler_Cloth>>& prices) {
    auto& show = store.addComponent<StoreShowcase>();
    show.priceRecords = prices;
    static constexpr std::array<const char*, 4> kSigns = {"SHIRTS", "PANTS", "SHOES", "BAGS"};
    // Each pass appends once to all three lists, which keeps index k on the same shelf in each.
    for (size_t k = 0; k < store::kShelves.size(); ++k) {
        GameObject& shelf = store.createChild("ShelfLook" + std::to_string(k + 1));
        shelf.setLocalPosition(store::kShelves[k].at);
        shelf.setLocalRotation(Quat::axisAngle(Vec3::up(), store::kShelves[k].yaw));
        ShelfLook look = buildShelfLook(shelf, static_cast<int>(k), kSigns[k]);
        look.priceTag->setActive(false);
        show.shelves.emplace_back(&shelf);
        show.priceTags.emplace_back(look.priceTag);
        show.prices.emplace_back(look.price);
    }
    auto placed = [&store](const char* name, Vec3 at, float yaw) -> GameObject& {
        GameObject& o = store.createChild(name);
        o.setLocalPosition(at);
        o.setLocalRotation(Quat::axisAngle(Vec3::up(), yaw));
        return o;
    };
    store::buildCounterLook(placed("CounterLook", store::kCounterAt, 0));
    store::buildDeskLook(placed("DeskLook", store::kDeskAt, 0));
    store::buildBinLook(placed("BinLook", store::kBinAt, 0));
    show.nameBoards.emplace_back(
        &store::buildNameBoardLook(placed("NameBoardLook", store::kNameBoardAt, 180)));
    // The door sign, facing into the store as in the gameplay scene.
    GameObject& sign = placed("SignLook", store::kSignAt, 180);
    show.openFace = &store::buildSignFace(sign, "OPEN", palette::kGreen);
    show.closedFace = &store::buildSignFace(sign, "CLOSED", palette::kRed);
    // Leaves just the closed face showing until start() has read the key.
    show.openFace->setActive(false);
    return show;
}

}  // namespace sg
