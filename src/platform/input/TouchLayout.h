#pragma once
// Where the on-screen controls stand, as the player set them: on their usual side or mirrored
// (the walking stick on the right, the key buttons and the look area on the left, for a
// left-handed player), at one of several sizes, with the stick fixed or coming to the thumb.
//
// It sits on the object that holds the controls. At its awake it notes how the scene placed
// them; from then on it places them again whenever the options change (TouchLayout::setOptions,
// read every frame): a mirrored control takes the other side of the screen, a scaled one grows
// or shrinks about its anchor with everything inside it (texts, corners). The options at their
// start values place everything exactly where the scene put it.
//
// Other buttons that show together with the controls (`keepClear`, the action buttons on the
// right) move up together as far as needed to clear the stick when it comes to their side, but
// not above `keepClearTop`; what is still in the way moves the stick down towards the edge.

#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace sg {

class GameObject;
class TouchStick;

class TouchLayout : public Behaviour<TouchLayout> {
public:
    SG_COMPONENT(TouchLayout);
    static void describe(ClassBuilder<TouchLayout>& b);

    struct Options {
        bool mirrored = false;
        float scale = 1.0f;  ///< of the scaled controls, about their anchors
        bool followsThumb = false;
    };
    static void setOptions(const Options& options);
    static const Options& options();

    std::vector<Ref<GameObject>> mirrored;   ///< take the other side when mirrored
    std::vector<Ref<GameObject>> scaled;     ///< change size with the options
    Ref<TouchStick> stick;                   ///< follows the thumb when asked
    std::vector<Ref<GameObject>> keepClear;  ///< buttons kept clear of the stick
    float keepClearTop = 0.0f;               ///< how high they may go (reference pixels)

    void awake() override;
    void update() override;
    /// Places the controls for the present options.
    void apply();

private:
    struct Base {
        Ref<GameObject> object;
        Vec2 anchorMin, anchorMax, offsetMin, offsetMax;
        float fontSize = 0, corner = 0;
        bool scaled = false, mirrored = false, inside = false;
    };
    void noteScene();
    void note(GameObject& o, bool scaledControl, bool mirroredControl, bool inside);
    void keepButtonsClear();

    std::vector<Base> m_base;
    std::vector<Base> m_clear;  ///< where the scene put the buttons kept clear
    uint32_t m_applied = 0;
    bool m_noted = false;
};

}  // namespace sg
