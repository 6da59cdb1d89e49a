/*
 * Shows a card for a new level, with text worked out from a small table of unlocks. reached passes
 * the level to the card that awake registered, and show fills both texts before it makes the panel
 * active. unlocksText takes its product numbers from productsUnlockedAt and their names from the
 * catalog.
 */
#include "core/LevelUpCard.h"

#include "core/RefOps.h"
#include "store/ProductCatalog.h"

namespace sg {

Ref<LevelUpCard> LevelUpCard::instance;

namespace {
/// The levels that lift lock overlays, and the first product each lifts (overlay i covers
/// product 4 + i; levels 1, 3 and 6 lift overlays 0-1, 2-5 and 6-11).
struct Unlock {
    int level, first, last;
};
// Keep the levels ascending, because unlocksText names the first one above the given level. They
// must also match the limits in GpManager_Cloth::productManagers, which lifts the overlays.
constexpr Unlock kUnlocks[] = {{1, 4, 5}, {3, 6, 9}, {6, 10, 15}};
}  // namespace

void LevelUpCard::describe(ClassBuilder<LevelUpCard>& b) {
    b.field("panel", &LevelUpCard::panel)
        .field("title", &LevelUpCard::title)
        .field("unlocks", &LevelUpCard::unlocks)
        .method("show", &LevelUpCard::show);
}

void LevelUpCard::awake() {
    instance = Ref<LevelUpCard>(this);
}

std::vector<int> LevelUpCard::productsUnlockedAt(int level) {
    std::vector<int> out;
    for (const Unlock& u : kUnlocks)
        if (u.level == level)
            for (int p = u.first; p <= u.last; ++p) out.push_back(p);
    return out;
}

std::string LevelUpCard::unlocksText(int level) {
    const std::vector<int> products = productsUnlockedAt(level);
    if (products.empty()) {
        // Level 2 points to level 3, and levels from 7 up find no later entry and fall through.
        for (const Unlock& u : kUnlocks)
            if (u.level > level)
                return "Keep selling: level " + std::to_string(u.level) +
                       " brings new products to the stock store.";
        return "Every product of the stock store is yours to sell.";
    }
    std::string names;
    for (size_t i = 0; i < products.size(); ++i) {
        if (i > 0) names += i + 1 == products.size() ? " and " : ", ";
        names += ProductCatalog::standard()[static_cast<size_t>(products[i])].name;
    }
    return "New in the stock store: " + names + ".";
}

void LevelUpCard::reached(int level) {
    if (LevelUpCard* card = instance.get()) card->show(level);
}

void LevelUpCard::show(int level) {
    setText(title, "Level " + std::to_string(level) + "!");
    setText(unlocks, unlocksText(level));
    setActive(panel, true);
}

}  // namespace sg
