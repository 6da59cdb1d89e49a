// The store's four shelves: the units, their slots, price tags and labels, and the list the
// customers pick from.

#include "platform/object/World.h"
#include "platform/persist/GameKeys.h"
#include "platform/physics/Collider.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneParts.h"
#include "scenes/StoreTemplates.h"
#include "store/ItemPriceManager_Cloth.h"
#include "store/ProductKinds.h"
#include "store/ShelfHandler_Cloth.h"
#include "store/ShlefProductPick_Cloth.h"

namespace sg {

namespace {
constexpr Color kShelfWood = Color::rgb(150, 108, 72);
constexpr Color kShelfBack = Color::rgb(232, 222, 204);
constexpr Color kWallAccent = Color::rgb(84, 120, 140);
constexpr Color kTagFace = Color::rgb(255, 206, 84);

// Four boards; items stand on each in a row of six.
constexpr int kBoards = 4;
constexpr int kSlotsPerBoard = 6;
constexpr float kBoardPitch = 0.6f, kFirstBoard = 0.12f, kBoardThick = 0.05f;

/// The one list of shelves for the customers, made with the first shelf of the scene.
ShlefProductPick_Cloth& shelfList(Scene& s) {
    for (const auto& root : s.roots())
        if (root->name() == "ShelfProductPick")
            if (auto* list = root->getComponent<ShlefProductPick_Cloth>()) return *list;
    return s.createObject("ShelfProductPick").addComponent<ShlefProductPick_Cloth>();
}

/// The tappable price tag hanging from the front edge of the second board.
GameObject& priceTag(GameObject& shelf, ShelfHandler_Cloth& handler) {
    GameObject& tag = shelf.createChild("PriceTag");
    tag.setTag("setitemprice");
    // Flush under the board's front edge, so that it hides as little as possible below it.
    tag.setLocalPosition({0, kFirstBoard + kBoardPitch - kBoardThick * 0.5f - 0.065f, 0.36f});
    tag.addComponent<BoxCollider>().size = {0.30f, 0.13f, 0.04f};
    tag.addComponent<ItemPriceManager_Cloth>();
    decorBox(tag, "Plate", {0, 0, 0}, {0.28f, 0.12f, 0.02f}, kTagFace);
    decorBox(tag, "Clip", {0, 0.065f, -0.02f}, {0.05f, 0.02f, 0.03f}, Color::rgb(120, 120, 126));
    GameObject& label = tag.createChild("SellPrice");
    label.setLocalPosition({0, 0, 0.012f});
    auto& wt = label.addComponent<WorldText>();
    wt.text = "0.0 $";
    wt.height = 0.07f;
    wt.color = palette::kTextDark;
    handler.PriceTag = &tag;
    handler.SellPrice_ = &wt;
    return tag;
}
}  // namespace

/// A shelf unit facing the room centre; the object carries the shelf component.
ShelfHandler_Cloth& buildShelf(Scene& s, const std::string& name, const std::string& tag,
                               const std::string& kind, const std::string& sign, Vec3 at,
                               float yaw) {
    GameObject& shelf = s.createObject(name);
    shelf.setTag(tag);
    shelf.setLocalPosition(at);
    shelf.setLocalRotation(Quat::axisAngle(Vec3::up(), yaw));
    auto& col = shelf.addComponent<BoxCollider>();
    col.center = {0, 1.0f, 0};
    col.size = {2.6f, 2.0f, 0.7f};
    shelf.addComponent<Outline>();
    auto& handler = shelf.addComponent<ShelfHandler_Cloth>();
    handler.Shelfitem_name = kind;
    const int k = kindIndex(kind).value_or(0);
    handler.shelfno = k;
    handler.PlayerPref_Name = keys::shelfCountKey(kind);
    handler.Product_Name = keys::shelfKindKey(kind);
    handler.Productnumber = std::string(kVariantKeys[static_cast<size_t>(k)].name);
    handler.totalsave_cap = kBoards * kSlotsPerBoard;
    handler.products_sell_prefebs = findItemTemplates(s.world());
    // Local frame: x along the shelf, +z towards the room, back panel at -z.
    decorBox(shelf, "Back", {0, 1.0f, -0.32f}, {2.6f, 2.0f, 0.06f}, kShelfBack);
    decorBox(shelf, "SideL", {-1.28f, 1.0f, 0}, {0.06f, 2.0f, 0.7f}, kShelfWood);
    decorBox(shelf, "SideR", {1.28f, 1.0f, 0}, {0.06f, 2.0f, 0.7f}, kShelfWood);
    for (int i = 0; i < kBoards; ++i) {
        const float y = kFirstBoard + kBoardPitch * static_cast<float>(i);
        decorBox(shelf, "Board", {0, y, 0}, {2.5f, kBoardThick, 0.64f}, kShelfWood);
        for (int j = 0; j < kSlotsPerBoard; ++j) {
            GameObject& slot = shelf.createChild("Slot" + std::to_string(i * kSlotsPerBoard + j));
            slot.setLocalPosition(
                {-1.0f + 0.4f * static_cast<float>(j), y + kBoardThick * 0.5f, 0.02f});
            handler.Vege_Positions.push_back(&slot);
        }
    }
    decorBox(shelf, "Header", {0, 2.15f, -0.25f}, {2.6f, 0.3f, 0.08f}, kWallAccent);
    GameObject& signObj = shelf.createChild("KindSign");
    signObj.setLocalPosition({0, 2.15f, -0.2f});
    auto& wt = signObj.addComponent<WorldText>();
    wt.text = sign;
    wt.height = 0.18f;
    wt.color = palette::kText;
    priceTag(shelf, handler);
    shelfList(s).shelfs[static_cast<size_t>(k)] = &handler;
    return handler;
}

}  // namespace sg
