#include "platform/render/AudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"

#ifndef __EMSCRIPTEN__
#include "platform/sys/SharedLibrary.h"
#endif

namespace sg {

namespace {

int mixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// SDL2_mixer comes with its decoders and sound servers (some thirty libraries): the desktop game
// loads it only when it opens the sound device, which a headless run never does. These are the
// few functions it calls, found by name (ones every 2.x version has); the web build links the
// library in.
struct Mixer {
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
};

#ifdef __EMSCRIPTEN__
const Mixer* loadMixer(std::string&) {
    static const Mixer mixer{&Mix_OpenAudio,  &Mix_CloseAudio,       &Mix_AllocateChannels,
                             &Mix_LoadWAV_RW, &Mix_FreeChunk,        &Mix_HaltChannel,
                             &Mix_Volume,     &Mix_PlayChannelTimed, &Mix_Playing};
    return &mixer;
}
#else
/// Loads the library once; null, with the reason, when it or one of its functions is missing.
const Mixer* loadMixer(std::string& error) {
    static Mixer mixer;
    static std::string failure;
    static const bool loaded = [] {
        SharedLibrary lib({"libSDL2_mixer-2.0.so.0"});
        lib.find(mixer.OpenAudio, "Mix_OpenAudio");
        lib.find(mixer.CloseAudio, "Mix_CloseAudio");
        lib.find(mixer.AllocateChannels, "Mix_AllocateChannels");
        lib.find(mixer.LoadWAV_RW, "Mix_LoadWAV_RW");
        lib.find(mixer.FreeChunk, "Mix_FreeChunk");
        lib.find(mixer.HaltChannel, "Mix_HaltChannel");
        lib.find(mixer.Volume, "Mix_Volume");
        lib.find(mixer.PlayChannelTimed, "Mix_PlayChannelTimed");
        lib.find(mixer.Playing, "Mix_Playing");
        if (!lib.error().empty()) failure = "the sound library " + lib.error();
        return failure.empty();
    }();
    if (!loaded) error = failure;
    return loaded ? &mixer : nullptr;
}
#endif

/// The library's functions once the mixer has opened (it does before any other call here).
const Mixer* g_mix = nullptr;

}  // namespace

std::unique_ptr<AudioMixer> AudioMixer::open(std::string audioDir, std::string& error) {
    const Mixer* mix = loadMixer(error);
    if (!mix) return nullptr;
    g_mix = mix;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio could not start: ") + SDL_GetError();
        return nullptr;
    }
    if (g_mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = std::string("no audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<AudioMixer> mixer(new AudioMixer(std::move(audioDir)));
    mixer->m_open = true;
    g_mix->AllocateChannels(0);
    return mixer;
}

AudioMixer::~AudioMixer() {
    if (!m_open) return;
    g_mix->HaltChannel(-1);
    for (auto& [clip, c] : m_chunks)
        if (c) g_mix->FreeChunk(c);
    g_mix->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* AudioMixer::chunk(const std::string& clip) {
    auto it = m_chunks.find(clip);
    if (it != m_chunks.end()) return it->second;
    std::string path = m_dir + "/" + clip;
    // What Mix_LoadWAV does (a function only since SDL_mixer 2.6).
    Mix_Chunk* c = g_mix->LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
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
        g_mix->AllocateChannels(channel + 1);
        m_channels.emplace(source, channel);
    }
    g_mix->HaltChannel(channel);  // a source that plays again starts from the beginning
    g_mix->Volume(channel, mixVolume(volume));
    // Mix_PlayChannel, without a time limit.
    if (g_mix->PlayChannelTimed(channel, c, loop ? -1 : 0, -1) < 0)
        log::debug("sound '" + clip + "' did not start: " + Mix_GetError());
}

void AudioMixer::stop(uint32_t source) {
    int channel = channelOf(source);
    if (channel >= 0) g_mix->HaltChannel(channel);
}

void AudioMixer::setVolume(uint32_t source, float volume) {
    int channel = channelOf(source);
    if (channel >= 0) g_mix->Volume(channel, mixVolume(volume));
}

bool AudioMixer::isPlaying(uint32_t source) const {
    int channel = channelOf(source);
    return channel >= 0 && g_mix->Playing(channel) != 0;
}

}  // namespace sg
