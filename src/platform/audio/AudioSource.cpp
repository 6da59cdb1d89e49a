/*
 * Plays clips through whichever sink is installed, at the source's volume scaled by its bus level
 * and the mute switch. Sources that are on sit in a shared list, and a change of level or mute
 * walks that list to pass on new volumes. Enabling adds a source to it; disabling or destroying
 * takes it out.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <vector>

#include "platform/object/GameObject.h"

namespace sg {

namespace {
// Held as a plain pointer and not deleted here, so an installed sink must outlive its use or be
// replaced first.
AudioSink* g_sink = nullptr;
std::atomic<uint32_t> g_nextSourceId{1};
std::array<float, 3> g_levels = {1.0f, 1.0f, 1.0f};
bool g_muted = false;
/// The sources that are on (enabled on an active object): a level change reaches them.
std::vector<Ref<AudioSource>> g_live;

// An unknown bus number falls back to Effects: 7 gives index 0.
size_t busIndex(int32_t bus) {
    return bus >= 0 && bus < 3 ? static_cast<size_t>(bus) : 0;
}
}  // namespace

namespace audiobus {
void setLevel(AudioBus bus, float level) {
    // clamp would let a NaN through, so it is turned into full level first.
    level = std::isnan(level) ? 1.0f : std::clamp(level, 0.0f, 1.0f);
    g_levels[busIndex(static_cast<int32_t>(bus))] = level;
    AudioSource::refreshLevels();
}
float level(AudioBus bus) {
    return g_levels[busIndex(static_cast<int32_t>(bus))];
}
void setMuted(bool muted) {
    g_muted = muted;
    AudioSource::refreshLevels();
}
bool muted() {
    return g_muted;
}
float heard(AudioBus bus) {
    return g_muted ? 0.0f : level(bus);
}
}  // namespace audiobus

void AudioSource::refreshLevels() {
    AudioSink* sink = AudioSink::current();
    for (const Ref<AudioSource>& r : g_live)
        if (AudioSource* s = r.get()) {
            // Updated even without a sink, so the described heardVolume field stays current.
            s->m_heard = s->heardVolume();
            if (sink) sink->setVolume(s->sourceId(), s->m_heard);
        }
}

float AudioSource::heardVolume() const {
    // Volume 0.5 on a bus at level 0.4 is heard at 0.2, or at 0 while muted.
    return volume * audiobus::heard(static_cast<AudioBus>(busIndex(bus)));
}

void AudioSource::forget() {
    // References that have gone null are swept out along the way.
    g_live.erase(
        std::remove_if(g_live.begin(), g_live.end(),
                       [this](const Ref<AudioSource>& r) { return !r || r.get() == this; }),
        g_live.end());
}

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
        .field("bus", &AudioSource::bus)
        .field("playCount", &AudioSource::m_playCount)
        .field("heardVolume", &AudioSource::m_heard)
        .method("Play", &AudioSource::Play)
        .method("Stop", &AudioSource::Stop)
        .method("setVolume", &AudioSource::setVolume);
}

void AudioSource::Play() {
    // Counted before the checks, so a play that nobody hears still shows in playCount.
    ++m_playCount;
    // A source on an inactive object or a disabled one is heard by nobody.
    if (!isActiveAndEnabled() || clip.empty()) return;
    m_heard = heardVolume();
    if (AudioSink* sink = AudioSink::current()) sink->play(sourceId(), clip, m_heard, loop);
}

void AudioSource::Stop() {
    if (AudioSink* sink = AudioSink::current()) sink->stop(sourceId());
}

void AudioSource::setVolume(float v) {
    volume = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    m_heard = heardVolume();
    if (AudioSink* sink = AudioSink::current()) sink->setVolume(sourceId(), m_heard);
}

bool AudioSource::isPlaying() const {
    AudioSink* sink = AudioSink::current();
    return sink && sink->isPlaying(sourceId());
}

void AudioSource::onEnable() {
    // Removing first keeps a single entry per source.
    forget();
    g_live.emplace_back(this);
    if (playOnAwake) Play();
}

void AudioSource::onDisable() {
    // Off the list first, so later level changes no longer reach it.
    forget();
    Stop();
}

void AudioSource::onDestroy() {
    forget();
}

}  // namespace sg
