/*
 * Records the line's own vertical offsets at start, then rewrites both in late update only when
 * the banner appears or goes.
 */
#include "ads/ClearOfTopBanner.h"

#include "ads/AdsManager.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Widgets.h"

namespace sg {

void ClearOfTopBanner::describe(ClassBuilder<ClearOfTopBanner>& b) {
    b.field("gap", &ClearOfTopBanner::gap);
}

void ClearOfTopBanner::start() {
    if (UIRect* r = getComponent<UIRect>()) {
        m_top = r->offsetMin.y;
        m_bottom = r->offsetMax.y;
        m_started = true;
    }
}

void ClearOfTopBanner::lateUpdate() {
    UIRect* r = getComponent<UIRect>();
    if (!r || !m_started) return;
    const bool banner = AdsManager::topBannerShowing();
    if (banner == m_moved) return;
    m_moved = banner;
    const float below = static_cast<float>(AdSize::banner().height) + gap;
    // With a banner 50 high and gap 8, a line at 10 shifts by 48, while one at 58 or more stays.
    const float shift = banner && m_top < below ? below - m_top : 0.0f;
    r->offsetMin.y = m_top + shift;
    r->offsetMax.y = m_bottom + shift;
}

}  // namespace sg
