#pragma once
// An audio source: one clip (a file under assets/audio) with its volume. Playing starts the clip
// from its beginning (a source that is already playing restarts). Sound goes to the run's audio
// sink: the mixer in window mode, a silent sink headless that only counts what would play.
//
// Every source belongs to one bus (effects, music or voice) whose level the player sets, and
// "mute all" silences every bus. The sink is handed what is heard: the source's own volume times
// its bus's level; a change of a level reaches the sources that are on at once.

#include <memory>
#include <string>

#include "platform/object/Component.h"

namespace sg {

/// Where sources play. Installed by the app; with none installed nothing plays.
class AudioSink {
public:
    virtual ~AudioSink() = default;
    /// Starts `clip` on the channel of `source` (a source id), replacing what it played.
    virtual void play(uint32_t source, const std::string& clip, float volume, bool loop) = 0;
    virtual void stop(uint32_t source) = 0;
    virtual void setVolume(uint32_t source, float volume) = 0;
    virtual bool isPlaying(uint32_t source) const = 0;

    static AudioSink* current();
    static void install(AudioSink* sink);
};

enum class AudioBus : int32_t { Effects = 0, Music = 1, Voice = 2 };

/// The levels of the buses (0..1, each 1 at the start) and the switch that mutes them all.
namespace audiobus {
void setLevel(AudioBus bus, float level);
float level(AudioBus bus);
void setMuted(bool muted);
bool muted();
/// What a source of `bus` at volume 1 is heard at: its level, or 0 while everything is muted.
float heard(AudioBus bus);
}  // namespace audiobus

class AudioSource : public Behaviour<AudioSource> {
public:
    SG_COMPONENT(AudioSource);
    static void describe(ClassBuilder<AudioSource>& b);

    std::string clip;  ///< file name under assets/audio ("picked.wav")
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    int32_t bus = static_cast<int32_t>(AudioBus::Effects);  ///< an AudioBus

    void Play();
    void Stop();
    void setVolume(float v);
    bool isPlaying() const;
    /// How many times Play was called (tests and scenarios check sounds by it).
    int32_t playCount() const { return m_playCount; }
    /// The channel this source plays on in the sink; every source (copies too) has its own.
    uint32_t sourceId() const { return m_id.value; }
    /// The volume the sink is given: `volume` times the level of the source's bus.
    float heardVolume() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    /// A fresh id for each new source, copies included.
    struct Id {
        uint32_t value;
        Id();
        Id(const Id&) : Id() {}
        Id& operator=(const Id&) = delete;
    };
    friend void audiobus::setLevel(AudioBus, float);
    friend void audiobus::setMuted(bool);
    /// Hands the heard volume of every source that is on to the sink again.
    static void refreshLevels();
    void forget();

    Id m_id;
    int32_t m_playCount = 0;
    float m_heard = 0.0f;  ///< what the sink was last given
};

}  // namespace sg
