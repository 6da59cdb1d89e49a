#pragma once
// The player's carry controller, on the walking camera: the keys for picking up, dropping,
// throwing and turning a box, keeping the carried box at the hold point, and the aim ray that
// decides what the player looks at (highlights, the HUD's pick-up/place/put-back buttons, the
// hub's view flag and the object in view).

#include <cstdint>
#include <vector>

#include "platform/object/Component.h"

namespace sg {

class GameObject;
class Rigidbody;
class Animator;
class GpManager_Cloth;

class ProductPickUp_Cloth : public Behaviour<ProductPickUp_Cloth> {
public:
    SG_COMPONENT(ProductPickUp_Cloth);
    static void describe(ClassBuilder<ProductPickUp_Cloth>& b);

    Ref<GameObject> player;   ///< the body whose collider never meets the carried box
    Ref<GameObject> holdPos;  ///< the hold point the carried box follows
    Ref<GameObject> Setpos;   ///< the pose a box takes when it is picked up
    float throwForce = 500.0f;
    float pickUpRange = 5.0f;
    float rotationSensitivity = 1.0f;
    Ref<GameObject> heldObj;
    Ref<Rigidbody> heldObjRb;
    bool canDrop = true;
    int32_t LayerNumber = 0;
    Ref<Animator> pickAnimations;    ///< the hands, which play "PickUpAnimation"
    Ref<GameObject> currentprop;     ///< last interactive object seen with empty hands
    Ref<GameObject> currentshelf;    ///< last shelf seen while carrying
    Ref<GameObject> currentdustbin;  ///< last dustbin (or the computer) highlighted

    void PickUpObject(GameObject* pickUpObj);
    void DropObject();
    void ThrowObject();
    void MoveObject();
    void RotateObject();
    void StopClipping();
    /// The aim ray: what the player looks at this frame.
    void ScoendRay();
    void ChangeLayerRecursively(GameObject* obj, int32_t layer);
    /// The delayed end of a throw: the thrown box goes.
    void waited();
    void touchpick(GameObject* pickUpObjs);

    void start() override;
    void update() override;

    /// Boxes thrown and waiting for their removal, oldest first.
    const std::vector<Ref<GameObject>>& thrownBoxes() const { return m_thrown; }
    /// Whether the box is on its way to removal: it is neither offered nor picked up again.
    bool isLeaving(const GameObject* box) const;

private:
    void keyboardPickUp(GameObject& obj, GpManager_Cloth& gm);
    void highlightShelf(int32_t number, GpManager_Cloth& gm);

    std::vector<Ref<GameObject>> m_thrown;
};

}  // namespace sg
