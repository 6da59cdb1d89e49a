#pragma once
// The run's audio manager: one object with a child per sound, each child holding the audio
// source of one of the manager's fields. It is built once, in the first scene of the run, and
// moves to the persistent scene when it first runs.

#include <span>

#include "frontend/AudioManager.h"
#include "platform/audio/AudioSource.h"

namespace sg {

class World;

/// Which clip each of the audio manager's sources plays, and how.
struct AudioClip {
    const char* field;  ///< the manager's field, also the name of the source's object
    Ref<AudioSource> AudioManager::*source;
    const char* clip;  ///< file under assets/audio
    float volume;
    bool loop;
    bool playOnAwake;
    AudioBus bus = AudioBus::Effects;
};

std::span<const AudioClip> audioClips();

/// Builds the audio manager in the active scene (the background music starts at once).
AudioManager& createAudioManager(World& world);

}  // namespace sg
