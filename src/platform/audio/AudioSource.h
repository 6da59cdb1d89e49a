#pragma once
// An audio source: one clip (a file under assets/audio) with its volume. Playing starts the clip
// from its beginning (a source that is already playing restarts). Sound goes to the run's audio
// sink: the mixer in window mode, a silent sink headless that only counts what would play.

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

class AudioSource : public Behaviour<AudioSource> {
public:
    SG_COMPONENT(AudioSource);
    static void describe(ClassBuilder<AudioSource>& b);

    std::string clip;  ///< file name under assets/audio ("picked.wav")
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;

    void Play();
    void Stop();
    void setVolume(float v);
    bool isPlaying() const;
    /// How many times Play was called (tests and scenarios check sounds by it).
    int32_t playCount() const { return m_playCount; }
    /// The channel this source plays on in the sink; every source (copies too) has its own.
    uint32_t sourceId() const { return m_id.value; }

    void onEnable() override;
    void onDisable() override;

private:
    /// A fresh id for each new source, copies included.
    struct Id {
        uint32_t value;
        Id();
        Id(const Id&) : Id() {}
        Id& operator=(const Id&) = delete;
    };
    Id m_id;
    int32_t m_playCount = 0;
};

}  // namespace sg
