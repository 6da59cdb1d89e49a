// The store's customers as people: 29 looks (height, build, skin, clothes, hair) and the figure
// built from boxes, spheres and cylinders, with the bag, the payments and the angry sign.

#include "scenes/CustomerFigures.h"

#include "checkout/CashReceive_Cloth.h"
#include "platform/anim/Animator.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/AnimatorEntryState.h"
#include "scenes/Decor.h"
#include "scenes/SceneKit.h"

namespace sg {

namespace {

// Heights in the figure's own units before it is scaled to the person.
constexpr float kHip = 0.93f;
// Joint height of the torso in model units. It sits 0.02 above the hip joint, and the "Hips" box,
// which spans 0.82 to 0.98, covers both joints so that no gap opens when the legs swing or the
// body leans.
constexpr float kWaist = 0.95f;
constexpr float kNeck = 0.58f;         ///< above the waist
// The sum of the stacked parts: waist 0.95 + neck 0.58 + face centre 0.15 + half the face 0.135 =
// 1.815. Hair and caps rise above it. Change one of those numbers and this one has to follow, or
// people no longer come out at the height in their look.
constexpr float kBaseHeight = 1.815f;  ///< top of the head

namespace skin {
// Skin, hair and cloth each have their own namespace because they share names with different
// values: Brown exists in all three.
constexpr Color Fair = Color::rgb(255, 224, 200), Light = Color::rgb(240, 196, 164),
                Olive = Color::rgb(220, 170, 126), Tan = Color::rgb(196, 136, 94),
                Brown = Color::rgb(140, 88, 58), Deep = Color::rgb(98, 62, 42);
}
namespace hair {
constexpr Color Black = Color::rgb(28, 24, 24), Dark = Color::rgb(66, 44, 30),
                Brown = Color::rgb(118, 78, 44), Blond = Color::rgb(222, 188, 112),
                Red = Color::rgb(172, 72, 36), Grey = Color::rgb(176, 176, 180),
                White = Color::rgb(232, 232, 228), Blue = Color::rgb(64, 96, 206),
                Pink = Color::rgb(226, 112, 164);
}
namespace cloth {
constexpr Color Navy = Color::rgb(38, 52, 96), Denim = Color::rgb(62, 92, 148),
                Black = Color::rgb(36, 36, 40), Charcoal = Color::rgb(70, 72, 78),
                Grey = Color::rgb(150, 152, 158), White = Color::rgb(240, 240, 236),
                Cream = Color::rgb(236, 222, 190), Khaki = Color::rgb(176, 156, 110),
                Brown = Color::rgb(120, 78, 50), Red = Color::rgb(204, 56, 52),
                Maroon = Color::rgb(128, 36, 48), Orange = Color::rgb(236, 132, 46),
                Yellow = Color::rgb(242, 198, 64), Green = Color::rgb(64, 150, 90),
                Olive = Color::rgb(110, 116, 60), Teal = Color::rgb(40, 146, 150),
                Sky = Color::rgb(120, 180, 230), Purple = Color::rgb(118, 72, 160),
                Pink = Color::rgb(232, 130, 170), Coral = Color::rgb(240, 120, 100);
}

using HS = HairStyle;
using TS = TopStyle;

// The rows are filled by position, in the order of CustomerLook's fields: height, build, skin,
// top, trim, bottom, shoes, hair, the two styles, then skirt, long sleeves and glasses.
// Neighbouring colours or flags that are swapped still compile. Row order matters too, since a
// look is picked by its place; the groups start at rows 0, 5, 11, 17 and 23.
const std::vector<CustomerLook> kLooks = {
    // Mixed customers.
    {1.78f, 1.05f, skin::Light, cloth::Navy, cloth::White, cloth::Khaki, cloth::Brown, hair::Brown,
     HS::Short, TS::Jacket, false, true, false},
    {1.64f, 0.9f, skin::Brown, cloth::Yellow, cloth::White, cloth::Denim, cloth::White, hair::Black,
     HS::Curly, TS::Tee, false, false, false},
    {1.70f, 0.92f, skin::Fair, cloth::Teal, cloth::Cream, cloth::Charcoal, cloth::Black, hair::Red,
     HS::Long, TS::Sweater, true, true, true},
    {1.86f, 1.2f, skin::Tan, cloth::Grey, cloth::Red, cloth::Black, cloth::White, hair::Black,
     HS::Cap, TS::Hoodie, false, true, false},
    {1.60f, 0.95f, skin::Olive, cloth::Purple, cloth::Pink, cloth::Denim, cloth::White, hair::Dark,
     HS::Bun, TS::Tee, false, false, false},
    // Shirt customers.
    {1.75f, 1.0f, skin::Deep, cloth::White, cloth::Navy, cloth::Navy, cloth::Black, hair::Black,
     HS::Short, TS::Tee, false, false, false},
    {1.68f, 0.88f, skin::Fair, cloth::Coral, cloth::White, cloth::White, cloth::Brown, hair::Blond,
     HS::Ponytail, TS::Tee, true, false, false},
    {1.82f, 1.15f, skin::Light, cloth::Olive, cloth::Khaki, cloth::Denim, cloth::Brown, hair::Grey,
     HS::Bald, TS::Jacket, false, true, true},
    {1.58f, 0.9f, skin::Tan, cloth::Sky, cloth::White, cloth::Khaki, cloth::Coral, hair::Black,
     HS::Long, TS::Tee, false, false, false},
    {1.73f, 1.08f, skin::Brown, cloth::Maroon, cloth::Yellow, cloth::Black, cloth::White,
     hair::Black, HS::Cap, TS::Sweater, false, true, false},
    {1.66f, 0.94f, skin::Olive, cloth::Green, cloth::Cream, cloth::Charcoal, cloth::Black,
     hair::Pink, HS::Bun, TS::Hoodie, false, true, true},
    // Pant customers.
    {1.80f, 1.1f, skin::Fair, cloth::Red, cloth::Black, cloth::Denim, cloth::White, hair::Brown,
     HS::Curly, TS::Tee, false, false, false},
    {1.62f, 0.9f, skin::Deep, cloth::Cream, cloth::Brown, cloth::Maroon, cloth::Black, hair::Black,
     HS::Ponytail, TS::Sweater, true, true, false},
    {1.76f, 1.0f, skin::Tan, cloth::Charcoal, cloth::Sky, cloth::Khaki, cloth::Brown, hair::Dark,
     HS::Short, TS::Jacket, false, true, true},
    {1.71f, 1.22f, skin::Light, cloth::Orange, cloth::White, cloth::Navy, cloth::Grey, hair::Red,
     HS::Bald, TS::Tee, false, false, false},
    {1.59f, 0.86f, skin::Brown, cloth::Pink, cloth::White, cloth::Denim, cloth::Pink, hair::Dark,
     HS::Long, TS::Tee, false, false, false},
    {1.84f, 0.95f, skin::Olive, cloth::Black, cloth::Orange, cloth::Olive, cloth::Black,
     hair::Blond, HS::Short, TS::Hoodie, false, true, false},
    // Shoes customers.
    {1.69f, 0.96f, skin::Fair, cloth::Denim, cloth::White, cloth::Black, cloth::Red, hair::Black,
     HS::Bun, TS::Jacket, true, true, false},
    {1.77f, 1.12f, skin::Deep, cloth::Green, cloth::Yellow, cloth::Grey, cloth::White, hair::Black,
     HS::Bald, TS::Sweater, false, true, false},
    {1.63f, 0.9f, skin::Light, cloth::Yellow, cloth::Navy, cloth::Navy, cloth::White, hair::Brown,
     HS::Ponytail, TS::Tee, false, false, true},
    {1.87f, 1.05f, skin::Tan, cloth::Navy, cloth::Red, cloth::Khaki, cloth::Black, hair::Black,
     HS::Cap, TS::Tee, false, false, false},
    {1.66f, 1.0f, skin::Olive, cloth::Maroon, cloth::Cream, cloth::Denim, cloth::Brown, hair::Grey,
     HS::Short, TS::Sweater, false, true, true},
    {1.57f, 0.88f, skin::Brown, cloth::Teal, cloth::White, cloth::White, cloth::Teal, hair::Blue,
     HS::Curly, TS::Hoodie, false, true, false},
    // Bag customers.
    {1.72f, 0.92f, skin::Fair, cloth::Black, cloth::Pink, cloth::Maroon, cloth::Black, hair::Blond,
     HS::Long, TS::Jacket, true, true, true},
    {1.79f, 1.18f, skin::Olive, cloth::White, cloth::Green, cloth::Charcoal, cloth::Brown,
     hair::Dark, HS::Cap, TS::Tee, false, false, false},
    {1.61f, 0.9f, skin::Deep, cloth::Orange, cloth::Cream, cloth::Black, cloth::White, hair::Black,
     HS::Bun, TS::Sweater, true, true, false},
    {1.83f, 1.0f, skin::Light, cloth::Sky, cloth::Navy, cloth::Denim, cloth::White, hair::Red,
     HS::Short, TS::Hoodie, false, true, false},
    {1.67f, 1.06f, skin::Tan, cloth::Purple, cloth::Yellow, cloth::Khaki, cloth::Black, hair::White,
     HS::Bald, TS::Jacket, false, true, true},
    {1.65f, 0.87f, skin::Brown, cloth::Red, cloth::White, cloth::Denim, cloth::Yellow, hair::Dark,
     HS::Ponytail, TS::Tee, false, false, false},
};

// Scales the three colour channels and keeps alpha, so a factor of 0.8 turns a channel of 0.5 into
// 0.4. Nothing is clamped, so a factor above 1 can push a channel past 1.
Color shade(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// The figure's sums take `at` as the middle of the part in the parent's frame and `size` as its
// full extent, for boxes, balls and tubes alike. A part that hangs from a joint therefore needs a
// y of minus half its height.
GameObject& box(GameObject& parent, const char* name, Vec3 at, Vec3 size, Color c) {
    return decorBox(parent, name, at, size, c);
}
GameObject& ball(GameObject& parent, const char* name, Vec3 at, Vec3 size, Color c) {
    return shape(parent, name, MeshShape::Sphere, at, size, c);
}
GameObject& tube(GameObject& parent, const char* name, Vec3 at, Vec3 size, Color c) {
    return shape(parent, name, MeshShape::Cylinder, at, size, c);
}

// Positions are relative to the neck joint, where the face spans y 0.015 to 0.285. Everything
// hangs under the head, so the hair turns with it when a clip moves the head.
void buildHair(GameObject& head, const CustomerLook& l) {
    const Color h = l.hair;
    // A rounded cap over the crown that leaves the face clear.
    auto crown = [&] { ball(head, "Hair", {0, 0.245f, -0.02f}, {0.27f, 0.2f, 0.28f}, h); };
    // There is no default case: a style added to HairStyle without a branch here gives a head with
    // no hair at all.
    switch (l.hairStyle) {
        case HairStyle::Short:
            crown();
            ball(head, "HairBack", {0, 0.17f, -0.065f}, {0.25f, 0.2f, 0.17f}, h);
            break;
        case HairStyle::Long:
            crown();
            // Reaches from 0.25 down to 0.11 below the neck joint, behind the shoulders. Its back
            // face at z -0.135 lies just outside the chest's -0.125, so the lower end stays
            // visible.
            box(head, "HairBack", {0, 0.07f, -0.1f}, {0.26f, 0.36f, 0.07f}, h);
            box(head, "HairSideL", {-0.12f, 0.1f, -0.04f}, {0.035f, 0.26f, 0.1f}, h);
            box(head, "HairSideR", {0.12f, 0.1f, -0.04f}, {0.035f, 0.26f, 0.1f}, h);
            break;
        case HairStyle::Bun:
            crown();
            ball(head, "HairBack", {0, 0.17f, -0.065f}, {0.25f, 0.2f, 0.17f}, h);
            ball(head, "Bun", {0, 0.34f, -0.08f}, {0.12f, 0.11f, 0.12f}, h);
            break;
        case HairStyle::Ponytail:
            crown();
            ball(head, "HairBack", {0, 0.17f, -0.065f}, {0.25f, 0.2f, 0.17f}, h);
            tube(head, "Tail", {0, 0.07f, -0.16f}, {0.07f, 0.24f, 0.07f}, h);
            break;
        case HairStyle::Curly:
            // One larger ball takes the place of the crown. It is set back by 0.05 to keep the
            // face free: at eye height its front is at about z 0.08, behind the eyes at 0.112.
            ball(head, "Hair", {0, 0.26f, -0.05f}, {0.34f, 0.3f, 0.32f}, h);
            break;
        case HairStyle::Cap:
            ball(head, "HairBack", {0, 0.17f, -0.065f}, {0.25f, 0.16f, 0.17f}, h);
            // The cap takes the trim colour, not the hair's. It spans y 0.22 to 0.32, which hides
            // the top of the face at 0.285 and stays above the brows, whose upper edge is at
            // 0.211.
            tube(head, "Cap", {0, 0.27f, -0.005f}, {0.265f, 0.1f, 0.275f}, l.trim);
            box(head, "CapBrim", {0, 0.24f, 0.16f}, {0.2f, 0.018f, 0.13f}, l.trim);
            break;
        case HairStyle::Bald:
            // A fringe round the back and over the ears.
            ball(head, "Fringe", {0, 0.14f, -0.035f}, {0.246f, 0.1f, 0.2f}, h);
            break;
    }
}

void buildHead(GameObject& torso, const CustomerLook& l) {
    // The neck belongs to the torso, so it stays still while the head turns. It reaches up to 0.61
    // and the face starts at 0.595; the overlap hides the seam.
    tube(torso, "Neck", {0, kNeck - 0.02f, 0}, {0.1f, 0.1f, 0.1f}, l.skin);
    // The clips find this part by the path "Model/Torso/Head", so both its name and its place
    // under the torso must stay. Its origin is the neck joint it turns about.
    GameObject& head = torso.createChild("Head");
    head.setLocalPosition({0, kNeck, 0});
    ball(head, "Face", {0, 0.15f, 0}, {0.23f, 0.27f, 0.25f}, l.skin);
    ball(head, "EarL", {-0.118f, 0.15f, 0}, {0.04f, 0.06f, 0.035f}, shade(l.skin, 0.92f));
    ball(head, "EarR", {0.118f, 0.15f, 0}, {0.04f, 0.06f, 0.035f}, shade(l.skin, 0.92f));
    const Color eye = Color::rgb(36, 30, 30);
    // At this x and y the surface of the face ellipsoid lies at about z 0.112, so each eye is half
    // sunk in it. Resizing the face means moving the eyes, brows, mouth and glasses as well.
    ball(head, "EyeL", {-0.048f, 0.17f, 0.112f}, {0.032f, 0.036f, 0.02f}, eye);
    ball(head, "EyeR", {0.048f, 0.17f, 0.112f}, {0.032f, 0.036f, 0.02f}, eye);
    box(head, "BrowL", {-0.048f, 0.205f, 0.112f}, {0.05f, 0.012f, 0.01f}, shade(l.hair, 0.8f));
    box(head, "BrowR", {0.048f, 0.205f, 0.112f}, {0.05f, 0.012f, 0.01f}, shade(l.hair, 0.8f));
    box(head, "Nose", {0, 0.135f, 0.124f}, {0.03f, 0.05f, 0.03f}, shade(l.skin, 0.9f));
    box(head, "Mouth", {0, 0.08f, 0.114f}, {0.06f, 0.013f, 0.01f}, Color::rgb(150, 68, 66));
    if (l.glasses) {
        const Color frame = Color::rgb(30, 30, 34);
        // Solid dark panes, larger than the eyes. They begin at z 0.122, where the eyes end (0.112
        // + 0.01), and so cover them. The bridge sits 0.002 further out so that its front does not
        // share a plane with the panes it overlaps.
        box(head, "GlassL", {-0.05f, 0.17f, 0.126f}, {0.065f, 0.045f, 0.008f}, frame);
        box(head, "GlassR", {0.05f, 0.17f, 0.126f}, {0.065f, 0.045f, 0.008f}, frame);
        box(head, "GlassBridge", {0, 0.175f, 0.128f}, {0.04f, 0.01f, 0.008f}, frame);
    }
    buildHair(head, l);
}

// Build widens the body along x only; the depth is the same for everyone. That is why the details
// on the chest can use one fixed z for every look.
void buildTop(GameObject& torso, const CustomerLook& l) {
    const float b = l.build;
    box(torso, "Chest", {0, 0.28f, 0}, {0.42f * b, 0.56f, 0.25f}, l.top);
    // Wider than the chest but 0.01 less deep, so its front and back lie inside the chest and the
    // two boxes do not flicker over each other.
    box(torso, "Shoulders", {0, 0.5f, 0}, {0.46f * b, 0.1f, 0.24f}, l.top);
    // The chest's front is at 0.125. A detail 0.01 thick centred here runs from 0.121 to 0.131:
    // rooted in the chest and standing 0.006 proud of it.
    const float front = 0.126f;
    switch (l.topStyle) {
        case TopStyle::Tee:
            box(torso, "Collar", {0, 0.53f, front}, {0.13f, 0.05f, 0.01f}, shade(l.top, 0.85f));
            box(torso, "Print", {0, 0.32f, front}, {0.14f * b, 0.12f, 0.01f}, l.trim);
            break;
        case TopStyle::Jacket:
            box(torso, "Shirt", {0, 0.3f, front}, {0.12f * b, 0.5f, 0.01f}, l.trim);
            // The lapels overlap the edges of the shirt strip, and the extra 0.004 puts them on
            // top of it: their front is at 0.135, the shirt's at 0.131.
            box(torso, "LapelL", {-0.07f * b, 0.44f, front + 0.004f}, {0.04f, 0.16f, 0.01f},
                shade(l.top, 0.8f));
            box(torso, "LapelR", {0.07f * b, 0.44f, front + 0.004f}, {0.04f, 0.16f, 0.01f},
                shade(l.top, 0.8f));
            break;
        case TopStyle::Sweater:
            // A ring round the whole body: slightly wider and deeper than the chest, so it shows
            // on all four sides.
            box(torso, "Band", {0, 0.34f, 0}, {0.425f * b, 0.07f, 0.255f}, l.trim);
            box(torso, "Hem", {0, 0.03f, 0}, {0.425f * b, 0.06f, 0.255f}, shade(l.top, 0.8f));
            break;
        case TopStyle::Hoodie:
            box(torso, "Hood", {0, 0.55f, -0.13f}, {0.3f, 0.14f, 0.12f}, shade(l.top, 0.85f));
            box(torso, "Pocket", {0, 0.12f, front}, {0.24f * b, 0.12f, 0.01f}, l.trim);
            box(torso, "StringL", {-0.04f, 0.42f, front}, {0.012f, 0.12f, 0.01f}, l.trim);
            box(torso, "StringR", {0.04f, 0.42f, front}, {0.012f, 0.12f, 0.01f}, l.trim);
            break;
    }
    if (!l.skirt)
        box(torso, "Belt", {0, 0.02f, 0}, {0.425f * b, 0.05f, 0.255f}, Color::rgb(48, 40, 36));
}

/// The store's paper carrier bag with a band in the store's colour.
GameObject& buildBag(GameObject& hand, int colourIndex) {
    static constexpr Color kBags[] = {Color::rgb(198, 152, 100), Color::rgb(236, 232, 222),
                                      Color::rgb(84, 120, 140)};
    GameObject& bag = hand.createChild("HandBag");
    bag.setLocalPosition({0, -0.03f, 0});
    // The remainder picks one of the three papers, so any index from 0 up will do; a negative one
    // would read outside the table.
    const Color paper = kBags[colourIndex % 3];
    box(bag, "StrapFront", {0, -0.06f, 0.05f}, {0.012f, 0.12f, 0.012f}, shade(paper, 0.7f));
    box(bag, "StrapBack", {0, -0.06f, -0.05f}, {0.012f, 0.12f, 0.012f}, shade(paper, 0.7f));
    // Spans -0.41 to -0.11 below the bag's origin, while the straps end at -0.12, so they run 0.01
    // into the paper. With the arm hanging, the bottom of the bag is 0.43 above the floor in model
    // units.
    box(bag, "Body", {0, -0.26f, 0}, {0.1f, 0.3f, 0.26f}, paper);
    box(bag, "Band", {0, -0.17f, 0}, {0.104f, 0.05f, 0.264f}, palette::kAccent);
    return bag;
}

/// What the right hand holds out, lying on the palm once the arm is stretched out forward.
std::vector<Ref<GameObject>> buildPayments(GameObject& hand) {
    const Color note = Color::rgb(120, 178, 116), noteBand = Color::rgb(70, 130, 80);
    std::vector<Ref<GameObject>> out;
    GameObject& single = hand.createChild(kPaymentNames[0]);
    // The length runs along the hand's -y and the thin side along z. Once the payment clip has
    // swung the arm forward, -y points ahead and +z up, so the note lies flat with its band on
    // top.
    box(single, "Note", {0, -0.08f, 0.04f}, {0.075f, 0.16f, 0.006f}, note);
    box(single, "Band", {0, -0.08f, 0.044f}, {0.076f, 0.04f, 0.004f}, noteBand);
    GameObject& several = hand.createChild(kPaymentNames[1]);
    // A fan of three: x goes -0.012, 0, 0.012 and the tilt 12, 0, -12 degrees. Each note lies
    // 0.006 above the last and is 0.005 thick, so they do not cut into each other, and the darker
    // middle one keeps the edges apart.
    for (int i = 0; i < 3; ++i) {
        GameObject& n = box(
            several, "Note",
            {0.012f * static_cast<float>(i - 1), -0.08f, 0.04f + 0.006f * static_cast<float>(i)},
            {0.075f, 0.16f, 0.005f}, i == 1 ? shade(note, 0.9f) : note);
        n.setLocalRotation(Quat::axisAngle(Vec3::forward(), -12.0f * static_cast<float>(i - 1)));
    }
    GameObject& card = hand.createChild(kPaymentNames[2]);
    box(card, "Card", {0, -0.07f, 0.04f}, {0.056f, 0.088f, 0.006f}, Color::rgb(38, 82, 176));
    box(card, "Chip", {0, -0.05f, 0.0445f}, {0.018f, 0.014f, 0.004f}, Color::rgb(230, 196, 90));
    box(card, "Stripe", {0, -0.09f, 0.0445f}, {0.057f, 0.01f, 0.004f}, Color::rgb(240, 240, 244));
    // Each is tapped through the counter camera: a generous solid box on a body of its own (so
    // it is not part of the figure's trigger contact) and what the tap does with it.
    for (GameObject* o : {&single, &several, &card}) {
        o->setTag("cashreceive");
        // Kinematic, so that the box goes where the hand carries it instead of falling under
        // gravity.
        o->addComponent<Rigidbody>().isKinematic = true;
        // Centred on the notes and well beyond their edges: 0.2 wide against 0.075. The card, at
        // 0.056 wide, gets the same box.
        o->addComponent<BoxCollider>(Vec3{0.2f, 0.25f, 0.1f}, Vec3{0, -0.08f, 0.04f});
        // True means cash, despite the order of the words in the name: both note objects get true
        // and the card gets false.
        o->addComponent<CashReceive_Cloth>().cardorcash = o != &card;
        o->setActive(false);
        // The order is part of the result: index 0 is the single note, 1 the several notes, 2 the
        // card, the same as in kPaymentNames.
        out.emplace_back(o);
    }
    return out;
}

// Hangs on the model and not on the head, so it scales with the person but keeps still while the
// head shakes and drops. At 2.08 its centre is 0.265 above the top of the head, and the ball's
// lower edge at 1.96 clears even a bun, which ends at 1.925.
GameObject& buildAngrySign(GameObject& model) {
    GameObject& sign = model.createChild("AngryEmoji");
    sign.setLocalPosition({0, 2.08f, 0});
    auto& bob = sign.addComponent<Bob>();
    bob.amplitude = 0.04f;
    bob.speed = 4.0f;
    bob.spin = 120.0f;
    auto& face = ball(sign, "Face", {0, 0, 0}, {0.24f, 0.24f, 0.2f}, Color::rgb(228, 58, 48));
    face.getComponent<MeshRenderer>()->emission = 0.35f;
    const Color ink = Color::rgb(60, 16, 16);
    for (float side : {1.0f, -1.0f}) {  // a face on both sides
        const float z = 0.098f * side;
        // Turning the left brow by -25 degrees and the right by +25 lowers their inner ends, which
        // makes the scowl. The same angles serve the back face, because only z is mirrored there.
        GameObject& bl = box(sign, "BrowL", {-0.045f, 0.045f, z}, {0.07f, 0.018f, 0.01f}, ink);
        bl.setLocalRotation(Quat::axisAngle(Vec3::forward(), -25.0f));
        GameObject& br = box(sign, "BrowR", {0.045f, 0.045f, z}, {0.07f, 0.018f, 0.01f}, ink);
        br.setLocalRotation(Quat::axisAngle(Vec3::forward(), 25.0f));
        box(sign, "EyeL", {-0.045f, 0.01f, z}, {0.025f, 0.025f, 0.01f}, ink);
        box(sign, "EyeR", {0.045f, 0.01f, z}, {0.025f, 0.025f, 0.01f}, ink);
        box(sign, "Frown", {0, -0.055f, z}, {0.09f, 0.018f, 0.01f}, ink);
    }
    sign.setActive(false);
    return sign;
}

}  // namespace

// Hands out the table itself, not a copy. The table is filled during static initialisation, so
// code that runs at that stage in another source file may find it still empty.
const std::vector<CustomerLook>& customerLooks() {
    return kLooks;
}

// The names and nesting made here are the paths the clips address: "LegL" and "LegR" under
// "Model", then "Torso" with "Head", "ArmL" and "ArmR". A renamed or moved part no longer matches
// its track.
PersonParts buildPersonFigure(GameObject& figure, const CustomerLook& l) {
    PersonParts parts;
    const float b = l.build;
    // One factor for all three axes: a person of 1.78 gets 1.78 / 1.815 = 0.98. Everything under
    // the model is therefore written in base units, whatever the person's height.
    const float s = l.height / kBaseHeight;
    // The shadow goes on the figure and not on the model, so it stays on the floor when the walk
    // bobs the model up and down, and its size follows the build but not the height.
    blobShadow(figure, {0, 0.014f, 0}, {0.9f * b, 0.7f}, 0.2f);
    GameObject& model = figure.createChild("Model");
    model.setLocalScale({s, s, s});
    parts.model = &model;

    // Under a skirt the legs are bare and thinner, in the skin colour; the bottom colour then goes
    // to the hips and the skirt.
    const Color legColour = l.skirt ? l.skin : l.bottom;
    const float legWidth = l.skirt ? 0.12f : 0.16f;
    for (float side : {-1.0f, 1.0f}) {
        GameObject& leg = model.createChild(side < 0 ? "LegL" : "LegR");
        leg.setLocalPosition({side * 0.1f * b, kHip, 0});
        box(leg, "Thigh", {0, -0.25f, 0}, {legWidth * b, 0.5f, 0.18f}, legColour);
        box(leg, "Shin", {0, -0.68f, 0}, {(legWidth - 0.03f) * b, 0.4f, 0.15f}, legColour);
        // Puts the sole exactly on the floor: 0.93 - 0.885 - 0.045 = 0. The z offset pushes the
        // toes forward past the shin.
        box(leg, "Shoe", {0, -0.885f, 0.045f}, {0.14f * b, 0.09f, 0.27f}, l.shoes);
    }
    box(model, "Hips", {0, 0.9f, 0}, {0.38f * b, 0.16f, 0.22f}, l.bottom);
    // Fixed to the model like the hips, so the legs swing inside it while it keeps its shape.
    if (l.skirt) tube(model, "Skirt", {0, 0.74f, 0}, {0.5f * b, 0.4f, 0.34f}, l.bottom);

    GameObject& torso = model.createChild("Torso");
    torso.setLocalPosition({0, kWaist, 0});
    buildTop(torso, l);
    buildHead(torso, l);

    const Color forearm = l.longSleeves ? l.top : l.skin;
    for (float side : {-1.0f, 1.0f}) {
        GameObject& arm = torso.createChild(side < 0 ? "ArmL" : "ArmR");
        // Half the chest plus 0.06: with a build of 1.2 the arm's centre is at 0.312 and its inner
        // side at 0.262, just clear of the chest's edge at 0.252. The shoulder box reaches 0.276
        // and closes the gap.
        arm.setLocalPosition({side * (0.21f * b + 0.06f), 0.52f, 0});
        box(arm, "Upper", {0, -0.14f, 0}, {0.1f, 0.3f, 0.11f}, l.top);
        box(arm, "Fore", {0, -0.42f, 0}, {0.09f, 0.27f, 0.1f}, forearm);
        // A child of the arm, so whatever is hung on the hand follows the arm's swing. The
        // pointers returned in PersonParts are these objects.
        GameObject& hand = arm.createChild("Hand");
        hand.setLocalPosition({0, -0.6f, 0});
        ball(hand, "Palm", {0, 0, 0}, {0.09f, 0.11f, 0.09f}, l.skin);
        (side < 0 ? parts.handL : parts.handR) = &hand;
    }
    return parts;
}

FigureParts buildCustomerFigure(GameObject& figure, const CustomerLook& l) {
    FigureParts parts;
    const PersonParts person = buildPersonFigure(figure, l);
    // Varies the bag by the person's height in centimetres, so a given look always carries the
    // same colour: 1.75 gives 175, and 175 % 3 = 1 picks the second paper.
    parts.handBag = &buildBag(*person.handL, static_cast<int>(l.height * 100.0f));
    parts.payments = buildPayments(*person.handR);
    // Both hands and the model are set by buildPersonFigure on every call, so they are used here
    // without a null check.
    parts.angryEmoji = &buildAngrySign(*person.model);
    return parts;
}

GameObject& buildPerson(GameObject& parent, const char* name, Vec3 at, float yaw,
                        const CustomerLook& look) {
    // Defines the clips before the animator below names their controller, so that a person can be
    // built without any other set-up; repeating it for the next person does no harm.
    registerCustomerClips();
    GameObject& person = parent.createChild(name);
    person.setLocalPosition(at);
    person.setLocalRotation(Quat::axisAngle(Vec3::up(), yaw));
    buildPersonFigure(person, look);
    // Where one looks at the person: the face (the figure's own head moves with its clips).
    person.createChild("Head").setLocalPosition({0, look.height - 0.13f, 0});
    // The animator sits on the person itself, the parent of "Model", because the clips' paths
    // start at "Model". The entry state has to be one of the names registerCustomerClips defines.
    person.addComponent<Animator>().controller = kCustomerController;
    person.addComponent<AnimatorEntryState>().state = "Idle";
    return person;
}

}  // namespace sg
