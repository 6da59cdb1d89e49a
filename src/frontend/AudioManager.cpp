/*
 * Plays the game's sounds through one shared manager. `play` and `playSample` are static and look
 * up `Instanced` at each call; `awake` sets it, and `start` keeps the object across scene loads.
 */
#include "frontend/AudioManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/object/World.h"

namespace sg {

Ref<AudioManager> AudioManager::Instanced;

void AudioManager::describe(ClassBuilder<AudioManager>& b) {
    b.field("bgSound", &AudioManager::bgSound)
        .field("PlaceFruit", &AudioManager::PlaceFruit)
        .field("Cashgiven", &AudioManager::Cashgiven)
        .field("CoinsGiven", &AudioManager::CoinsGiven)
        .field("CollectPurchase_Fruit", &AudioManager::CollectPurchase_Fruit)
        .field("PayMentComplete", &AudioManager::PayMentComplete)
        .field("CardNumber_Enter", &AudioManager::CardNumber_Enter)
        .field("CarPaymentComplete", &AudioManager::CarPaymentComplete)
        .field("Clear_", &AudioManager::Clear_)
        .field("errormsg", &AudioManager::errormsg)
        .field("picked_", &AudioManager::picked_)
        .field("throw_", &AudioManager::throw_)
        .field("changeprice", &AudioManager::changeprice)
        .field("MusicSample", &AudioManager::MusicSample)
        .field("VoiceSample", &AudioManager::VoiceSample);
}

// Takes a pointer to a member, so callers need no manager of their own: it is resolved against the
// current one. A missing manager, a null pointer or an unset source leaves the call silent.
void AudioManager::play(Ref<AudioSource> AudioManager::*source) {
    AudioManager* manager = Instanced.get();
    if (!manager || !source) return;
    if (AudioSource* s = (manager->*source).get()) s->Play();
}

// A number that matches none of the three buses falls through the switch and plays nothing.
void AudioManager::playSample(int32_t bus) {
    switch (static_cast<AudioBus>(bus)) {
        case AudioBus::Music:
            return play(&AudioManager::MusicSample);
        case AudioBus::Voice:
            return play(&AudioManager::VoiceSample);
        case AudioBus::Effects:
            return play(&AudioManager::picked_);
    }
}

// Each new audio manager takes over, whether or not one exists already.
void AudioManager::awake() {
    Instanced = Ref<AudioManager>(this);
}

void AudioManager::start() {
    // Climbs to the topmost parent, because the whole tree is kept through its root; whatever else
    // hangs below that root survives too.
    GameObject* root = gameObject();
    while (root && root->parent()) root = root->parent();
    if (root) World::current().dontDestroyOnLoad(*root);
}

}  // namespace sg
