#pragma once
// Keeps a top-anchored HUD line (the story's objective) clear of the banner at the top centre:
// while that banner shows, the line moves down below it; once it goes, the line moves back.

#include "platform/object/Component.h"

namespace sg {

class ClearOfTopBanner : public Behaviour<ClearOfTopBanner> {
public:
    SG_COMPONENT(ClearOfTopBanner);
    static void describe(ClassBuilder<ClearOfTopBanner>& b);

    float gap = 8.0f;  ///< reference pixels between the banner and the line

    void start() override;
    void lateUpdate() override;

private:
    float m_top = 0.0f;      ///< the line's own top offset
    float m_bottom = 0.0f;   ///< and bottom offset
    bool m_moved = false;    ///< moved below the banner now
    bool m_started = false;  ///< the offsets above are known
};

}  // namespace sg
