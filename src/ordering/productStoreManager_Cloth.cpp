/*
 * Moves boxes of one product line in and out of the cart that the store keeps. The controls end in
 * addUnit() or RemoveProduct_(), which change the row's count, its text, the store's list of box
 * templates and its total together, so these stay in step. Both first ask locked(), and a change
 * that is turned down only brings up the store's message. Until the tutorial is finished, a
 * successful change also swaps its first hint for the second.
 */
#include "ordering/productStoreManager_Cloth.h"

#include <algorithm>

#include "core/Formats.h"
#include "core/RefOps.h"
#include "frontend/AudioManager.h"
#include "ordering/StoreHandler_Cloth.h"
#include "platform/object/GameObject.h"
#include "platform/persist/SettingsStore.h"
#include "platform/ui/Widgets.h"

namespace sg {

void productStoreManager_Cloth::describe(ClassBuilder<productStoreManager_Cloth>& b) {
    using P = productStoreManager_Cloth;
    b.field("BuyProduct_Amounttxt", &P::BuyProduct_Amounttxt)
        .required()
        .field("costproduct", &P::costproduct)
        .field("numberofProducts", &P::numberofProducts)
        .field("ProductPrefeb", &P::ProductPrefeb)
        .required();
    b.method("Addto_chart", &P::Addto_chart)
        .method("AddProduct_", &P::AddProduct_)
        .method("RemoveProduct_", &P::RemoveProduct_)
        .method("clearproduc", &P::clearproduc);
}

bool productStoreManager_Cloth::locked() const {
    StoreHandler_Cloth* store = StoreHandler_Cloth::Instance.get();
    return !store || store->ordercoming;
}

void productStoreManager_Cloth::refuse() const {
    if (StoreHandler_Cloth* store = StoreHandler_Cloth::Instance.get())
        setActive(store->Errormsg2, true);
}

void productStoreManager_Cloth::tutorialCartChanged() const {
    if (tutorialFinished()) return;
    if (StoreHandler_Cloth* store = StoreHandler_Cloth::Instance.get()) {
        setActive(store->totutrail1, false);
        setActive(store->totutrail2, true);
    }
}

void productStoreManager_Cloth::showAmount() {
    setText(BuyProduct_Amounttxt, formatInt(numberofProducts));
}

void productStoreManager_Cloth::addUnit(int32_t limit) {
    StoreHandler_Cloth* store = StoreHandler_Cloth::Instance.get();
    bool secondLine = !tutorialFinished() && store && store->otherLineInCart(*this);
    // locked() is also true without a store, so `store` is never null past this check.
    if (locked() || numberofProducts >= limit || secondLine) {
        refuse();
        return;
    }
    ++numberofProducts;
    showAmount();
    store->totalPurchased_Produtcs.push_back(ProductPrefeb);
    store->totalchart_productsprice += costproduct;
    store->showTotal();
    AudioManager::play(&AudioManager::picked_);
    tutorialCartChanged();
}

void productStoreManager_Cloth::Addto_chart() {
    addUnit(1);
}

void productStoreManager_Cloth::AddProduct_() {
    // After the tutorial a row holding 1 box goes to 2, and at 2 it is refused; Addto_chart() only
    // works from 0.
    addUnit(tutorialFinished() ? 2 : 1);
}

void productStoreManager_Cloth::RemoveProduct_() {
    StoreHandler_Cloth* store = StoreHandler_Cloth::Instance.get();
    if (locked() || numberofProducts < 1) {
        refuse();
        return;
    }
    --numberofProducts;
    showAmount();
    auto& order = store->totalPurchased_Produtcs;
    // Units of a line share one template, so erasing the first match takes out one box: of two
    // entries, one stays.
    auto it = std::find(order.begin(), order.end(), ProductPrefeb);
    if (it != order.end()) order.erase(it);
    store->totalchart_productsprice -= costproduct;
    store->showTotal();
    AudioManager::play(&AudioManager::Clear_);
    tutorialCartChanged();
}

// Resets the row alone; the store's order list and total are left as they are here.
void productStoreManager_Cloth::clearproduc() {
    numberofProducts = 0;
    setText(BuyProduct_Amounttxt, "0");
    AudioManager::play(&AudioManager::Clear_);
}

}  // namespace sg
