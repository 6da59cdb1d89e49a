/*
 * Keeps a record per source instead of making sound: play opens or reuses a channel, and the
 * queries read it back. Asking about an unknown source returns a neutral value and creates no
 * channel.
 */
#include "platform/audio/SilentSink.h"

namespace sg {

void SilentSink::play(uint32_t source, const std::string& clip, float volume, bool loop) {
    // Creates the channel on the first play; later plays overwrite its clip and volume but keep
    // adding to its count.
    Channel& c = m_channels[source];
    c.clip = clip;
    c.volume = volume;
    c.loop = loop;
    c.playing = true;
    ++c.plays;
    ++m_total;
}

void SilentSink::stop(uint32_t source) {
    auto it = m_channels.find(source);
    // Only the flag changes, so counts and last clip survive a stop.
    if (it != m_channels.end()) it->second.playing = false;
}

void SilentSink::setVolume(uint32_t source, float volume) {
    auto it = m_channels.find(source);
    if (it != m_channels.end()) it->second.volume = volume;
}

bool SilentSink::isPlaying(uint32_t source) const {
    auto it = m_channels.find(source);
    return it != m_channels.end() && it->second.playing && it->second.loop;
}

int32_t SilentSink::plays(uint32_t source) const {
    auto it = m_channels.find(source);
    return it == m_channels.end() ? 0 : it->second.plays;
}

std::string SilentSink::lastClip(uint32_t source) const {
    auto it = m_channels.find(source);
    return it == m_channels.end() ? std::string() : it->second.clip;
}

float SilentSink::volume(uint32_t source) const {
    auto it = m_channels.find(source);
    return it == m_channels.end() ? 0.0f : it->second.volume;
}

void SilentSink::clear() {
    m_channels.clear();
    m_total = 0;
}

}  // namespace sg
