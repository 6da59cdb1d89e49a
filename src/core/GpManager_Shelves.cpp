// The hub's operations for the shelves and the price panel.

#include "core/Formats.h"

#include "core/GpManager_Cloth.h"
#include "core/RefOps.h"
#include "frontend/AudioManager.h"
#include "platform/input/InputState.h"
#include "platform/object/GameObject.h"
#include "platform/persist/GameKeys.h"
#include "platform/persist/SettingsStore.h"
#include "platform/ui/Widgets.h"
#include "store/ProductKinds.h"
#include "store/ProductPriceHandler_Cloth.h"
#include "store/ShelfHandler_Cloth.h"

namespace sg {

namespace {

// Only the label is rounded to one decimal; the records and profitcal keep the full float.
std::string dollars(float v) {
    return "$ " + formatFixed(v, 1);
}

}  // namespace

// The first shelf is skipped and keeps the tag it has, so ShelfManagers[1] takes "Shelf2". kTags
// must hold one entry fewer than ShelfManagers, and the two have to grow together.
void GpManager_Cloth::tagShelves() {
    static const char* const kTags[] = {"Shelf2", "Shelf3", "Shelf4"};
    for (size_t i = 1; i < ShelfManagers.size(); ++i)
        if (ShelfHandler_Cloth* shelf = ShelfManagers[i].get())
            shelf->gameObject()->setTag(kTags[i - 1]);
}

void GpManager_Cloth::getallshelfs() {
    if (tutorialFinished()) tagShelves();
}

// Polls the key state, so it acts only if called while P counts as pressed.
void GpManager_Cloth::CurrentShefl_() {
    if (!Input::state().pressed(Key::P)) return;
    if (GameObject* shelfObj = currentshelf.get())
        if (auto* shelf = shelfObj->getComponent<ShelfHandler_Cloth>()) shelf->PlaceFruit();
}

// The price panel edits the product that the shelf owning the price tag in view holds: its kind,
// and the variant stored for the shelf of that kind.
void GpManager_Cloth::SaveShelf_() {
    // The shelf component is looked for on the tag's direct parent only. Every failed lookup below
    // returns before the panel or itemnos_ changes, so the panel stays on its previous product.
    GameObject* tag = CurrentPrice_box.get();
    GameObject* shelfObj = tag ? tag->parent() : nullptr;
    auto* shelf = shelfObj ? shelfObj->getComponent<ShelfHandler_Cloth>() : nullptr;
    if (!shelf) return;
    std::optional<int> kind = kindIndex(shelf->Shelfitem_name);
    if (!kind) return;
    int variant = kVariantKeys[static_cast<size_t>(*kind)].get();
    if (std::optional<int> p = productNumber(shelf->Shelfitem_name, variant)) UpdatePricess(*p);
}

void GpManager_Cloth::UpdatePricess(int32_t itemno) {
    if (itemno < 0 || static_cast<size_t>(itemno) >= Itemprice_.size()) return;
    ProductPriceHandler_Cloth* record = Itemprice_[static_cast<size_t>(itemno)].get();
    if (!record) return;
    // UpdatePrice_Slider later writes to the record this index names, so it is set only after the
    // range and null checks have passed.
    itemnos_ = itemno;
    const float c = record->costitem;
    setText(CostValue_txt, dollars(c));
    setText(MarketPrice_txt, dollars(c + (c / 100.0f) * 20.0f));
    // Setting the slider up is not a move of the player's: no record changes here.
    float shown = record->SetOwn_Price;
    if (Slider* s = NewPrice_Slider.get()) {
        // The range runs from cost to 40% above it and the market price is 20% above: a cost of 10
        // gives 10 to 14 and a market price of 12. The value is read back afterwards, so label and
        // profit match the slider even where it differs from the record.
        s->setRange(c, (c / 100.0f) * 40.0f + c);
        s->setValue(record->SetOwn_Price);
        shown = s->value();
    }
    setText(NewPrice_txt, dollars(shown));
    if (Image* icon = IconItem.get()) icon->icon = record->ItemImage;
    profitcal = shown - c;
    setText(TotalProfit_txt, dollars(profitcal));
    for (const auto& s : ShelfManagers)
        if (ShelfHandler_Cloth* shelf = s.get()) shelf->updateprice();
}

// Unlike UpdatePricess, this writes the slider's value into the record last chosen there. The
// record takes the price before the shelves' updateprice runs.
void GpManager_Cloth::UpdatePrice_Slider() {
    Slider* s = NewPrice_Slider.get();
    if (!s || itemnos_ < 0 || static_cast<size_t>(itemnos_) >= Itemprice_.size()) return;
    ProductPriceHandler_Cloth* record = Itemprice_[static_cast<size_t>(itemnos_)].get();
    if (!record) return;
    const float v = s->value();
    setText(NewPrice_txt, dollars(v));
    record->SetOwn_Price = v;
    profitcal = record->SetOwn_Price - record->costitem;
    setText(TotalProfit_txt, dollars(profitcal));
    for (const auto& sh : ShelfManagers)
        if (ShelfHandler_Cloth* shelf = sh.get()) shelf->updateprice();
    // Runs for one slider change only, since goToStep below makes atStep false for the next. The
    // objective and step advance even when Tutorialobj is too short for the swap of its entries.
    if (atStep(TutorialStep::SetPrice) && !tutorialFinished()) {
        if (Tutorialobj.size() > 3) {
            if (GameObject* h = Tutorialobj[2].get()) h->setActive(false);
            if (GameObject* h = Tutorialobj[3].get()) h->setActive(true);
        }
        UpdateObjective(Objective::OpenStore);
        goToStep(TutorialStep::OpenStore);
    }
    AudioManager::play(&AudioManager::changeprice);
}

}  // namespace sg
