/*
 * Builds the audio manager from one table of sounds. Each row gives a child object's name, the
 * manager's field to fill, the file and the playback settings. The build walks the rows while the
 * root is inactive, then activates it, so a new sound needs a row here and a matching field in the
 * manager.
 */
#include "scenes/AudioSetup.h"

#include <array>

#include "platform/audio/AudioSource.h"
#include "platform/object/World.h"

namespace sg {

namespace {

constexpr float kEffects = 0.8f;
constexpr auto kMusic = AudioBus::Music;
constexpr auto kVoice = AudioBus::Voice;

// Rows without a bus use the effects bus, the struct's default. The count must match the rows: a
// larger one would leave entries with null names and fields. Only the background music loops and
// plays on waking.
const std::array<AudioClip, 15> kClips{{
    {"bgSound", &AudioManager::bgSound, "background.wav", 0.3f, true, true, kMusic},
    {"PlaceFruit", &AudioManager::PlaceFruit, "place.wav", kEffects, false, false},
    {"Cashgiven", &AudioManager::Cashgiven, "cash_note.wav", kEffects, false, false},
    {"CoinsGiven", &AudioManager::CoinsGiven, "coins.wav", kEffects, false, false},
    {"CollectPurchase_Fruit", &AudioManager::CollectPurchase_Fruit, "collect.wav", kEffects, false,
     false},
    {"PayMentComplete", &AudioManager::PayMentComplete, "payment_complete.wav", kEffects, false,
     false},
    {"CardNumber_Enter", &AudioManager::CardNumber_Enter, "card_key.wav", 0.6f, false, false},
    {"CarPaymentComplete", &AudioManager::CarPaymentComplete, "card_complete.wav", kEffects, false,
     false},
    {"Clear_", &AudioManager::Clear_, "clear.wav", 0.7f, false, false},
    {"errormsg", &AudioManager::errormsg, "box_thump.wav", kEffects, false, false},
    {"picked_", &AudioManager::picked_, "picked.wav", 0.7f, false, false},
    {"throw_", &AudioManager::throw_, "throw.wav", kEffects, false, false},
    {"changeprice", &AudioManager::changeprice, "price_tick.wav", 0.5f, false, false},
    {"MusicSample", &AudioManager::MusicSample, "music_sample.wav", 0.3f, false, false, kMusic},
    {"VoiceSample", &AudioManager::VoiceSample, "voice_sample.wav", 1.0f, false, false, kVoice},
}};

}  // namespace

std::span<const AudioClip> audioClips() {
    // The view stays valid for the whole run because the table is static.
    return kClips;
}

AudioManager& createAudioManager(World& world) {
    GameObject& root = world.createObject("AudioManager");
    // Everything is set up before anything wakes, so the music starts with its own settings.
    root.setActive(false);
    auto& manager = root.addComponent<AudioManager>();
    for (const AudioClip& entry : kClips) {
        GameObject& child = root.createChild(entry.field);
        auto& source = child.addComponent<AudioSource>();
        source.clip = entry.clip;
        source.volume = entry.volume;
        source.loop = entry.loop;
        source.playOnAwake = entry.playOnAwake;
        source.bus = static_cast<int32_t>(entry.bus);
        // The row's member pointer picks the field: for the first row this sets manager.bgSound to
        // the source just made.
        manager.*(entry.source) = Ref<AudioSource>(&source);
    }
    root.setActive(true);
    return manager;
}

}  // namespace sg
