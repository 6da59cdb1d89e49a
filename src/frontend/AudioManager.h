#pragma once
// The game's music and sound effects, one audio source each. One lives for the whole run and
// survives scene loads; every sound of the game goes through `AudioManager::Instanced`, and a
// caller skips its sound when there is none. Two more sources are the samples the settings
// panel plays when a volume slider is let go: a phrase of the music, a line of a voice.

#include "platform/object/Component.h"

namespace sg {

class AudioSource;

class AudioManager : public Behaviour<AudioManager> {
public:
    SG_COMPONENT(AudioManager);
    static void describe(ClassBuilder<AudioManager>& b);

    static Ref<AudioManager> Instanced;

    Ref<AudioSource> bgSound;
    Ref<AudioSource> PlaceFruit;
    Ref<AudioSource> Cashgiven;
    Ref<AudioSource> CoinsGiven;
    Ref<AudioSource> CollectPurchase_Fruit;
    Ref<AudioSource> PayMentComplete;
    Ref<AudioSource> CardNumber_Enter;
    Ref<AudioSource> CarPaymentComplete;
    Ref<AudioSource> Clear_;
    Ref<AudioSource> errormsg;
    Ref<AudioSource> picked_;
    Ref<AudioSource> throw_;
    Ref<AudioSource> changeprice;
    Ref<AudioSource> MusicSample;
    Ref<AudioSource> VoiceSample;

    /// Plays one of the sources when an audio manager exists: play(&AudioManager::picked_).
    static void play(Ref<AudioSource> AudioManager::*source);
    /// Plays the sample of a bus (music, voice; effects: the pick-up pop), as the settings
    /// panel does when its slider is let go.
    static void playSample(int32_t bus);

    void awake() override;
    void start() override;
};

}  // namespace sg
