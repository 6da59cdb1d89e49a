#include "platform/audio/AudioSource.h"

#include <atomic>

#include "platform/object/GameObject.h"

namespace sg {

namespace {
AudioSink* g_sink = nullptr;
std::atomic<uint32_t> g_nextSourceId{1};
}  // namespace

AudioSink* AudioSink::current() {
    return g_sink;
}
void AudioSink::install(AudioSink* sink) {
    g_sink = sink;
}

AudioSource::Id::Id() : value(g_nextSourceId.fetch_add(1)) {}

void AudioSource::describe(ClassBuilder<AudioSource>& b) {
    b.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("playCount", &AudioSource::m_playCount)
        .method("Play", &AudioSource::Play)
        .method("Stop", &AudioSource::Stop)
        .method("setVolume", &AudioSource::setVolume);
}

void AudioSource::Play() {
    ++m_playCount;
    // A source on an inactive object or a disabled one is heard by nobody.
    if (!isActiveAndEnabled() || clip.empty()) return;
    if (AudioSink* sink = AudioSink::current()) sink->play(sourceId(), clip, volume, loop);
}

void AudioSource::Stop() {
    if (AudioSink* sink = AudioSink::current()) sink->stop(sourceId());
}

void AudioSource::setVolume(float v) {
    volume = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    if (AudioSink* sink = AudioSink::current()) sink->setVolume(sourceId(), volume);
}

bool AudioSource::isPlaying() const {
    AudioSink* sink = AudioSink::current();
    return sink && sink->isPlaying(sourceId());
}

void AudioSource::onEnable() {
    if (playOnAwake) Play();
}

void AudioSource::onDisable() {
    Stop();
}

}  // namespace sg
