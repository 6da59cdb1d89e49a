/*
 * Polls whether a rewarded video is ready and shows the answer in the control's caption and
 * colours. Start saves the scene's colours, and show() derives each look from those copies, not
 * from the current colours, so repeated greying does not build up.
 */
#include "ads/VideoControl.h"

#include "ads/AdsManager.h"
#include "core/PlayerNotice.h"
#include "core/RefOps.h"
#include "frontend/AudioManager.h"
#include "platform/ui/Widgets.h"

namespace sg {

namespace {
/// A colour greyed: its own lightness, paler; a surface also half see-through, so that it reads
/// as out of use beside a grey control that is not (a text stays solid, to be read).
Color greyed(Color c, float opacity) {
    // Weighted lightness l runs from 0 to 1 for channels in that range, so g stays within 0.35 to
    // 0.75; pure red gives l 0.3 and g 0.47.
    const float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    const float g = 0.35f + 0.4f * l;
    return {g, g, g, c.a * opacity};
}
}  // namespace

void VideoControl::describe(ClassBuilder<VideoControl>& b) {
    using V = VideoControl;
    b.field("target", &V::target)
        .required()
        .field("operation", &V::operation)
        .field("caption", &V::caption)
        .required()
        .field("readyText", &V::readyText)
        .field("unavailableText", &V::unavailableText)
        .field("answer", &V::answer)
        .field("greyImages", &V::greyImages)
        .field("greyTexts", &V::greyTexts)
        .field("available", &V::m_available)
        .method("press", &V::press);
}

void VideoControl::start() {
    // An empty reference still gets a placeholder colour, keeping the indexes of both lists
    // aligned.
    for (const auto& i : greyImages) m_imageColors.push_back(i ? i->color : Color{});
    for (const auto& t : greyTexts) m_textColors.push_back(t ? t->color : Color{});
    show(AdsManager::rewardedAdReady());
}

void VideoControl::lateUpdate() {
    const bool available = AdsManager::rewardedAdReady();
    if (!m_shown || available != m_available) show(available);
}

void VideoControl::show(bool available) {
    m_available = available;
    m_shown = true;
    setText(caption, available ? readyText : unavailableText);
    for (size_t i = 0; i < greyImages.size() && i < m_imageColors.size(); ++i)
        if (Image* img = greyImages[i].get())
            img->color = available ? m_imageColors[i] : greyed(m_imageColors[i], 0.55f);
    for (size_t i = 0; i < greyTexts.size() && i < m_textColors.size(); ++i)
        if (Text* t = greyTexts[i].get())
            t->color = available ? m_textColors[i] : greyed(m_textColors[i], 1.0f);
}

void VideoControl::press() {
    // Readiness may have changed since the last late update, so the shown state is not relied on.
    if (AdsManager::rewardedAdReady()) {
        if (Component* c = target.get()) c->callMethod(operation);
        return;
    }
    show(false);
    if (Text* line = answer.get()) {
        line->text = kNoVideo;
        AudioManager::play(&AudioManager::errormsg);
    } else {
        PlayerNotice::say(kNoVideo);
    }
}

}  // namespace sg
