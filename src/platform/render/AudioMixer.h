#pragma once
// The sink of window runs: SDL2_mixer, one mixer channel for each source that ever played, the
// clips loaded once each from the game's audio folder. A clip that is missing or unreadable is
// reported once and then stays silent.

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/audio/AudioSource.h"

struct Mix_Chunk;

namespace sg {

class AudioMixer : public AudioSink {
public:
    /// Opens the audio device (44.1 kHz stereo); null with the reason when there is none.
    static std::unique_ptr<AudioMixer> open(std::string audioDir, std::string& error);
    ~AudioMixer() override;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    void play(uint32_t source, const std::string& clip, float volume, bool loop) override;
    void stop(uint32_t source) override;
    void setVolume(uint32_t source, float volume) override;
    bool isPlaying(uint32_t source) const override;

private:
    explicit AudioMixer(std::string audioDir) : m_dir(std::move(audioDir)) {}
    Mix_Chunk* chunk(const std::string& clip);
    int channelOf(uint32_t source) const;

    std::string m_dir;
    std::unordered_map<std::string, Mix_Chunk*> m_chunks;  ///< null for clips that failed
    std::unordered_map<uint32_t, int> m_channels;
    bool m_open = false;
};

}  // namespace sg
