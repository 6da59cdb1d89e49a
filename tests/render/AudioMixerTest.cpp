// The window runs' sound mixer: its library is loaded only when the mixer opens (a headless run
// never opens it), and through it the clips play, loop, stop and go quiet as the game asks. SDL's
// dummy audio driver stands in for a sound card.

#include "platform/render/AudioMixer.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "support/MappedLibraries.h"

namespace sg {
namespace {

using test::libraryMapped;

TEST(AudioMixer, LoadsItsLibraryOnlyWhenItOpensAndPlaysThroughIt) {
    EXPECT_FALSE(libraryMapped("libSDL2_mixer")) << "loaded before any sound was asked for";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto mixer = AudioMixer::open(std::string(SG_ASSET_DIR) + "/audio", error);
    ASSERT_TRUE(mixer) << error;
    EXPECT_TRUE(libraryMapped("libSDL2_mixer"));

    mixer->play(1, "picked.wav", 1.0f, false);
    EXPECT_TRUE(mixer->isPlaying(1));
    mixer->play(2, "background.wav", 0.5f, true);
    mixer->play(5, "coins.wav", 1.0f, true);
    mixer->setVolume(2, 0.25f);
    EXPECT_TRUE(mixer->isPlaying(2));
    mixer->stop(2);
    EXPECT_FALSE(mixer->isPlaying(2));
    EXPECT_TRUE(mixer->isPlaying(5)) << "stopping one source leaves the others";
    mixer->play(2, "background.wav", 0.5f, true);
    EXPECT_TRUE(mixer->isPlaying(2)) << "a stopped source plays again";
    mixer->play(3, "no_such_clip.wav", 1.0f, false);  // reported once, then silent
    EXPECT_FALSE(mixer->isPlaying(3));
    EXPECT_FALSE(mixer->isPlaying(4)) << "a source that never played";
    mixer.reset();
    SDL_Quit();
}

}  // namespace
}  // namespace sg
