/*
 * Runs the game scene's shared state: it restores stored values on enabling, chooses between
 * tutorial and normal play, and answers the buttons for the name board, pausing, loading and
 * rating. awake publishes the instance, onEnable fills the display from the settings keys, and
 * start takes the scene for saving once the tutorial is finished. From then on update keeps the
 * throw button in line with what the player carries. Whether the tutorial is finished decides most
 * branches, including whether leaving the scene saves it.
 */
#include "core/GpManager_Cloth.h"
#include "core/RefOps.h"
#include "frontend/BoardText.h"

#include "ads/AdsManager.h"
#include "core/Formats.h"
#include "core/LoadingRoutine.h"
#include "input/InputManager.h"
#include "input/ProductPickUp_Cloth.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/persist/GameKeys.h"
#include "platform/persist/SettingsStore.h"
#include "platform/save/SceneSave.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Renderables.h"
#include "platform/sys/Links.h"
#include "platform/sys/SystemInfo.h"
#include "platform/ui/Widgets.h"
#include "store/ProductPriceHandler_Cloth.h"
#include "store/ShelfHandler_Cloth.h"

#ifndef SG_RATE_US_LINK
// Fallback, used only when the build defines no link of its own.
#define SG_RATE_US_LINK "https://apps.example.invalid/store-game"
#endif

namespace sg {

// Empty until awake sets it; callers such as the item scan check it for null before use.
Ref<GpManager_Cloth> GpManager_Cloth::instance;

const char* GpManager_Cloth::rateUsLink() {
    return SG_RATE_US_LINK;
}

void GpManager_Cloth::describe(ClassBuilder<GpManager_Cloth>& b) {
    using G = GpManager_Cloth;
    b.field("PickUpButton", &G::PickUpButton)
        .required()
        .field("thorwbutton", &G::thorwbutton)
        .required()
        .field("placebutton", &G::placebutton)
        .required()
        .field("putbackbutton", &G::putbackbutton)
        .required()
        .field("LeaveCounter_button", &G::LeaveCounter_button)
        .required()
        .field("pickupbox", &G::pickupbox)
        .field("Watchobjects", &G::Watchobjects)
        .field("Shopopen", &G::Shopopen)
        .field("watchdisbin", &G::watchdisbin)
        .field("saveboard_Name", &G::saveboard_Name)
        .field("CurrenPickBox", &G::CurrenPickBox)
        .field("currentshelf", &G::currentshelf)
        .field("currentobject_picked", &G::currentobject_picked)
        .field("CurrentPrice_box", &G::CurrentPrice_box)
        .field("CurrentShelf_Number", &G::CurrentShelf_Number)
        .field("totalstore_products", &G::totalstore_products)
        .field("ShelfManagers", &G::ShelfManagers)
        .required()
        .field("pickedscript", &G::pickedscript)
        .required()
        .field("input_touch", &G::input_touch)
        .required()
        .field("SetItemPrice_Panel", &G::SetItemPrice_Panel)
        .required()
        .field("LoadingScreen", &G::LoadingScreen)
        .required()
        .field("loadingslider", &G::loadingslider)
        .required()
        .field("fpsplayer", &G::fpsplayer)
        .required()
        .field("fpscashcounter_position", &G::fpscashcounter_position)
        .required()
        .field("CashCouner_Player", &G::CashCouner_Player)
        .required()
        .field("fpsControlls", &G::fpsControlls)
        .required()
        .field("MainPlayer_Camera", &G::MainPlayer_Camera)
        .required()
        .field("cashcountercamera", &G::cashcountercamera)
        .required()
        .field("Itemprice_", &G::Itemprice_)
        .required()
        .field("CostValue_txt", &G::CostValue_txt)
        .required()
        .field("NewPrice_txt", &G::NewPrice_txt)
        .required()
        .field("MarketPrice_txt", &G::MarketPrice_txt)
        .required()
        .field("TotalProfit_txt", &G::TotalProfit_txt)
        .required()
        .field("NewPrice_Slider", &G::NewPrice_Slider)
        .required()
        .field("IconItem", &G::IconItem)
        .required()
        .field("Totalcash", &G::Totalcash)
        .required()
        .field("guiditeration", &G::guiditeration)
        .field("Tutorialobj", &G::Tutorialobj)
        .required()
        .field("Objecttxt_", &G::Objecttxt_)
        .required()
        .field("objectives", &G::objectives)
        .field("mainparent_tutorail", &G::mainparent_tutorail)
        .required()
        .field("sceneSaveManager", &G::sceneSaveManager)
        .required()
        .field("sceneSaveComponet", &G::sceneSaveComponet)
        .required()
        .field("Applebasket", &G::Applebasket)
        .required()
        .field("FillProgress_bar", &G::FillProgress_bar)
        .required()
        .field("levelno", &G::levelno)
        .required()
        .field("Energytext", &G::Energytext)
        .required()
        .field("bouns_given", &G::bouns_given)
        .required()
        .field("Checkoutmsg", &G::Checkoutmsg)
        .required()
        .field("totalProducts_buy", &G::totalProducts_buy)
        .field("StoreName", &G::StoreName)
        .required()
        .field("TextedFil", &G::TextedFil)
        .required()
        .field("StoreName_Panel", &G::StoreName_Panel)
        .required()
        .field("rateUs_Panel", &G::rateUs_Panel)
        .required()
        .field("Productslocks", &G::Productslocks)
        .required()
        .field("adsrun", &G::adsrun)
        .field("profitcal", &G::profitcal)
        .field("itemnos_", &G::itemnos_)
        .field("sceneFileName", &G::sceneFileName)
        .field("selected", &G::selected)
        .field("OpenBox_", &G::OpenBox_)
        .required()
        .field("CloseBox_", &G::CloseBox_)
        .required();

    // The cast picks the int32_t form of UpdateObjective, which the carrying code also calls with
    // an Objective value.
    b.method("ChangeNameRuntime", &G::ChangeNameRuntime)
        .method("SaveStoreName", &G::SaveStoreName)
        .method("setStart", &G::setStart)
        .method("removestorename", &G::removestorename)
        .method("GetStoreName", &G::GetStoreName)
        .method("offoutline", &G::offoutline)
        .method("RateUs", &G::RateUs)
        .method("UpdateProgress", &G::UpdateProgress)
        .method("productManagers", &G::productManagers)
        .method("getallshelfs", &G::getallshelfs)
        .method("Aftertoturail", &G::Aftertoturail)
        .method("updatecash", &G::updatecash)
        .method("pickedddd", &G::pickedddd)
        .method("CurrentShefl_", &G::CurrentShefl_)
        .method("pickbasket", &G::pickbasket)
        .method("Restart_", &G::Restart_)
        .method("Home_", &G::Home_)
        .method("loadlevelAsync", &G::loadlevelAsync)
        .method("SaveShelf_", &G::SaveShelf_)
        .method("UpdatePricess", &G::UpdatePricess)
        .method("UpdatePrice_Slider", &G::UpdatePrice_Slider)
        .method("CheckInCounter", &G::CheckInCounter)
        .method("LeaveCounter", &G::LeaveCounter)
        .method("UpdateObjective", static_cast<void (G::*)(int32_t)>(&G::UpdateObjective))
        .method("pausegame", &G::pausegame)
        .method("autosave", &G::autosave)
        .method("PickUpBox_check", &G::PickUpBox_check)
        .method("OPenBox", &G::OPenBox)
        .method("CloseBox", &G::CloseBox)
        .method("changelanguage", &G::changelanguage)
        .method("TapBoard", &G::TapBoard);
}

// ---------------------------------------------------------------------------------------------
// Start-up and the per-frame step

void GpManager_Cloth::awake() {
    instance = Ref<GpManager_Cloth>(this);
    AdsManager::HideBanner2Ad();
}

void GpManager_Cloth::onEnable() {
    setStart();
    getallshelfs();
    if (!tutorialFinished()) {
        // An unfinished tutorial starts over from these values at each enabling. The reset has to
        // come before the texts, the bar and the level below are filled, since they read the same
        // keys; otherwise they would show the old amounts.
        keys::cash.set(0.0f);
        keys::energy.set(3);
        keys::levelProgress.set(0.0f);
        keys::level.set(0);
        keys::storeOpen.set("false");
    }
    // Two decimals without a currency sign: 12.5 shows as "12.50".
    setText(Totalcash, formatFixed(keys::cash.get(), 2));
    setText(Energytext, formatInt(keys::energy.get()));
    if (tutorialFinished()) {
        if (!Tutorialobj.empty()) setActive(Tutorialobj[0], false);
        setActive(mainparent_tutorail, false);
        // The key holds text and is compared exactly, so anything but "true" leaves the shop
        // closed.
        Shopopen = keys::storeOpen.get() == "true";
    } else {
        if (!Tutorialobj.empty()) setActive(Tutorialobj[0], true);
        // The tutorial is kept out of saving: these two objects are switched off, start takes no
        // scene, and pausegame, Home_ and Restart_ skip autosave.
        setActive(sceneSaveManager, false);
        setActive(sceneSaveComponet, false);
        // The copy appears at the basket's own position and rotation; without a basket the
        // tutorial starts with no copy.
        if (GameObject* box = Applebasket.get())
            World::current().instantiate(*box, box->position(), box->rotation());
    }
    // The key may still be 1 from an earlier run; checking in again brings the scene into line
    // with it.
    if (keys::counterTaken.get() == 1) CheckInCounter();
    // The stored progress is used as the fill amount unscaled, so it is a fraction of the bar:
    // 0.25 fills a quarter.
    if (Image* bar = FillProgress_bar.get()) bar->setFillAmount(keys::levelProgress.get());
    setText(levelno, formatInt(keys::level.get()));
    // Cleared at each enabling; loadlevelAsync later passes it to the loading routine.
    adsrun = false;
}

void GpManager_Cloth::start() {
    // During the tutorial `selected` and `sceneFileName` are left untouched here.
    if (tutorialFinished()) takeSceneForSaving();
    productManagers();
}

bool GpManager_Cloth::throwAllowed() const {
    // A box must be in hand, and during the tutorial the FillShelf step must also be past, so the
    // guided box cannot be thrown away before it has served its step.
    return pickupbox && (pastStep(TutorialStep::FillShelf) || tutorialFinished());
}

void GpManager_Cloth::update() {
    const bool showThrow = throwAllowed();
    // This runs every frame, so the button is switched only when its state differs.
    if (GameObject* t = thorwbutton.get())
        if (t->activeSelf() != showThrow) t->setActive(showThrow);
    CurrentShefl_();
}

// ---------------------------------------------------------------------------------------------
// Name board

void GpManager_Cloth::TapBoard() {
    // The flag says whether a tap may open the name panel. It is cleared on opening, so further
    // taps do nothing until SaveStoreName or GetStoreName sets it again.
    if (!saveboard_Name) return;
    setActive(StoreName_Panel, true);
    saveboard_Name = false;
}

void GpManager_Cloth::ChangeNameRuntime() {
    // A missing input field reads as an empty name, which is then shown and stored like any other.
    std::string text = TextedFil ? TextedFil->text() : std::string{};
    // The board shows what fits of it on one line; the name is kept as typed.
    if (WorldText* board = StoreName.get()) board->text = boardText(text);
    keys::storeName.set(text);
}

void GpManager_Cloth::SaveStoreName() {
    setActive(StoreName_Panel, false);
    std::string text = TextedFil ? TextedFil->text() : std::string{};
    // A typed name is not stored here, as ChangeNameRuntime does that; this method only marks the
    // store as named and handles an empty field.
    if (text.empty()) {
        // The default goes in only if the store was already marked as named. A first confirmation
        // with an empty field therefore just sets the mark, and a second one stores the default.
        if (keys::storeNamed.get() == 1) keys::storeName.set("Maple LANE OUTFITTERS");
        keys::storeNamed.set(1);
    } else {
        keys::storeNamed.set(1);
    }
    // Lets the next tap on the board open the panel again.
    saveboard_Name = true;
}

void GpManager_Cloth::setStart() {
    // Until a name has been confirmed once, the board keeps the text it already has.
    if (keys::storeNamed.get() == 1)
        if (WorldText* board = StoreName.get()) board->text = boardText(keys::storeName.get());
}

void GpManager_Cloth::removestorename() {
    // With the flag down TapBoard does nothing; GetStoreName raises it again.
    saveboard_Name = false;
}
void GpManager_Cloth::GetStoreName() {
    saveboard_Name = true;
}

// ---------------------------------------------------------------------------------------------
// Rate us, pause, home, restart, loading

void GpManager_Cloth::RateUs() {
    Links::open(rateUsLink());
    // Set as soon as the link has been opened; whether a rating was given is not known here.
    keys::rated.set(1);
    setActive(rateUs_Panel, false);
}

void GpManager_Cloth::pausegame() {
    if (tutorialFinished()) autosave();
}

void GpManager_Cloth::Home_() {
    // Saved before the load is started, while this scene still stands.
    if (tutorialFinished()) autosave();
    startRoutine(loadlevelAsync("MainMenu"));
}

void GpManager_Cloth::Restart_() {
    if (tutorialFinished()) autosave();
    // Restarting is a load by scene name, with the same save beforehand as Home_.
    startRoutine(loadlevelAsync("GamePlay_Manager"));
}

Routine GpManager_Cloth::loadlevelAsync(std::string leveltoload) {
    // Returns the shared loading routine itself, so the caller must start it, as Home_ and
    // Restart_ do; calling this alone is not enough to run it under startRoutine.
    return runLoadingRoutine(LoadingStyle::gameplay(), LoadingScreen, loadingslider, adsrun,
                             std::move(leveltoload));
}

void GpManager_Cloth::changelanguage() {
    // The language is only logged; no text changes.
    std::string language = SystemInfo::language();
    log::debug("system language: " + language);
}

// ---------------------------------------------------------------------------------------------
// Tutorial

void GpManager_Cloth::UpdateObjective(int32_t objectivenumber) {
    // With 5 objectives, 0 to 4 pass; any other number is logged and the text on screen stays. The
    // negative test comes before the cast, which would turn -1 into a huge index.
    if (objectivenumber < 0 || static_cast<size_t>(objectivenumber) >= objectives.size()) {
        log::warn("UpdateObjective: no objective " + std::to_string(objectivenumber));
        return;
    }
    setText(Objecttxt_, objectives[static_cast<size_t>(objectivenumber)]);
}

void GpManager_Cloth::takeSceneForSaving() {
    Scene* scene = World::current().activeScene();
    // Both names are set together so that they agree. Without an active scene, or with an unnamed
    // one, both end up empty and no file name is asked for.
    selected = scene ? scene->name() : std::string{};
    sceneFileName = selected.empty() ? std::string{} : SceneSave::fileNameFor(selected);
}

}  // namespace sg
