// The story scene: its timings from the intro to the loading, the talk line by line, buying,
// naming (the default name on both boards), the checkpoints and the music's volume.

#include "ads/AdsManager.h"
#include "core/GpManager_Cloth.h"
#include "frontend/AudioManager.h"
#include "frontend/CheckPoint_.h"
#include "frontend/FrontendFixture.h"
#include "platform/ads/TestAdsSdk.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputState.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Renderables.h"
#include "platform/ui/Widgets.h"
#include "scenes/AudioSetup.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace sg::test {
namespace {

/// How long a PCM WAV file plays, from its format and data chunks; -1 when it cannot be read.
double wavSeconds(const std::string& path) {
    // Binary mode keeps the bytes unchanged on every platform. A file that does not open leaves
    // the vector empty, which the size test below turns into -1.
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> b{std::istreambuf_iterator<char>(in), {}};
    // Reads four bytes, lowest first, with no range check: the caller must know that at + 4 is
    // within the data.
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24);
    };
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF") return -1.0;
    uint32_t byteRate = 0;
    // Walks the chunks after the 12-byte file header; each pass needs 8 bytes for a chunk's name
    // and size.
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + static_cast<std::ptrdiff_t>(at),
                             b.begin() + static_cast<std::ptrdiff_t>(at + 4));
        const uint32_t size = u32(at + 4);
        // The byte rate lies 8 bytes into the chunk's body, hence at + 16, and the test for at +
        // 20 covers all four of its bytes.
        if (id == "fmt " && at + 20 <= b.size()) byteRate = u32(at + 16);
        // Size over byte rate: 88200 bytes at 44100 bytes per second give 2.0 s. A data chunk met
        // before the format leaves the rate at 0 and gives -1.
        if (id == "data") return byteRate > 0 ? static_cast<double>(size) / byteRate : -1.0;
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    return -1.0;
}

// Helpers for reading and driving the story scene. Those that go through story() need that scene
// loaded, while gameplayBoard() reads the sign in GamePlay_Manager and works only after the change
// of scene.
class StoryTest : public FrontendWorld {
protected:
    std::string talkText() const { return story().Talking_txt->text; }
    std::string board() const { return story().StoreName->text; }
    bool click(const char* button) { return object(button).getComponent<Button>()->click(); }
    std::string gameplayBoard() const {
        return object("NameBoard").find("StoreNameText")->getComponent<WorldText>()->text;
    }
    /// Puts the player inside a checkpoint and lets the physics see it.
    void stepInto(const std::string& name) {
        object("FPSPlayer").setPosition(object(name).position() + Vec3{0, 0.02f, 0});
        frames(2);
    }
    // Takes the player out of the checkpoint's volume, so that the next stepInto is a new entry
    // and not a continued stay.
    void stepAway() {
        object("FPSPlayer").setPosition({-30, 0.08f, 1.8f});
        frames(2);
    }
};

TEST_F(StoryTest, TheWalkBeginsAfterTheIntroWhateverThePlayerDoes) {
    world->loadScene("ShopBuyScene");
    EXPECT_EQ(story().Dollars->text, "3000");
    EXPECT_TRUE(shown("IntroCutscene"));
    Input::state().setKey(Key::W, true);  // pressing on does not shorten it
    // Stops 0.1 s short of the intro's end; the next advance ends 0.1 s past it, so a shortened or
    // lengthened intro fails on one side.
    advance(ShopPurchaseHandler::kIntroSeconds - 0.1f);
    EXPECT_FALSE(shown("PlayableGame"));
    EXPECT_FALSE(shown("StoryHud"));
    advance(0.2f);
    Input::state().setKey(Key::W, false);
    EXPECT_TRUE(shown("PlayableGame"));
    EXPECT_TRUE(shown("StoryHud"));
    EXPECT_FALSE(shown("IntroCutscene"));
    EXPECT_TRUE(shown("CheckPoint1"));
    EXPECT_FALSE(shown("CheckPoint2"));
}

// During the talk the on-screen controls are hidden, and no key walks the player away either.
TEST_F(StoryTest, NothingWalksThePlayerDuringTheTalk) {
    startWalking();
    GameObject& player = object("FPSPlayer");
    // Holds a key for the given time, then runs briefly with it released, so positions are read
    // after the walk has ended.
    auto walkFor = [&](Key k, float seconds) {
        Input::state().setKey(k, true);
        advance(seconds);
        Input::state().setKey(k, false);
        advance(0.05f);
    };
    const Vec3 start = player.position();
    walkFor(Key::W, 0.5f);
    // Proves that the keys do move the player here; otherwise standing still during the talk would
    // show nothing.
    EXPECT_GT(distance(player.position(), start), 1.0f) << "before the talk the keys walk";
    story().talk();
    EXPECT_FALSE(shown("TouchControls"));
    const Vec3 atTalk = player.position();
    for (Key k : {Key::W, Key::A, Key::S, Key::D}) walkFor(k, 2.0f);
    // Sets the movement axis directly, past the hidden controls: the walk itself has to be
    // blocked, not just the buttons that feed it.
    Input::state().moveAxis = {0, 1};
    advance(1.0f);
    Input::state().moveAxis = {};
    EXPECT_LT(distance(player.position(), atTalk), 1e-3f);
}

// While the banner at the top centre shows, the story's objective line moves down below it
// (it covered the line); when the banner goes, the line goes back.
TEST_F(StoryTest, TheObjectiveLineStaysClearOfTheTopBanner) {
    // The fake SDK lives on this test's stack, so it has to be uninstalled at the end, before it
    // goes out of scope.
    TestAdsSdk sdk;
    AdsSdk::install(&sdk);
    // The ad settings are static and outlast a test, so they are reset both before use and after
    // it.
    AdsManager::resetToStartValues();
    startWalking();
    GameObject& line = object("Objective");
    const Vec2 screen{1280, 720};
    // The line's place before any banner, kept to check that it returns there exactly.
    const Rect own = UIRect::screenRect(line, screen);
    AdsManager::bannerAdEnabler = true;
    AdsManager::RequestBannerAdCenter();  // shown as soon as it is made
    advance(0.05f);
    ASSERT_TRUE(AdsManager::topBannerShowing());
    const float bannerBottom = static_cast<float>(AdSize::banner().height);
    // Screen y grows downwards, so a top edge at or beyond the banner's height means the line is
    // clear of it.
    EXPECT_GE(UIRect::screenRect(line, screen).y, bannerBottom);
    AdsManager::HideBannerCenter();
    advance(0.05f);
    EXPECT_FLOAT_EQ(UIRect::screenRect(line, screen).y, own.y);
    EXPECT_LT(own.y, bannerBottom) << "without the banner the line is where it was";
    AdsManager::resetToStartValues();
    AdsSdk::install(nullptr);
}

// One expected line of the talk: clip is an index into the story's clipss, and wait is the seconds
// until the next line.
struct Line {
    const char* text;
    bool buyer;
    int clip;
    float wait;
};

// Each line is looked at 0.05 s after it starts and again 0.05 s before it ends. The texts are
// written out here instead of being read from kLines, so a change to that table shows up as a
// failure.
TEST_F(StoryTest, TheTalkShowsEachLineWithItsSpeakerVoiceAndWait) {
    const Line lines[] = {
        {"Lily: Hi Robert i am Good", true, 0, 2},
        {"Robert: Do You Want to buy this Shop ", false, 1, 2},
        {"Lily: Yes I want to Buy This shop. How much is this?", true, 2, 2},
        {"Robert: 4000$ dollars ", false, 3, 2},
        {"Lily: Ohh its too much. i think 3000$ is enough", true, 4, 4},
        {"Robert: Okay Then deal is done in 3000$", false, 5, 3},
        {"Lily: Okay Thanks!", true, 6, 1},
    };
    startWalking();
    story().talk();
    EXPECT_FALSE(shown("TouchControls"));
    EXPECT_TRUE(shown("TalkPanel"));
    EXPECT_EQ(talkText(), ShopPurchaseHandler::kGreeting);
    EXPECT_TRUE(shown("SellerPortrait"));
    EXPECT_FALSE(shown("BuyerPortrait"));
    AudioSource& voice = *story().playtalksound.get();
    // The greeting is shown without a voice, which is why the count reaches i + 1 in the loop and
    // not i + 2.
    EXPECT_EQ(voice.playCount(), 0);
    advance(1.95f);
    EXPECT_EQ(talkText(), ShopPurchaseHandler::kGreeting);
    // Completes the greeting's 2 s. Each pass below likewise adds 0.05 + (wait - 0.1) + 0.05,
    // exactly one wait, so the checks stay in step with the talk.
    advance(0.05f);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        advance(0.05f);
        EXPECT_EQ(talkText(), lines[i].text);
        EXPECT_EQ(shown("BuyerPortrait"), lines[i].buyer);
        EXPECT_EQ(shown("SellerPortrait"), !lines[i].buyer);
        EXPECT_EQ(voice.clip, story().clipss[static_cast<size_t>(lines[i].clip)]);
        EXPECT_EQ(voice.playCount(), i + 1);
        advance(lines[i].wait - 0.1f);
        EXPECT_EQ(talkText(), lines[i].text) << "still on this line";
        EXPECT_TRUE(shown("TalkPanel"));
        advance(0.05f);
    }
    // The 2 s greeting and the seven waits, 16 s together, are over: the buy panel takes the
    // talk's place at 18 s.
    EXPECT_TRUE(shown("BuyPanel"));
    EXPECT_FALSE(shown("TalkPanel"));
}

TEST_F(StoryTest, EachLinesVoiceEndsBeforeTheNextLineStartsIt) {
    // The talk plays every clip on one source: a clip longer than its line's wait would lose its
    // last words to the next one.
    world->loadScene("ShopBuyScene");
    // One clip for each line, checked before the clips are looked up by index below.
    ASSERT_EQ(story().clipss.size(), static_cast<size_t>(ShopPurchaseHandler::kLineCount));
    for (const TalkLine& line : ShopPurchaseHandler::kLines) {
        SCOPED_TRACE(line.text);
        const std::string path =
            std::string(SG_ASSET_DIR) + "/audio/" + story().clipss[static_cast<size_t>(line.clip)];
        const double seconds = wavSeconds(path);
        // The lower limit also rejects the -1 of an unreadable file, which would pass the upper
        // limit alone.
        EXPECT_GT(seconds, 0.5) << path;
        EXPECT_LE(seconds, line.wait) << path;
    }
}

TEST_F(StoryTest, TheBuyPanelComesEighteenSecondsAfterTheTalkBegins) {
    startWalking();
    story().talk();
    // Looks at 17.95 s and then at 18.05 s, either side of the 2 s greeting plus 16 s of lines.
    advance(17.95f);
    EXPECT_FALSE(shown("BuyPanel"));
    EXPECT_TRUE(shown("TalkPanel"));
    advance(0.1f);
    EXPECT_TRUE(shown("BuyPanel"));
    EXPECT_FALSE(shown("TalkPanel"));
}

TEST_F(StoryTest, TheMusicQuietensForTheTalkWhenThereIsAnAudioManager) {
    // Made before the story starts, so that it is already there when the talk looks for music to
    // turn down.
    AudioManager& audio = createAudioManager(*world);
    startWalking();
    AudioSource& music = *audio.bgSound.get();
    // Makes sure the music is not at the talk's level beforehand, or the check after talk() would
    // prove nothing.
    EXPECT_NE(music.volume, 0.1f);
    story().talk();
    EXPECT_FLOAT_EQ(music.volume, 0.1f);
    advance(17.9f);
    EXPECT_FLOAT_EQ(music.volume, 0.1f);
    advance(0.2f);
    // The level after the talk is expected to be 0.6 itself; it is not compared with the volume
    // from before.
    EXPECT_FLOAT_EQ(music.volume, 0.6f);
    // Counted as a difference, because the sound may have played before this click.
    int thumps = audio.errormsg->playCount();
    ASSERT_TRUE(click("BuyButton"));
    EXPECT_EQ(audio.errormsg->playCount(), thumps + 1);
}

// Follows the story's second half on one clock: the end cutscene two seconds after buying, the
// naming panel about seven seconds after it, and the loading two seconds after the name is
// confirmed.
TEST_F(StoryTest, BuyingThenNamingThenLoadingFollowTheirTimes) {
    startWalking();
    story().talk();
    advance(18.1f);
    ASSERT_TRUE(click("BuyButton"));
    EXPECT_EQ(story().Dollars->text, "0");
    EXPECT_EQ(story().money(), 0);
    EXPECT_TRUE(shown("BuyParticles"));
    EXPECT_FALSE(shown("BuyPanel"));
    EXPECT_FALSE(shown("Objective"));
    // Buying clears the panel and the objective at once, but the playable part stays for two
    // seconds; this looks just before that limit.
    advance(1.95f);
    EXPECT_TRUE(shown("PlayableGame"));
    advance(0.1f);
    EXPECT_FALSE(shown("PlayableGame"));
    EXPECT_FALSE(shown("StoryHud"));
    EXPECT_TRUE(shown("EndCutscene"));
    advance(4.85f);  // 6.95 s after buying
    EXPECT_FALSE(shown("ShopNamePanel"));
    advance(0.1f);
    ASSERT_TRUE(shown("ShopNamePanel"));

    // Typing alone already updates the board and stores the name. Storename stays 0 until the
    // confirm button, so a typed name does not yet count as a named store.
    ASSERT_TRUE(story().TextedFil->playerSetText("Corner Threads"));
    EXPECT_EQ(board(), "Corner Threads");
    EXPECT_EQ(Settings::GetString("NameStore"), "Corner Threads");
    EXPECT_EQ(Settings::GetInt("Storename"), 0);
    ASSERT_TRUE(click("ShopNameConfirm"));
    EXPECT_FALSE(shown("ShopNamePanel"));
    EXPECT_EQ(Settings::GetInt("Storename"), 1);
    advance(1.95f);
    // StartScene is written when the loading begins, not on confirming. Once it is 1, a later run
    // no longer starts with the story.
    EXPECT_EQ(Settings::GetInt("StartScene"), 0);
    EXPECT_FALSE(shown("LoadingScreen"));
    advance(0.1f);
    EXPECT_EQ(Settings::GetInt("StartScene"), 1);
    EXPECT_TRUE(shown("LoadingScreen"));
    advance(5.2f);
    ASSERT_EQ(sceneName(), "GamePlay_Manager");
    EXPECT_EQ(gameplayBoard(), "Corner Threads");
    EXPECT_EQ(Settings::GetString("NameStore"), "Corner Threads");
}

TEST_F(StoryTest, AnEmptyNameGivesTheDefaultOnBothBoards) {
    world->loadScene("ShopBuyScene");
    story().setStart();  // not named yet: the naming panel opens
    // A name is typed and then cleared, so the default has to replace one that was already stored.
    ASSERT_TRUE(story().TextedFil->playerSetText("Draft"));
    ASSERT_TRUE(story().TextedFil->playerSetText(""));
    story().SaveStoreName();
    EXPECT_EQ(board(), "MAPLE LANE OUTFITTERS");
    EXPECT_EQ(Settings::GetString("NameStore"), "MAPLE LANE OUTFITTERS");
    EXPECT_EQ(Settings::GetInt("Storename"), 1);
    // Covers the two seconds before loading and the five-second bar, with half a second to spare.
    advance(7.5f);
    ASSERT_EQ(sceneName(), "GamePlay_Manager");
    EXPECT_EQ(gameplayBoard(), "MAPLE LANE OUTFITTERS");
    // The store's own board: an empty confirm there, once named, stores its own default.
    GpManager_Cloth* hub = GpManager_Cloth::instance.get();
    ASSERT_NE(hub, nullptr);
    // The two scenes' defaults differ in letter case: MAPLE in the story, Maple here. The
    // comparisons are exact, so making the two alike would break this test.
    hub->TextedFil->playerSetText("");
    hub->SaveStoreName();
    EXPECT_EQ(Settings::GetString("NameStore"), "Maple LANE OUTFITTERS");
    // Loads the scene again, so the board is filled from the stored name and not from what the hub
    // just set.
    world->loadScene("GamePlay_Manager");
    EXPECT_EQ(gameplayBoard(), "Maple LANE OUTFITTERS");
}

TEST_F(StoryTest, ALongOrMultiLineNameIsCutOnTheBoardButStoredAsTyped) {
    world->loadScene("ShopBuyScene");
    const std::string typed = "Threads & Things of the Old Town Market Square\nsecond line";
    story().setStart();
    ASSERT_TRUE(story().TextedFil->playerSetText(typed));
    // Storage keeps the whole text with its line break; the shortening applies to the board alone.
    EXPECT_EQ(Settings::GetString("NameStore"), typed);
    std::string onBoard = board();
    EXPECT_EQ(onBoard.find('\n'), std::string::npos);
    // rfind with position 0 can match only at the start, so this checks that the board keeps the
    // beginning of the name. How much of the rest is kept is left open.
    EXPECT_EQ(onBoard.rfind("Threads & Things", 0), 0u);
    EXPECT_LT(onBoard.size(), typed.size());
}

TEST_F(StoryTest, SetStartOpensThePanelUntilTheStoreIsNamed) {
    world->loadScene("ShopBuyScene");
    story().setStart();
    EXPECT_TRUE(shown("ShopNamePanel"));
    // Closed by hand, so that if the panel shows after the second call, that call must have opened
    // it.
    object("ShopNamePanel").setActive(false);
    // With Storename at 1, setStart puts the stored name on the board instead of asking for one.
    Settings::SetInt("Storename", 1);
    Settings::SetString("NameStore", "Rosa's Rags");
    story().setStart();
    EXPECT_FALSE(shown("ShopNamePanel"));
    EXPECT_EQ(board(), "Rosa's Rags");
}

TEST_F(StoryTest, PlainCheckpointsShowTheNextAndStayTheSellersFiresOnce) {
    startWalking();
    stepInto("CheckPoint1");
    EXPECT_TRUE(shown("CheckPoint2"));
    EXPECT_TRUE(shown("CheckPoint1")) << "a plain checkpoint stays on the way";
    stepAway();
    // Hidden again by hand, so that seeing it afterwards proves the second entry had its own
    // effect.
    object("CheckPoint2").setActive(false);
    stepInto("CheckPoint1");
    EXPECT_TRUE(shown("CheckPoint2")) << "shown again on every entry";
    stepInto("CheckPoint2");
    EXPECT_TRUE(shown("SellerCheckPoint"));
    EXPECT_FALSE(shown("TalkPanel"));
    stepInto("SellerCheckPoint");
    EXPECT_TRUE(shown("TalkPanel"));
    // The seller's checkpoint switches itself off when it starts the talk, so walking through
    // again cannot start a second one.
    EXPECT_FALSE(shown("SellerCheckPoint"));
    EXPECT_FALSE(shown("TouchControls"));
}

TEST_F(StoryTest, ACutsceneCheckpointStartsTheEndAndOthersThanThePlayerAreIgnored) {
    startWalking();
    GameObject& cp = object("SellerCheckPoint");
    // The seller's checkpoint is given the other role and switched on directly, without walking
    // the two before it.
    cp.getComponent<CheckPoint_>()->Talk = false;
    cp.getComponent<CheckPoint_>()->Cutscene = true;
    cp.setActive(true);
    // A cart rolling through is not the player.
    GameObject& cart = world->createObject("Cart");
    cart.addComponent<BoxCollider>();
    // Kinematic, so the cart stays where the test puts it instead of falling or being pushed.
    cart.addComponent<Rigidbody>().isKinematic = true;
    cart.setPosition({-30, 0.5f, 5.0f});
    // One frame outside first, so that the move below is a real entry into the checkpoint.
    frames(1);
    cart.setPosition(cp.position() + Vec3{0, 0.5f, 0});
    frames(2);
    EXPECT_TRUE(shown("SellerCheckPoint"));
    stepInto("SellerCheckPoint");
    EXPECT_FALSE(shown("SellerCheckPoint"));
    EXPECT_FALSE(shown("TalkPanel"));
    // The same times as after buying: the end cutscene after two seconds and, five seconds later,
    // the naming panel.
    advance(2.1f);
    EXPECT_TRUE(shown("EndCutscene"));
    advance(5.0f);
    EXPECT_TRUE(shown("ShopNamePanel"));
}

}  // namespace
}  // namespace sg::test
