#pragma once
// The story of the very first run: the intro along the street, the walk to the seller, the
// talk about the price, buying the shop with the story's money, the end cutscene and naming
// the store; then the game itself loads.

#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/time/Routine.h"

namespace sg {

class GameObject;
class Text;
class WorldText;
class InputField;
class AudioSource;
class Slider;

/// One line of the talk with the seller.
struct TalkLine {
    const char* text;
    bool buyerSpeaks;  ///< the player's portrait (else the seller's)
    int clip;          ///< index into `clipss`
    float wait;        ///< seconds until the next line
};

class ShopPurchaseHandler : public Behaviour<ShopPurchaseHandler> {
public:
    SG_COMPONENT(ShopPurchaseHandler);
    static void describe(ClassBuilder<ShopPurchaseHandler>& b);

    static Ref<ShopPurchaseHandler> Instanced;

    static constexpr float kIntroSeconds = 45.0f;
    static constexpr int kLineCount = 7;
    static const TalkLine kLines[kLineCount];
    /// What the seller says as the talk panel opens, before the first line.
    static constexpr const char* kGreeting = "Robert: Hello Lily! How are you?";
    static constexpr const char* kDefaultName = "MAPLE LANE OUTFITTERS";

    Ref<GameObject> fpsplayer_controlles;
    Ref<GameObject> ParticlesObj;
    Ref<Text> Talking_txt;
    Ref<GameObject> BuyPanel_Shop;
    Ref<GameObject> talkingpanel;
    Ref<GameObject> PreObjective;
    Ref<GameObject> EndCutscene_;
    Ref<GameObject> PLayAblegame_;
    Ref<Text> Dollars;
    Ref<GameObject> Gameprogressbar;
    Ref<WorldText> StoreName;
    Ref<InputField> TextedFil;
    Ref<GameObject> StoreName_Panel;
    Ref<AudioSource> playtalksound;
    std::vector<std::string> clipss;  ///< the voice clips of the seven lines, in order
    Ref<GameObject> sellerimage;
    Ref<GameObject> Buyerimage;
    Ref<GameObject> LoadingScreen;
    Ref<Slider> loadingslider;

    int32_t money() const { return totalcash; }

    void talk();
    void BuyShop();
    void EndCutsceneS_();
    void ChangeNameRuntime();
    void SaveStoreName();
    void setStart();
    void StartLoading();
    void waited();

    Routine startcutscene();
    Routine starttalk();
    Routine EndCutscene();
    Routine loadlevelAsync(std::string leveltoload);

    void awake() override;
    void onEnable() override;

private:
    void showLine(const TalkLine& line);
    void writeBoard(const std::string& name);
    std::string typedName() const;

    int32_t totalcash = 3000;
    bool adsrun = false;
};

}  // namespace sg
