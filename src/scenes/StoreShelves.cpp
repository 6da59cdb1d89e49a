// The store's four shelves: the units, their slots, price tags and labels, and the list the
// customers pick from.

#include <algorithm>
#include <array>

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
constexpr Color kShelfDark = Color::rgb(104, 74, 52);
constexpr Color kShelfBack = Color::rgb(122, 94, 72);
constexpr Color kEdge = Color::rgb(226, 214, 190);
constexpr Color kTagFace = Color::rgb(255, 206, 84);
constexpr Color kSignText = Color::rgb(252, 242, 222);
/// The header's colour of each kind's shelf: the way to the shirts, trousers, shoes and bags.
constexpr std::array<Color, 4> kHeader = {Color::rgb(36, 110, 118), Color::rgb(44, 66, 112),
                                          Color::rgb(176, 86, 56), Color::rgb(118, 58, 96)};

// Four boards sized to the goods; items stand on each in a row of six, drawn a quarter larger
// than in their box (the slot's scale).
constexpr int kBoards = 4;
constexpr int kSlotsPerBoard = 6;
constexpr float kBoardPitch = 0.44f, kFirstBoard = 0.12f, kBoardThick = 0.05f;
constexpr float kGoodsScale = 1.25f;
// The header above the top board: the kind's name and the price tag.
constexpr float kHeaderY = 2.06f, kHeaderH = 0.3f, kHeaderZ = 0.3f;

/// The one list of shelves for the customers, made with the first shelf of the scene.
ShlefProductPick_Cloth& shelfList(Scene& s) {
    for (const auto& root : s.roots())
        if (root->name() == "ShelfProductPick")
            if (auto* list = root->getComponent<ShlefProductPick_Cloth>()) return *list;
    return s.createObject("ShelfProductPick").addComponent<ShlefProductPick_Cloth>();
}

/// The price tag's look on the header, beside the kind's name: above the goods, so that it
/// hides none of them, and readable from across the room.
GameObject& priceTagLook(GameObject& shelf, WorldText*& price) {
    GameObject& tag = shelf.createChild("PriceTag");
    tag.setLocalPosition({0.78f, kHeaderY, kHeaderZ + 0.06f});
    decorBox(tag, "Plate", {0, 0, 0}, {0.54f, 0.22f, 0.02f}, kTagFace);
    decorBox(tag, "Clip", {0, 0.11f, -0.02f}, {0.08f, 0.03f, 0.03f}, Color::rgb(120, 120, 126));
    price = &worldText(tag, "SellPrice", {0, 0, 0.012f}, "0.0 $", 0.13f, palette::kTextDark);
    return tag;
}
}  // namespace

ShelfLook buildShelfLook(GameObject& shelf, int kind, const std::string& sign) {
    ShelfLook look;
    // Local frame: x along the shelf, +z towards the room, back panel at -z.
    decorBox(shelf, "Back", {0, 1.0f, -0.31f}, {2.5f, 1.9f, 0.04f}, kShelfBack);
    decorBox(shelf, "SideL", {-1.27f, 1.0f, 0}, {0.06f, 2.0f, 0.68f}, kShelfWood);
    decorBox(shelf, "SideR", {1.27f, 1.0f, 0}, {0.06f, 2.0f, 0.68f}, kShelfWood);
    decorBox(shelf, "Plinth", {0, kFirstBoard * 0.5f, 0.01f}, {2.5f, kFirstBoard, 0.64f},
             kShelfDark);
    decorBox(shelf, "Top", {0, 1.95f, 0}, {2.6f, 0.05f, 0.7f}, kShelfWood);
    for (int i = 0; i < kBoards; ++i) {
        const float y = kFirstBoard + kBoardPitch * static_cast<float>(i);
        decorBox(shelf, "Board", {0, y, 0}, {2.5f, kBoardThick, 0.62f}, kShelfWood);
        decorBox(shelf, "Edge", {0, y, 0.312f}, {2.5f, kBoardThick + 0.006f, 0.012f}, kEdge);
        for (int j = 0; j < kSlotsPerBoard; ++j) {
            GameObject& slot = shelf.createChild("Slot" + std::to_string(i * kSlotsPerBoard + j));
            slot.setLocalPosition(
                {-1.0f + 0.4f * static_cast<float>(j), y + kBoardThick * 0.5f, 0.02f});
            slot.setLocalScale({kGoodsScale, kGoodsScale, kGoodsScale});
            look.slots.push_back(&slot);
        }
    }
    decorBox(shelf, "Header", {0, kHeaderY, kHeaderZ}, {2.6f, kHeaderH, 0.06f},
             kHeader[static_cast<size_t>(std::clamp(kind, 0, 3))]);
    decorBox(shelf, "HeaderTrim", {0, kHeaderY - kHeaderH * 0.5f, kHeaderZ + 0.01f},
             {2.6f, 0.025f, 0.07f}, kEdge);
    worldText(shelf, "KindSign", {-0.4f, kHeaderY, kHeaderZ + 0.035f}, sign, 0.17f, kSignText);
    blobShadow(shelf, {0, 0.014f, 0.08f}, {3.2f, 1.3f}, 0.18f);
    look.priceTag = &priceTagLook(shelf, look.price);
    return look;
}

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
    ShelfLook look = buildShelfLook(shelf, k, sign);
    for (GameObject* slot : look.slots) handler.Vege_Positions.push_back(slot);
    // The tag: tapped to open the price panel.
    GameObject& priceTag = *look.priceTag;
    priceTag.setTag("setitemprice");
    priceTag.addComponent<BoxCollider>().size = {0.56f, 0.24f, 0.04f};
    priceTag.addComponent<ItemPriceManager_Cloth>();
    handler.PriceTag = &priceTag;
    handler.SellPrice_ = look.price;
    shelfList(s).shelfs[static_cast<size_t>(k)] = &handler;
    return handler;
}

}  // namespace sg
