#pragma once
// The sink of runs without sound (headless, tests, no audio device): nothing is heard, but every
// play is recorded per source so that tests and scenarios can tell which sounds the game made.

#include <string>
#include <unordered_map>

#include "platform/audio/AudioSource.h"

namespace sg {

class SilentSink : public AudioSink {
public:
    void play(uint32_t source, const std::string& clip, float volume, bool loop) override;
    void stop(uint32_t source) override;
    void setVolume(uint32_t source, float volume) override;
    /// Only looping sounds count as playing: a one-shot that nobody hears ends at once.
    bool isPlaying(uint32_t source) const override;

    /// Plays recorded for a source (0 when it never played).
    int32_t plays(uint32_t source) const;
    /// Plays of every source together.
    int32_t totalPlays() const { return m_total; }
    /// The clip a source last played ("" when none).
    std::string lastClip(uint32_t source) const;
    /// The volume a source last played or was set to (0 when unknown).
    float volume(uint32_t source) const;
    void clear();

private:
    struct Channel {
        std::string clip;
        float volume = 0.0f;
        bool loop = false;
        bool playing = false;
        int32_t plays = 0;
    };
    std::unordered_map<uint32_t, Channel> m_channels;
    int32_t m_total = 0;
};

}  // namespace sg
