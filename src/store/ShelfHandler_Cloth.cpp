/*
 * Runs one shelf: restores its stored stock at start, moves single items between the shelf and the
 * carried box, and keeps the price tag and the customer call in step with the stock. saveobjects
 * counts the items here and so is also the index of the next free slot, while the box's
 * totalvege_left is the index of its last item. PlaceFruit and Backtobox must change both lists,
 * both counters and the hub's totalstore_products together; the stored count follows only after
 * the tutorial.
 */
#include "store/ShelfHandler_Cloth.h"

#include <algorithm>

#include "core/Formats.h"
#include "core/GpManager_Cloth.h"
#include "core/PlayerNotice.h"
#include "core/RefOps.h"
#include "customers/CustomerHandler_Coth.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/persist/GameKeys.h"
#include "platform/persist/SettingsStore.h"
#include "platform/physics/Layers.h"
#include "platform/scene/Renderables.h"
#include "store/ProductBoxManager_Cloth.h"
#include "store/ProductCatalog.h"
#include "store/ProductKinds.h"
#include "store/ProductPriceHandler_Cloth.h"
#include "store/itemmovementHandler_Cloth.h"

namespace sg {

namespace {

bool tutorialDone() {
    return tutorialFinished();
}

// Gives null both for an index outside the list and for an empty reference, so callers need one
// test. An index of -1, as in an empty box, is therefore fine to pass.
template <class T>
T* at(const std::vector<Ref<T>>& list, int32_t i) {
    if (i < 0 || static_cast<size_t>(i) >= list.size()) return nullptr;
    return list[static_cast<size_t>(i)].get();
}

}  // namespace

void ShelfHandler_Cloth::describe(ClassBuilder<ShelfHandler_Cloth>& b) {
    using S = ShelfHandler_Cloth;
    b.field("Vege_Positions", &S::Vege_Positions)
        .field("PriceTag", &S::PriceTag)
        .required()
        .field("SellPrice_", &S::SellPrice_)
        .required()
        .field("saveobjects", &S::saveobjects)
        .field("totalsave_cap", &S::totalsave_cap)
        .field("shelfno", &S::shelfno)
        .field("Shelfitem_name", &S::Shelfitem_name)
        .field("Storeitem_shelf", &S::Storeitem_shelf)
        .field("vegs_current", &S::vegs_current)
        .field("ransform", &S::ransform)
        .field("PlayerPref_Name", &S::PlayerPref_Name)
        .field("Product_Name", &S::Product_Name)
        .field("Productnumber", &S::Productnumber)
        .field("currentbox_product", &S::currentbox_product)
        .field("values", &S::values)
        .field("products_sell_prefebs", &S::products_sell_prefebs)
        .method("PlaceFruit", &S::PlaceFruit)
        .method("Backtobox", &S::Backtobox)
        .method("updateprice", &S::updateprice)
        .method("checkstatics", &S::checkstatics)
        .method("checkcustomeOn", &S::checkcustomeOn)
        .method("moveto", &S::moveto)
        .method("wait_off", &S::wait_off);
}

// ---------------------------------------------------------------------------------------------
// Start: the stored contents come back once the tutorial is over

void ShelfHandler_Cloth::start() {
    // During the tutorial nothing is restored, so checkstatics then works from the count the shelf
    // already has.
    if (tutorialDone()) restoreStoredItems();
    checkstatics();
}

void ShelfHandler_Cloth::restoreStoredItems() {
    GpManager_Cloth* gm = GpManager_Cloth::instance.get();
    // The keys as the restored scene save holds them, beside its boxes.
    if (gm) gm->restoreShelfKeys(*this);
    // PlayerPref_Name, Product_Name and Productnumber hold the names of stored keys, not values:
    // the count, kind and variant are kept under them.
    saveobjects = keys::IntKey{PlayerPref_Name}.get();
    std::optional<int> p;
    if (saveobjects >= 1) {
        currentbox_product = keys::IntKey{Productnumber}.get();
        // Only this shelf's own kind can stand here; a kind or variant that names no product
        // of it cannot be rebuilt, and counted items that are not there would be sold.
        const std::string kind = keys::StringKey{Product_Name}.get();
        if (kind == Shelfitem_name) p = productNumber(kind, currentbox_product);
        if (!p) {
            log::warn(Shelfitem_name + " shelf: stored kind \"" + kind + "\" variant " +
                      std::to_string(currentbox_product) + " names no product of it; " +
                      std::to_string(saveobjects) + " stored items not restored, shelf empty");
            // With the count at 0 the next block also clears the stored kind and variant.
            saveobjects = 0;
            keys::IntKey{PlayerPref_Name}.set(0);
        }
    }
    if (saveobjects < 1) {
        saveobjects = 0;
        keys::StringKey{Product_Name}.set("");
        keys::IntKey{Productnumber}.set(-1);
    } else {
        updateprice();
    }
    // A count beyond the shelf's capacity or slots cannot stand here; keep what fits.
    int32_t room = std::min<int32_t>(totalsave_cap, static_cast<int32_t>(Vege_Positions.size()));
    // Example: a capacity of 12 with 10 slots gives room for 10, so a stored 11 is cut to 10.
    if (saveobjects > room) {
        log::warn(Shelfitem_name + " shelf: stored count " + std::to_string(saveobjects) +
                  " is more than it holds; keeping " + std::to_string(room));
        saveobjects = room;
    }
    if (!p || saveobjects < 1) return;
    // This list is indexed by product number (0 to 15), unlike the box's templates, which are
    // indexed by variant.
    GameObject* original = at(products_sell_prefebs, *p);
    for (int32_t n = 0; n < saveobjects; ++n) {
        GameObject* slot = at(Vege_Positions, n);
        GameObject* item = original && slot
                               ? World::current().instantiate(*original, slot->position(),
                                                              slot->rotation(), gameObject())
                               : nullptr;
        // A null item is pushed as well, so that entry n keeps matching slot n.
        Storeitem_shelf.push_back(item);
        // instantiate is given only position and rotation, so the slot's scale is copied here. A
        // non-null item implies a non-null slot.
        if (item) item->setLocalScale(slot->localScale());
        // Each shelf adds its own restored items to the total for the whole store.
        if (gm) gm->totalstore_products += 1;
    }
}

// ---------------------------------------------------------------------------------------------
// Box to shelf and back

namespace {
/// The box the player carries (or dropped while still marked as carrying), if it is a box.
ProductBoxManager_Cloth* carriedBox(GpManager_Cloth* gm) {
    // A non-null result also proves that gm is non-null; PlaceFruit and Backtobox rely on this and
    // do not test gm again.
    if (!gm || !gm->pickupbox) return nullptr;
    GameObject* boxObj = gm->CurrenPickBox.get();
    return boxObj ? boxObj->getComponent<ProductBoxManager_Cloth>() : nullptr;
}
}  // namespace

namespace {
/// "White T-shirts", "Blue Jeans": what the player sees the product called, for many of them.
std::string manyOf(const std::string& kind, int variant) {
    std::optional<int> p = productNumber(kind, variant);
    std::string name = p ? ProductCatalog::standard()[static_cast<size_t>(*p)].name : kind;
    // A catalogue that could not be used has empty names, so the kind stands in: "Bag" becomes
    // "Bags", and "Shoes" stays as it is.
    if (name.empty()) name = kind;
    return name.back() == 's' ? name : name + "s";
}
/// "the shirt shelf", by the kind it takes.
std::string shelfOf(const std::string& kind) {
    std::optional<int> k = kindIndex(kind);
    // Must keep the order of kProductKinds, since kindIndex picks the entry.
    static const char* const kShelves[] = {"shirt", "pants", "shoes", "bag"};
    return std::string("the ") + (k ? kShelves[static_cast<size_t>(*k)] : kind.c_str()) + " shelf";
}
}  // namespace

// Returns an empty text when the box fits. Kind is tested first because variants compare only
// within one kind: variant 1 of a shirt and of a bag are different products.
std::string ShelfHandler_Cloth::refusalFor(const ProductBoxManager_Cloth& box) const {
    if (box.vege_nam != Shelfitem_name)
        return "This is " + shelfOf(Shelfitem_name) + ": " +
               manyOf(box.vege_nam, box.ProductNumber) + " go on " + shelfOf(box.vege_nam);
    if (saveobjects > 0 && currentbox_product != box.ProductNumber)
        return "This shelf holds " + manyOf(Shelfitem_name, currentbox_product) +
               ": sell or put them back first";
    return {};
}

// Moves the box's last item to the shelf's first free slot. With 12 items in the box and an empty
// shelf, item 11 goes to slot 0, then item 10 to slot 1.
void ShelfHandler_Cloth::PlaceFruit() {
    GpManager_Cloth* gm = GpManager_Cloth::instance.get();
    ProductBoxManager_Cloth* box = carriedBox(gm);
    if (!box) return;
    vegs_current = box;
    const bool done = tutorialDone();
    if (box->totalvege_left >= 0 && saveobjects < totalsave_cap && box->boxopen) {
        // An empty shelf takes on the box's variant, so the product check below can then fail only
        // on the kind.
        if (saveobjects == 0) {
            currentbox_product = box->ProductNumber;
            if (done) keys::StringKey{Product_Name}.set(Shelfitem_name);
            keys::IntKey{Productnumber}.set(currentbox_product);
        }
        if (gm->CurrentShelf_Number != shelfno) return;
        // Another product, or another colour of it beside the one standing here: say why.
        if (Shelfitem_name != box->vege_nam || currentbox_product != box->ProductNumber) {
            PlayerNotice::say(refusalFor(*box));
            return;
        }
        // Both are looked up before any item or counter changes, so returning early leaves box and
        // shelf counts in step.
        GameObject* item = at(box->StoreItems, box->totalvege_left);
        GameObject* slot = at(Vege_Positions, saveobjects);
        // A box whose items are not built yet, or a slot the scene forgot, places nothing.
        if (!item || !slot) return;
        item->setParent(gameObject(), true);
        if (auto* mover = item->getComponent<itemmovementHandler_Cloth>())
            mover->movement(true, slot);
        ChangeLayerRecursively(item, Layers::Default);
        Storeitem_shelf.push_back(item);
        // Has to come before totalvege_left drops, because that index still names the item just
        // moved.
        box->StoreItems.erase(box->StoreItems.begin() + box->totalvege_left);
        saveobjects += 1;
        if (done) keys::IntKey{PlayerPref_Name}.set(saveobjects);
        box->totalvege_left -= 1;
        // The whole store was empty until now, so the flag is reset to let checkcustomeOn start a
        // new wait. The test must precede the increment.
        if (gm->totalstore_products == 0) values = 0;
        gm->totalstore_products += 1;
        checkstatics();
        checkcustomeOn();
        // Exactly 6, the number of items in the starter box, so the guide moves on with the sixth
        // item placed.
        if (gm->atStep(TutorialStep::FillShelf) && !done && gm->totalstore_products == 6) {
            gm->UpdateObjective(Objective::ThrowBoxSetPrice);
            gm->goToStep(TutorialStep::SetPrice);
        }
        gm->stockChanged();
        return;
    }
    // An empty open box or a full shelf: tell the player; a closed box does nothing.
    if (!box->boxopen) return;
    gm->UpdateObjective(Objective::ThrowBoxSetPrice);
    if (gm->atStep(TutorialStep::FillShelf) && !done) gm->goToStep(TutorialStep::SetPrice);
}

// Moves the shelf's last item into the carried box, the reverse of PlaceFruit.
void ShelfHandler_Cloth::Backtobox() {
    GpManager_Cloth* gm = GpManager_Cloth::instance.get();
    ProductBoxManager_Cloth* box = carriedBox(gm);
    if (!box) return;
    vegs_current = box;
    const bool done = tutorialDone();
    // Taking back stops once the box holds 6: a last index of 4 means 5 items, and one more makes
    // it 5.
    if (box->totalvege_left <= 4 && saveobjects >= 1 && Shelfitem_name == box->vege_nam &&
        box->boxopen) {
        // The slot after the last item is the free one; for an empty box, -1 + 1 gives slot 0.
        GameObject* slot = at(box->positions_box, box->totalvege_left + 1);
        if (!slot) return;  // a box without that slot takes nothing back
        // Lowered first so that it names the last shelf item: of 3 items, the one at index 2
        // leaves.
        saveobjects -= 1;
        if (done) keys::IntKey{PlayerPref_Name}.set(saveobjects);
        box->totalvege_left += 1;
        GameObject* item = at(Storeitem_shelf, saveobjects);
        if (item) {
            item->setParent(box->gameObject(), true);
            if (auto* mover = item->getComponent<itemmovementHandler_Cloth>())
                mover->movementback(true, slot);
            // The box is being carried, so its new item takes the hold layer; PlaceFruit sets it
            // to Default again.
            ChangeLayerRecursively(item, Layers::HoldLayer);
        }
        // A null entry moves across too, which keeps lists and counters matching.
        box->StoreItems.push_back(item);
        Storeitem_shelf.erase(Storeitem_shelf.begin() + saveobjects);
        gm->totalstore_products -= 1;
        checkstatics();
        gm->stockChanged();
        return;
    }
    // Reached when nothing was taken back. An empty shelf then forgets its stored kind and
    // variant, just as restoreStoredItems does for a count below 1.
    if (box->boxopen && done) {
        if (saveobjects == 0) {
            keys::StringKey{Product_Name}.set("");
            keys::IntKey{Productnumber}.set(-1);
        }
        checkcustomeOn();
    }
}

// ---------------------------------------------------------------------------------------------
// Price tag and label

void ShelfHandler_Cloth::updateprice() {
    // The product number selects the hub's price record: Shirt, variant 2, is 4 + 0 + 1 = 5. If
    // the record, hub or label is missing, the old text stays.
    std::optional<int> p = productNumber(Shelfitem_name, currentbox_product);
    GpManager_Cloth* gm = GpManager_Cloth::instance.get();
    WorldText* label = SellPrice_.get();
    if (!p || !gm || !label) return;
    ProductPriceHandler_Cloth* record = at(gm->Itemprice_, *p);
    if (!record) return;
    label->text = formatFixed(record->SetOwn_Price, 1) + " $";
}

void ShelfHandler_Cloth::checkstatics() {
    GameObject* tag = PriceTag.get();
    // An empty shelf has no product to price, so the tag is hidden and the label left alone.
    if (saveobjects <= 0) {
        if (tag) tag->setActive(false);
        return;
    }
    if (tag) tag->setActive(true);
    updateprice();
}

// ---------------------------------------------------------------------------------------------
// Customers: the first items after an empty store call them in, 8 seconds later

void ShelfHandler_Cloth::checkcustomeOn() {
    if (!tutorialDone()) return;
    GpManager_Cloth* gm = GpManager_Cloth::instance.get();
    if (!gm) return;
    if (gm->totalstore_products > 0) {
        // `values` is 1 once this shelf has started its wait, so further items do not start a
        // second one. While the shop is closed it stays 0, and a later call can still start the
        // wait.
        if (values == 0 && gm->Shopopen) {
            startRoutine(oncustomers());
            values = 1;
        }
    } else if (gm->totalstore_products == 0) {
        // Cancels a wait still running and clears the flag, so the next stock can start a fresh
        // one.
        stopAllRoutines();
        values = 0;
    }
}

Routine ShelfHandler_Cloth::oncustomers() {
    co_await WaitSeconds{8.0f};
    // The spawner decides itself whether anyone can come (items on the shelves, the store open).
    if (CustomerHandler_Coth* spawner = CustomerHandler_Coth::Instanced.get())
        spawner->OnCustomers();
}

// ---------------------------------------------------------------------------------------------
// The straight slide of the last box item (off unless the scene switches `ransform` on)

void ShelfHandler_Cloth::update() {
    if (ransform) moveto();
}

// Moves the box's last item towards the next free slot by one frame's share of 7 units per second;
// a frame of 0.02 s moves it 0.14.
void ShelfHandler_Cloth::moveto() {
    ProductBoxManager_Cloth* box = vegs_current.get();
    GameObject* slot = at(Vege_Positions, saveobjects);
    if (!box || box->StoreItems.empty() || !slot) return;
    GameObject* item = box->StoreItems.back().get();
    if (!item) return;
    Vec3 from = item->position(), to = slot->position();
    Vec3 d = to - from;
    float step = 7.0f * Time::deltaTime();
    // Landing on the slot when it is within one step prevents overshooting, and also avoids
    // normalising a zero vector once the item is there.
    item->setPosition(d.length() <= step ? to : from + d.normalized() * step);
}

void ShelfHandler_Cloth::wait_off() {
    ransform = false;
}

// Covers the whole subtree, since setting the layer on the root alone would leave its child
// objects on the old one.
void ShelfHandler_Cloth::ChangeLayerRecursively(GameObject* trans, int32_t newLayer) {
    if (!trans) return;
    trans->setLayer(newLayer);
    for (const auto& c : trans->children()) ChangeLayerRecursively(c.get(), newLayer);
}

}  // namespace sg
