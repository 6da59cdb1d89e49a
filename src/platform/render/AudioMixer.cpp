#include "platform/render/AudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/log/Log.h"

namespace sg {

namespace {
int mixVolume(float v) {
    return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}
}  // namespace

std::unique_ptr<AudioMixer> AudioMixer::open(std::string audioDir, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio could not start: ") + SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = std::string("no audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<AudioMixer> mixer(new AudioMixer(std::move(audioDir)));
    mixer->m_open = true;
    Mix_AllocateChannels(0);
    return mixer;
}

AudioMixer::~AudioMixer() {
    if (!m_open) return;
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : m_chunks)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* AudioMixer::chunk(const std::string& clip) {
    auto it = m_chunks.find(clip);
    if (it != m_chunks.end()) return it->second;
    std::string path = m_dir + "/" + clip;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c)
        log::warn("sound '" + clip + "' cannot be loaded (" + Mix_GetError() +
                  "); it stays silent");
    m_chunks.emplace(clip, c);
    return c;
}

int AudioMixer::channelOf(uint32_t source) const {
    auto it = m_channels.find(source);
    return it == m_channels.end() ? -1 : it->second;
}

void AudioMixer::play(uint32_t source, const std::string& clip, float volume, bool loop) {
    Mix_Chunk* c = chunk(clip);
    if (!c) return;
    int channel = channelOf(source);
    if (channel < 0) {
        channel = static_cast<int>(m_channels.size());
        Mix_AllocateChannels(channel + 1);
        m_channels.emplace(source, channel);
    }
    Mix_HaltChannel(channel);  // a source that plays again starts from the beginning
    Mix_Volume(channel, mixVolume(volume));
    if (Mix_PlayChannel(channel, c, loop ? -1 : 0) < 0)
        log::debug("sound '" + clip + "' did not start: " + Mix_GetError());
}

void AudioMixer::stop(uint32_t source) {
    int channel = channelOf(source);
    if (channel >= 0) Mix_HaltChannel(channel);
}

void AudioMixer::setVolume(uint32_t source, float volume) {
    int channel = channelOf(source);
    if (channel >= 0) Mix_Volume(channel, mixVolume(volume));
}

bool AudioMixer::isPlaying(uint32_t source) const {
    int channel = channelOf(source);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

}  // namespace sg
