#pragma once
// The people who shop in the store: how each one looks, the figure built from primitives, and
// the animation clips every customer's animator plays.
//
// A figure stands on its object's origin facing local +z. Its visible parts hang under the child
// "Model" (scaled to the person's height): "Model/LegL", "Model/LegR" turn at the hips,
// "Model/Torso" at the waist, and "Model/Torso/Head", "Model/Torso/ArmL", "Model/Torso/ArmR" at
// the neck and shoulders; the clips move these.

#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/object/Ref.h"

namespace sg {

class GameObject;

enum class HairStyle { Short, Long, Bun, Ponytail, Curly, Cap, Bald };
enum class TopStyle { Tee, Jacket, Sweater, Hoodie };

/// How one customer looks.
struct CustomerLook {
    float height;  ///< metres, shoes to the top of the head
    float build;   ///< width of the body: 0.85 slim to 1.25 broad
    Color skin, top, trim, bottom, shoes, hair;
    HairStyle hairStyle;
    TopStyle topStyle;
    bool skirt;        ///< a skirt over bare legs instead of trousers
    bool longSleeves;  ///< sleeves to the wrist
    bool glasses;
};

/// The parts of a built figure that the customer's behaviour refers to.
struct FigureParts {
    Ref<GameObject> handBag;     ///< the carrier bag in the left hand
    Ref<GameObject> angryEmoji;  ///< the sign over the head when nothing is left to buy (inactive)
    /// What the right hand holds out at the counter (inactive): two bank notes, then a card.
    std::vector<Ref<GameObject>> payments;
};

/// Controller of the customers' animators.
constexpr const char* kCustomerController = "customer";
/// The state played at a shelf for each item taken: the right arm reaches out to the shelf.
constexpr const char* kPickState = "Pick";
/// Names of the payment objects, by index: what each one stands for is in its name.
constexpr const char* kPaymentNames[3] = {"Pay_Cash_Note", "Pay_Cash_Notes", "Pay_Card"};

/// Defines the clips "Walk", "Idle", "Idle 1", "Dispointment" (played on layer 1), "Given cash"
/// and the picking state (again is harmless).
void registerCustomerClips();

/// The 29 people of the store, all different; customers take them in order.
const std::vector<CustomerLook>& customerLooks();

/// The parts of a person's figure that props hang on.
struct PersonParts {
    GameObject* model = nullptr;  ///< "Model", scaled to the person's height
    GameObject* handL = nullptr;
    GameObject* handR = nullptr;
};
/// Builds the visible person under `figure` (with a soft shadow at its feet).
PersonParts buildPersonFigure(GameObject& figure, const CustomerLook& look);

/// Builds the visible customer under `figure` and returns its hand bag, angry sign and payments.
FigureParts buildCustomerFigure(GameObject& figure, const CustomerLook& look);

/// A person standing at `at` under `parent`, facing +z turned by `yaw` degrees, breathing
/// ("Idle" on a customer's animator), with an empty "Head" at its face to look at: the story's
/// seller and buyer.
GameObject& buildPerson(GameObject& parent, const char* name, Vec3 at, float yaw,
                        const CustomerLook& look);

}  // namespace sg
