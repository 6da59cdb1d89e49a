#pragma once
// The behaviour of one customer figure: reactions to shelf points, stop volumes and the exit,
// taking items from the shelves, placing them on the counter and choosing how to pay.

#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/time/Routine.h"

namespace sg {

class NavAgent;
class WaypointPath;
class SaveCustomerMovement_Cloth;
class PathFollower;
class Animator;

class CustomerAIManager_Cloth : public Behaviour<CustomerAIManager_Cloth> {
public:
    SG_COMPONENT(CustomerAIManager_Cloth);
    static void describe(ClassBuilder<CustomerAIManager_Cloth>& b);

    std::vector<Ref<GameObject>> waypoints;  ///< destinations for the navigation agent
    int32_t currentWaypointIndex = 0;
    Ref<NavAgent> agent;
    bool isMoving = true;
    std::vector<Ref<GameObject>> Buyways;  ///< the three payment objects
    Ref<GameObject> stop_;                 ///< this customer's own stop volume
    int32_t pickProducts = 0;              ///< items taken at the last successful pick
    Ref<SaveCustomerMovement_Cloth> nodescript;
    Ref<WaypointPath> MovebackPath;  ///< the turn-back path to the exit
    Ref<GameObject> AngryEmoji;
    Ref<GameObject> HandBag;
    Ref<GameObject> currentsh;  ///< the shelf point last entered
    std::string productname;
    Ref<GameObject> heldBy;  ///< whose stop volume holds this customer now (null: nobody's)

    /// What the customer took at its last pick, kept for the counter: the product number
    /// (0 to 15) of the items actually taken, or -1 before any pick.
    int32_t takenProduct = -1;

    void EnterObject(const std::string& Anim);
    void Placeproduct();
    void OnBuyway();
    Routine wait_resume(Ref<GameObject> currentcus);
    void MoveToNextWaypoint();
    void ToggleMovement();
    void waited();

    /// The figure's path follower and animator (null when missing).
    PathFollower* follower() const;
    Animator* animator() const;

    void start() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    /// Plays a state on the figure's animator, if it has one.
    void play(const std::string& state, int32_t layer = 0) const;
    /// Whether a stop volume the customer walks into holds it (see the definition).
    bool mayHoldMe(const GameObject& volume) const;
};

}  // namespace sg
