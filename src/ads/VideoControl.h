#pragma once
// A control that plays a rewarded video (the HUD's "+ $10" and "+ 3 energy" cards, the timed
// offer's "Watch video", the delivery's "Watch video"). While no video can play (ads off, or
// none loaded yet) it shows as unavailable, greyed and saying "no video right now", and a press
// says so instead of doing nothing; while one can, a press does what the control is for.

#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace sg {

class Text;
class Image;

class VideoControl : public Behaviour<VideoControl> {
public:
    SG_COMPONENT(VideoControl);
    static void describe(ClassBuilder<VideoControl>& b);

    static constexpr const char* kNoVideo = "No video right now: try again later";

    Ref<Component> target;  ///< what a press calls while a video can play
    std::string operation;  ///< its operation
    Ref<Text> caption;      ///< the line that says what the control gives
    std::string readyText;  ///< that line while a video can play
    std::string unavailableText = "no video right now";
    /// Where a press without a video is answered: this line (on a panel), else the notice.
    Ref<Text> answer;
    std::vector<Ref<Image>> greyImages;  ///< greyed while no video can play
    std::vector<Ref<Text>> greyTexts;

    /// The control's press.
    void press();
    bool showsAvailable() const { return m_available; }

    void start() override;
    void lateUpdate() override;

private:
    void show(bool available);
    std::vector<Color> m_imageColors, m_textColors;  ///< as the scene made them
    bool m_available = true;
    bool m_shown = false;
};

}  // namespace sg
