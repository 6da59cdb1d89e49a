#pragma once
// The card that greets a new level and names what it unlocks in the stock store. It is drawn
// over the rate-us question when a level asks both, so the player reads it first and the
// question shows when it is closed. One per scene; `reached` does nothing in a scene without one.

#include <string>
#include <vector>

#include "platform/object/Component.h"

namespace sg {

class GameObject;
class Text;

class LevelUpCard : public Behaviour<LevelUpCard> {
public:
    SG_COMPONENT(LevelUpCard);
    static void describe(ClassBuilder<LevelUpCard>& b);

    /// The card of the loaded scene (set when it is created).
    static Ref<LevelUpCard> instance;

    Ref<GameObject> panel;  ///< the card with its dimmed background, hidden until a level
    Ref<Text> title, unlocks;

    /// The product numbers that reaching `level` unlocks in the stock store (the lock overlays
    /// lifted at levels 1, 3 and 6); empty for the other levels.
    static std::vector<int> productsUnlockedAt(int level);
    /// What the card says about `level`: the names of what it unlocks, or when the next does.
    static std::string unlocksText(int level);

    /// Shows the card of `level` on the scene's card.
    static void reached(int level);
    void show(int level);

    void awake() override;
};

}  // namespace sg
