/*
 * Plays the opening story through timed routines and the methods that start them. After the intro
 * wait the playable part is switched on; talk() runs the conversation up to the buy panel,
 * BuyShop() takes the money and starts the end cutscene, and that ends on the naming panel.
 * SaveStoreName() then leads through waited() to loading the game. The methods do not check that
 * the stage before them has run, so the order rests on which panels and objects are active.
 */
#include "frontend/ShopPurchaseHandler.h"

#include "core/LoadingRoutine.h"
#include "frontend/AudioManager.h"
#include "frontend/BoardText.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/persist/GameKeys.h"
#include "platform/persist/SettingsStore.h"
#include "platform/scene/Renderables.h"
#include "platform/ui/Widgets.h"

namespace sg {

Ref<ShopPurchaseHandler> ShopPurchaseHandler::Instanced;

// The texts are shown exactly as written, trailing blanks included.
const TalkLine ShopPurchaseHandler::kLines[kLineCount] = {
    {"Lily: Hi Robert i am Good", true, 0, 2.0f},
    {"Robert: Do You Want to buy this Shop ", false, 1, 2.0f},
    {"Lily: Yes I want to Buy This shop. How much is this?", true, 2, 2.0f},
    {"Robert: 4000$ dollars ", false, 3, 2.0f},
    {"Lily: Ohh its too much. i think 3000$ is enough", true, 4, 4.0f},
    {"Robert: Okay Then deal is done in 3000$", false, 5, 3.0f},
    {"Lily: Okay Thanks!", true, 6, 1.0f},
};

namespace {

void setActive(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

void setMusicVolume(float volume) {
    AudioManager* audio = AudioManager::Instanced.get();
    if (!audio) return;
    if (AudioSource* bg = audio->bgSound.get()) bg->setVolume(volume);
}

}  // namespace

void ShopPurchaseHandler::describe(ClassBuilder<ShopPurchaseHandler>& b) {
    using S = ShopPurchaseHandler;
    b.field("fpsplayer_controlles", &S::fpsplayer_controlles)
        .required()
        .field("ParticlesObj", &S::ParticlesObj)
        .required()
        .field("Talking_txt", &S::Talking_txt)
        .required()
        .field("BuyPanel_Shop", &S::BuyPanel_Shop)
        .required()
        .field("talkingpanel", &S::talkingpanel)
        .required()
        .field("PreObjective", &S::PreObjective)
        .required()
        .field("EndCutscene_", &S::EndCutscene_)
        .required()
        .field("PLayAblegame_", &S::PLayAblegame_)
        .required()
        .field("Dollars", &S::Dollars)
        .required()
        .field("Gameprogressbar", &S::Gameprogressbar)
        .required()
        .field("totalcash", &S::totalcash)
        .field("StoreName", &S::StoreName)
        .required()
        .field("TextedFil", &S::TextedFil)
        .required()
        .field("StoreName_Panel", &S::StoreName_Panel)
        .required()
        .field("playtalksound", &S::playtalksound)
        .required()
        .field("clipss", &S::clipss)
        .field("sellerimage", &S::sellerimage)
        .required()
        .field("Buyerimage", &S::Buyerimage)
        .required()
        .field("adsrun", &S::adsrun)
        .field("LoadingScreen", &S::LoadingScreen)
        .required()
        .field("loadingslider", &S::loadingslider)
        .required()
        .method("talk", &S::talk)
        .method("BuyShop", &S::BuyShop)
        .method("EndCutsceneS_", &S::EndCutsceneS_)
        .method("ChangeNameRuntime", &S::ChangeNameRuntime)
        .method("SaveStoreName", &S::SaveStoreName)
        .method("setStart", &S::setStart)
        .method("StartLoading", &S::StartLoading)
        .method("waited", &S::waited)
        .method("loadlevelAsync", &S::loadlevelAsync);
}

void ShopPurchaseHandler::awake() {
    Instanced = Ref<ShopPurchaseHandler>(this);
}

void ShopPurchaseHandler::onEnable() {
    // The intro wait runs as a routine of its own, so the money text is filled in without waiting
    // for it.
    startRoutine(startcutscene());
    if (Text* t = Dollars.get()) t->text = std::to_string(totalcash);
}

Routine ShopPurchaseHandler::startcutscene() {
    co_await WaitSeconds{kIntroSeconds};
    setActive(PLayAblegame_, true);
    setActive(Gameprogressbar, true);
}

// The greeting stays up for the two seconds that starttalk() waits before its first line, with the
// seller's portrait because the seller speaks it. The controls object is switched off here and no
// method of this class switches it on again.
void ShopPurchaseHandler::talk() {
    setActive(fpsplayer_controlles, false);
    setActive(talkingpanel, true);
    if (Text* t = Talking_txt.get()) t->text = kGreeting;
    setActive(sellerimage, true);
    setActive(Buyerimage, false);
    startRoutine(starttalk());
}

void ShopPurchaseHandler::showLine(const TalkLine& line) {
    if (Text* t = Talking_txt.get()) t->text = line.text;
    setActive(Buyerimage, line.buyerSpeaks);
    setActive(sellerimage, !line.buyerSpeaks);
    AudioSource* voice = playtalksound.get();
    if (!voice) return;
    // A clip number outside `clipss` costs only the sound: the text and the portrait are already
    // set, and the talk goes on by its timer.
    if (line.clip >= 0 && static_cast<size_t>(line.clip) < clipss.size()) {
        voice->clip = clipss[static_cast<size_t>(line.clip)];
        voice->Play();
    } else {
        log::warn("story talk: no voice clip " + std::to_string(line.clip));
    }
}

// Lowers the music for the talk and ends at a fixed 0.6, not at the level it had before. The buy
// panel appears after about 18 seconds: 2 for the greeting and 2 + 2 + 2 + 2 + 4 + 3 + 1 = 16 for
// the lines.
Routine ShopPurchaseHandler::starttalk() {
    setMusicVolume(0.1f);
    co_await WaitSeconds{2.0f};
    for (int i = 0; i < kLineCount; ++i) {
        if (i == 1)
            if (AudioSource* voice = playtalksound.get()) voice->Stop();
        showLine(kLines[i]);
        // The pause comes from the table, not from the length of the clip, so a new recording may
        // need a new `wait`.
        co_await WaitSeconds{kLines[i].wait};
    }
    setActive(BuyPanel_Shop, true);
    setActive(talkingpanel, false);
    setMusicVolume(0.6f);
}

void ShopPurchaseHandler::BuyShop() {
    setActive(ParticlesObj, true);
    setActive(talkingpanel, false);
    setActive(PreObjective, false);
    setActive(BuyPanel_Shop, false);
    AudioManager::play(&AudioManager::errormsg);
    // Takes the price agreed in the talk; from the starting 3000 this leaves 0. The amount lives
    // in this object only and is not written to a stored key here.
    totalcash -= 3000;
    if (Text* t = Dollars.get()) t->text = std::to_string(totalcash);
    startRoutine(EndCutscene());
}

// Starts the same ending as BuyShop() but leaves the money and the panels alone.
void ShopPurchaseHandler::EndCutsceneS_() {
    startRoutine(EndCutscene());
}

// The naming panel comes 2 + 5 = 7 seconds after the start. The cutscene object goes on before the
// playable part goes off, so at no step are both inactive.
Routine ShopPurchaseHandler::EndCutscene() {
    co_await WaitSeconds{2.0f};
    setActive(Gameprogressbar, false);
    setActive(EndCutscene_, true);
    setActive(PLayAblegame_, false);
    co_await WaitSeconds{5.0f};
    setActive(StoreName_Panel, true);
}

// A missing input field reads as an empty name, which SaveStoreName() turns into the default.
std::string ShopPurchaseHandler::typedName() const {
    InputField* field = TextedFil.get();
    return field ? field->text() : std::string{};
}

// The board shows what fits of the name; the store keeps it exactly as typed.
void ShopPurchaseHandler::writeBoard(const std::string& name) {
    if (WorldText* board = StoreName.get()) board->text = boardText(name);
}

// Stores the name as well as showing it. SaveStoreName() relies on this for a typed name, so it
// must have run with the final text before the name is saved.
void ShopPurchaseHandler::ChangeNameRuntime() {
    std::string text = typedName();
    writeBoard(text);
    keys::storeName.set(text);
}

void ShopPurchaseHandler::SaveStoreName() {
    // Only an empty field takes the default name; blanks count as a name.
    if (typedName().empty()) {
        writeBoard(kDefaultName);
        keys::storeName.set(kDefaultName);
        keys::storeNamed.set(1);
        setActive(StoreName_Panel, false);
    } else {
        setActive(StoreName_Panel, false);
        // The name itself is not written here, only the mark that one was chosen, which setStart()
        // reads.
        keys::storeNamed.set(1);
    }
    // The string has to match the name that describe() gives waited().
    invoke("waited", 2.0f);
}

void ShopPurchaseHandler::waited() {
    StartLoading();
    // Set only once loading has been started, so a story left before this point does not set the
    // key.
    keys::storySeen.set(1);
}

void ShopPurchaseHandler::StartLoading() {
    startRoutine(loadlevelAsync("GamePlay_Manager"));
}

// Once a store has been named, puts its stored name back on the board; otherwise asks for one.
void ShopPurchaseHandler::setStart() {
    if (keys::storeNamed.get() != 1)
        setActive(StoreName_Panel, true);
    else
        writeBoard(keys::storeName.get());
}

// Not a coroutine itself: it hands on the routine that runLoadingRoutine() makes, and the caller
// has to start it, as StartLoading() does.
Routine ShopPurchaseHandler::loadlevelAsync(std::string leveltoload) {
    return runLoadingRoutine(LoadingStyle::story(), LoadingScreen, loadingslider, adsrun,
                             std::move(leveltoload));
}

}  // namespace sg
