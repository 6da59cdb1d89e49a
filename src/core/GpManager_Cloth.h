#pragma once
// The hub of the gameplay scene: references to the player rigs, cameras, buttons, panels and
// HUD texts, and the play state that the store's systems share (what the player carries and
// looks at, items on the shelves, whether the store is open, the tutorial step).

#include <array>
#include <string>
#include <vector>

#include "core/TutorialStep.h"
#include "platform/object/Component.h"
#include "platform/time/Routine.h"

namespace sg {

class GameObject;
class Text;
class WorldText;
class Slider;
class Image;
class InputField;
class Camera;
class ShelfHandler_Cloth;
class ProductPickUp_Cloth;
class InputManager;
class ProductPriceHandler_Cloth;
class SceneSaveManager;

class GpManager_Cloth : public Behaviour<GpManager_Cloth> {
public:
    SG_COMPONENT(GpManager_Cloth);
    static void describe(ClassBuilder<GpManager_Cloth>& b);

    /// The one hub of the loaded gameplay scene (set when it is created, never cleared).
    static Ref<GpManager_Cloth> instance;

    Ref<GameObject> PickUpButton;
    Ref<GameObject> thorwbutton;
    Ref<GameObject> placebutton;
    Ref<GameObject> putbackbutton;
    Ref<GameObject> LeaveCounter_button;
    bool pickupbox = false;
    bool Watchobjects = false;
    bool Shopopen = false;
    bool watchdisbin = false;
    bool saveboard_Name = true;
    Ref<GameObject> CurrenPickBox;
    Ref<GameObject> currentshelf;
    Ref<GameObject> currentobject_picked;
    Ref<GameObject> CurrentPrice_box;
    int32_t CurrentShelf_Number = 0;
    int32_t totalstore_products = 0;
    std::array<Ref<ShelfHandler_Cloth>, 4> ShelfManagers;
    Ref<ProductPickUp_Cloth> pickedscript;
    Ref<InputManager> input_touch;
    Ref<GameObject> SetItemPrice_Panel;
    Ref<GameObject> LoadingScreen;
    Ref<Slider> loadingslider;
    Ref<GameObject> fpsplayer;
    Ref<GameObject> fpscashcounter_position;
    Ref<GameObject> CashCouner_Player;
    Ref<GameObject> fpsControlls;
    Ref<Camera> MainPlayer_Camera;
    Ref<Camera> cashcountercamera;
    std::vector<Ref<ProductPriceHandler_Cloth>> Itemprice_;
    Ref<Text> CostValue_txt;
    Ref<Text> NewPrice_txt;
    Ref<Text> MarketPrice_txt;
    Ref<Text> TotalProfit_txt;
    Ref<Slider> NewPrice_Slider;
    Ref<Image> IconItem;
    Ref<Text> Totalcash;
    int32_t guiditeration = 0;  ///< the tutorial's step: a TutorialStep's number
    std::vector<Ref<GameObject>> Tutorialobj;
    Ref<Text> Objecttxt_;
    std::vector<std::string> objectives;
    Ref<GameObject> mainparent_tutorail;
    Ref<GameObject> sceneSaveManager;
    Ref<GameObject> sceneSaveComponet;
    Ref<GameObject> Applebasket;
    Ref<Image> FillProgress_bar;
    Ref<Text> levelno;
    Ref<Text> Energytext;
    Ref<GameObject> bouns_given;
    Ref<GameObject> Checkoutmsg;
    int32_t totalProducts_buy = 0;
    Ref<WorldText> StoreName;
    Ref<InputField> TextedFil;
    Ref<GameObject> StoreName_Panel;
    Ref<GameObject> rateUs_Panel;
    std::vector<Ref<GameObject>> Productslocks;

private:
    bool adsrun = false;
    float profitcal = 0.0f;
    int32_t itemnos_ = 0;
    std::string sceneFileName;
    std::string selected;       ///< the gameplay scene, by name, as handed to the scene save
    void tagShelves();          ///< shelves 2 to 4 take the tags that make them usable
    void takeSceneForSaving();  ///< `selected` and `sceneFileName` for the scene save

public:
    Ref<GameObject> OpenBox_;
    Ref<GameObject> CloseBox_;

    // Operations, in the order the scene's controls and the other systems know them.
    void ChangeNameRuntime();
    void SaveStoreName();
    void setStart();
    void removestorename();
    void GetStoreName();
    void offoutline();
    void RateUs();
    void UpdateProgress();
    void productManagers();
    void getallshelfs();
    void Aftertoturail();
    void updatecash(float values);
    void pickedddd();
    void CurrentShefl_();
    void pickbasket();
    void Restart_();
    void Home_();
    Routine loadlevelAsync(std::string leveltoload);
    void SaveShelf_();
    void UpdatePricess(int32_t itemno);
    void UpdatePrice_Slider();
    void CheckInCounter();
    void LeaveCounter();
    void UpdateObjective(int32_t objectivenumber);
    void UpdateObjective(Objective line) { UpdateObjective(static_cast<int32_t>(line)); }
    /// Whether the tutorial stands at `s` (whatever the stored tutorial flag says).
    bool atStep(TutorialStep s) const { return guiditeration == static_cast<int32_t>(s); }
    /// Whether the tutorial has gone past `s`.
    bool pastStep(TutorialStep s) const { return guiditeration > static_cast<int32_t>(s); }
    void goToStep(TutorialStep s) { guiditeration = static_cast<int32_t>(s); }
    void pausegame();
    void autosave();
    /// The scene save facility the autosave uses; null when the scene has none.
    SceneSaveManager* saveFacility() const;
    /// Items moved between boxes, shelves and customers, or a box gone: once the tutorial is
    /// over the store is saved at the end of the frame, with the shelves' keys beside the boxes.
    void stockChanged();
    /// Before a shelf restores its items: its keys as the scene save restored at this load
    /// holds them (a save made with the boxes it was saved beside), when it holds them.
    void restoreShelfKeys(const ShelfHandler_Cloth& shelf);
    void PickUpBox_check();
    void OPenBox();
    void CloseBox();
    void changelanguage();

    /// A tap on the name board (routed here by the tap dispatch).
    void TapBoard();

    /// Whether the carried box may be thrown: exactly while the throw button is shown (a box
    /// is carried, and the tutorial is past its first two steps or over). Every way of
    /// throwing asks this, so no key or call throws while the button is hidden.
    bool throwAllowed() const;

    /// The link the rate control opens (a build setting).
    static const char* rateUsLink();

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;

    const std::string& saveFileName() const { return sceneFileName; }
    const std::string& selectedScene() const { return selected; }
    bool loadingAdShown() const { return adsrun; }
};

}  // namespace sg
