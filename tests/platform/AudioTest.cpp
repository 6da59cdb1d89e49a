// Sound: audio sources and the silent sink, the audio manager that lives for the whole run, and
// the clips it plays.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <string>

#include "frontend/AudioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentSink.h"
#include "platform/object/World.h"
#include "scenes/AudioSetup.h"

namespace sg {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class Audio : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink is shared by the whole process, so it is put in place before the test creates a
        // source and taken out again in TearDown, before this fixture's sink is destroyed.
        AudioSink::install(&sink);
        world.registerScene("Start", [](Scene&) {});
        world.registerScene("Other", [](Scene&) {});
        world.loadScene("Start");
    }
    void TearDown() override { AudioSink::install(nullptr); }

    /// A source set up while its object is inactive, then woken.
    AudioSource& source(const std::string& clip, bool loop = false, bool playOnAwake = false) {
        GameObject& o = world.createObject(clip);
        // The object sleeps while the fields are set, because waking is what looks at playOnAwake.
        // On an active object the component would wake with its defaults.
        o.setActive(false);
        auto& s = o.addComponent<AudioSource>();
        s.clip = clip;
        s.loop = loop;
        s.playOnAwake = playOnAwake;
        o.setActive(true);
        return s;
    }

    // Declared before the world, so it is destroyed after it.
    SilentSink sink;
    World world;
};

TEST_F(Audio, PlayRestartsTheClipAndEveryPlayIsCounted) {
    AudioSource& s = source("picked.wav");
    s.volume = 0.5f;
    s.Play();
    s.Play();
    EXPECT_EQ(s.playCount(), 2);
    // The source and the sink count separately. Both are compared because they can differ, as they
    // do for an inactive source or when no sink is installed.
    EXPECT_EQ(sink.plays(s.sourceId()), 2);
    EXPECT_EQ(sink.lastClip(s.sourceId()), "picked.wav");
    EXPECT_FLOAT_EQ(sink.volume(s.sourceId()), 0.5f);
    EXPECT_FALSE(s.isPlaying()) << "a one-shot nobody hears is over at once";

    AudioSource& other = source("coins.wav");
    EXPECT_NE(other.sourceId(), s.sourceId());
    EXPECT_EQ(sink.plays(other.sourceId()), 0);
    EXPECT_EQ(sink.totalPlays(), 2);
}

TEST_F(Audio, AnInactiveSourceCountsItsPlaysButIsNotHeard) {
    AudioSource& s = source("clear.wav");
    s.gameObject()->setActive(false);
    s.Play();
    EXPECT_EQ(s.playCount(), 1);
    // The play count records that game code asked for the sound, while the sink sees only what
    // would be heard.
    EXPECT_EQ(sink.totalPlays(), 0);
}

TEST_F(Audio, PlayOnAwakeLoopsUntilTheSourceStops) {
    AudioSource& music = source("background.wav", true, true);
    // The helper wakes the object once its fields are set, and that alone starts the clip; nobody
    // calls Play here.
    EXPECT_EQ(music.playCount(), 1);
    EXPECT_TRUE(music.isPlaying());
    music.setVolume(0.1f);
    EXPECT_FLOAT_EQ(sink.volume(music.sourceId()), 0.1f);

    music.gameObject()->setActive(false);
    EXPECT_FALSE(music.isPlaying());
    music.gameObject()->setActive(true);
    EXPECT_TRUE(music.isPlaying());
    // Waking again is a new start and counts as a second play, rather than a resumption of the
    // first.
    EXPECT_EQ(music.playCount(), 2);
}

TEST_F(Audio, WithoutASinkSourcesStillCount) {
    AudioSink::install(nullptr);
    AudioSource& s = source("throw.wav", true);
    s.Play();
    s.setVolume(0.2f);
    s.Stop();
    EXPECT_EQ(s.playCount(), 1);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(Audio, ACopiedSourcePlaysOnItsOwnChannel) {
    AudioSource& s = source("place.wav");
    GameObject* copy = world.instantiate(*s.gameObject());
    auto* c = copy->getComponent<AudioSource>();
    ASSERT_NE(c, nullptr);
    // The copy gets an id of its own. With a shared one, its plays would be booked on the
    // original.
    EXPECT_NE(c->sourceId(), s.sourceId());
    c->Play();
    EXPECT_EQ(sink.plays(c->sourceId()), 1);
    EXPECT_EQ(sink.plays(s.sourceId()), 0);
}

TEST_F(Audio, WithoutAnAudioManagerSoundsAreSkipped) {
    // The pointer is static and could still refer to a manager from an earlier test.
    AudioManager::Instanced = nullptr;
    // The sound is named by a pointer to a member and looked up on the current manager at the time
    // of the call, so callers need not check whether there is one.
    AudioManager::play(&AudioManager::picked_);
    AudioManager::play(nullptr);
    EXPECT_EQ(sink.totalPlays(), 0);

    // A manager whose source has gone skips that sound too.
    AudioManager& m = createAudioManager(world);
    // Creating the manager has already started the music, which the sink counted. Clearing it
    // makes the 0 below stand for the skipped sound alone.
    sink.clear();
    world.destroy(m.picked_->gameObject());
    world.tick(kDt);
    AudioManager::play(&AudioManager::picked_);
    EXPECT_EQ(sink.totalPlays(), 0);

    // And so does every sound once the manager itself is gone.
    world.destroy(m.gameObject());
    world.tick(kDt);
    // Nothing here resets the reference; it turns false by itself once the object it refers to is
    // gone.
    EXPECT_FALSE(AudioManager::Instanced);
    AudioManager::play(&AudioManager::throw_);
    EXPECT_EQ(sink.totalPlays(), 0);
}

TEST_F(Audio, TheManagerHasASourceAndADistinctClipForEveryField) {
    AudioManager& m = createAudioManager(world);
    EXPECT_EQ(AudioManager::Instanced.get(), &m);
    std::set<std::string> clips;
    for (const FieldDesc& f : AudioManager::staticClass().fields) {
        // The cast below is only valid for reference fields, so any other kind is passed over.
        if (f.type->kind != FieldKind::Ref) continue;
        auto* ref = static_cast<Ref<AudioSource>*>(f.address(m));
        ASSERT_TRUE(*ref) << f.name;
        // Each source sits on an object named after its field, which ties the two together and
        // shows up a source assigned to the wrong field.
        EXPECT_EQ((*ref)->gameObject()->name(), f.name);
        clips.insert((*ref)->clip);
    }
    // The set drops duplicates, so reaching the length of the clip table means that no two sources
    // share a clip. The next check makes sure there is no field beyond those in the table.
    EXPECT_EQ(clips.size(), audioClips().size());
    EXPECT_EQ(AudioManager::staticClass().fields.size(), audioClips().size());

    AudioManager::play(&AudioManager::picked_);
    AudioManager::play(&AudioManager::picked_);
    EXPECT_EQ(m.picked_->playCount(), 2);
    EXPECT_EQ(sink.plays(m.picked_->sourceId()), 2);
    EXPECT_EQ(m.throw_->playCount(), 0);
}

TEST_F(Audio, TheMusicPlaysQuietlyOnItsOwnFromTheStart) {
    AudioManager& m = createAudioManager(world);
    ASSERT_TRUE(m.bgSound);
    EXPECT_TRUE(m.bgSound->isPlaying());
    EXPECT_EQ(m.bgSound->playCount(), 1);
    EXPECT_LE(sink.volume(m.bgSound->sourceId()), 0.4f);
    EXPECT_EQ(sink.totalPlays(), 1) << "only the music starts by itself";
}

TEST_F(Audio, TheManagerSurvivesSceneLoadsAndANewOneTakesOver) {
    AudioManager& first = createAudioManager(world);
    world.tick(kDt);  // first run: the manager moves to the persistent scene
    world.loadScene("Other");
    world.tick(kDt);
    ASSERT_TRUE(AudioManager::Instanced);
    EXPECT_EQ(AudioManager::Instanced.get(), &first);
    EXPECT_TRUE(first.bgSound->isPlaying());
    EXPECT_EQ(first.bgSound->playCount(), 1) << "the music goes on through the load";
    // Sounds asked for after the load still reach the first manager.
    AudioManager::play(&AudioManager::Cashgiven);
    EXPECT_EQ(first.Cashgiven->playCount(), 1);

    world.loadScene("Start");
    EXPECT_EQ(AudioManager::Instanced.get(), &first);

    // The newest manager takes over the static reference. The first one still exists, so its
    // counter can be read below and shows that it no longer gets the sounds.
    AudioManager& second = createAudioManager(world);
    EXPECT_EQ(AudioManager::Instanced.get(), &second);
    AudioManager::play(&AudioManager::Cashgiven);
    EXPECT_EQ(second.Cashgiven->playCount(), 1);
    EXPECT_EQ(first.Cashgiven->playCount(), 1);
}

// The player's volume levels: each source is heard at its own volume times its bus's level,
// a change reaches the sources that are on at once (the music that loops, as it plays), and
// mute all silences every bus and gives the levels back when it is off.
TEST_F(Audio, BusLevelsReachTheSinkAtOnceAndMuteSilencesEveryBus) {
    // Levels and mute belong to the whole process, not to the world or the sink. The destructor
    // puts them back on every way out of the test, so later tests start at full volume.
    struct Reset {
        ~Reset() {
            for (AudioBus b : {AudioBus::Effects, AudioBus::Music, AudioBus::Voice})
                audiobus::setLevel(b, 1.0f);
            audiobus::setMuted(false);
        }
    } reset;
    AudioSource& music = source("background.wav", true, true);
    // The bus is set after the music has begun to play, so the level change below has to find a
    // source that is already sounding.
    music.bus = static_cast<int32_t>(AudioBus::Music);
    music.setVolume(0.5f);
    AudioSource& pop = source("picked.wav");
    AudioSource& asleep = source("coins.wav");
    asleep.gameObject()->setActive(false);

    audiobus::setLevel(AudioBus::Music, 0.4f);
    // Heard volume is the source's own times its bus's: 0.5 * 0.4 = 0.2.
    EXPECT_FLOAT_EQ(sink.volume(music.sourceId()), 0.2f) << "the playing music, at once";
    EXPECT_FLOAT_EQ(music.heardVolume(), 0.2f);
    pop.Play();
    // This source was left on its default bus, Effects, which is still at 1, so turning down the
    // music does not touch it.
    EXPECT_FLOAT_EQ(sink.volume(pop.sourceId()), 1.0f) << "another bus";
    audiobus::setLevel(AudioBus::Effects, 0.25f);
    pop.Play();
    EXPECT_FLOAT_EQ(sink.volume(pop.sourceId()), 0.25f);
    EXPECT_EQ(pop.volume, 1.0f) << "the source keeps its own volume";

    audiobus::setMuted(true);
    EXPECT_FLOAT_EQ(sink.volume(music.sourceId()), 0.0f);
    pop.Play();
    EXPECT_FLOAT_EQ(sink.volume(pop.sourceId()), 0.0f);
    EXPECT_TRUE(music.isPlaying()) << "muted, not stopped";
    audiobus::setMuted(false);
    // Back at 0.5 * 0.4 without setting a level again: muting covers the levels and does not
    // overwrite them.
    EXPECT_FLOAT_EQ(sink.volume(music.sourceId()), 0.2f);
    EXPECT_FLOAT_EQ(audiobus::level(AudioBus::Effects), 0.25f);

    // A source woken later plays at the level of its bus; a gone source is not
    // reached any more (and nothing breaks).
    asleep.gameObject()->setActive(true);
    asleep.Play();
    // This source was inactive when Effects went to 0.25, so the level must be taken up when it
    // plays and not only when it changes.
    EXPECT_FLOAT_EQ(sink.volume(asleep.sourceId()), 0.25f);
    world.destroy(pop.gameObject());
    world.tick(kDt);
    audiobus::setLevel(AudioBus::Effects, 0.5f);
    // The source is not played again in between; the new level reaches it directly, at 1 * 0.5.
    EXPECT_FLOAT_EQ(sink.volume(asleep.sourceId()), 0.5f);
    audiobus::setLevel(AudioBus::Music, 7.0f);
    EXPECT_FLOAT_EQ(audiobus::level(AudioBus::Music), 1.0f) << "levels stay within 0..1";
}

TEST(AudioClips, EveryClipOfTheManagerIsAMonoWaveFile) {
    for (const AudioClip& entry : audioClips()) {
        std::string path = std::string(SG_ASSET_DIR) + "/audio/" + entry.clip;
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path << " is missing (tools/make_sounds.sh makes it)";
        // 44 bytes is the size of the plain PCM wave header, with no extra chunks before the sound
        // data.
        char header[44] = {};
        in.read(header, sizeof header);
        // A shorter file would leave zeros in the rest of the buffer, so the test stops here
        // before it reads the fields.
        ASSERT_EQ(in.gcount(), 44) << path;
        EXPECT_EQ(std::memcmp(header, "RIFF", 4), 0) << path;
        // Bytes 4 to 7 hold the file's size, which differs from clip to clip, so the comparison
        // goes on at byte 8.
        EXPECT_EQ(std::memcmp(header + 8, "WAVEfmt ", 8), 0) << path;
        uint16_t channels = 0;
        uint32_t rate = 0;
        // Copied out byte by byte, since the buffer need not be aligned for these types. The
        // format puts the channel count at offset 22 and the sample rate at 24, both
        // little-endian, which a little-endian machine can take as they are.
        std::memcpy(&channels, header + 22, 2);
        std::memcpy(&rate, header + 24, 4);
        EXPECT_EQ(channels, 1) << path;
        EXPECT_EQ(rate, 22050u) << path;
    }
}

}  // namespace
}  // namespace sg
