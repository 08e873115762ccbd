// The mixer of the window's sound, block by block without a device: what a block holds for one
// and for several plays, volume, saturation, the end of a play, stops and the oldest play giving
// way to a new one.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Host/Audio/VoiceMixer.h"

namespace {

using Host::VoiceMixer;
using Samples = VoiceMixer::Samples;

// Const samples with shared ownership, the form Play() takes: the mixer keeps them alive for as
// long as a slot holds them.
std::shared_ptr<const Samples> Shared(Samples samples) {
    return std::make_shared<const Samples>(std::move(samples));
}

Samples Block(VoiceMixer& mixer, std::size_t frames) {
    // Filled with 77 beforehand, so a sample that Mix() leaves unwritten shows up where silence is
    // expected.
    Samples out(frames * static_cast<std::size_t>(mixer.Channels()), 77);
    mixer.Mix(out);
    return out;
}

TEST(VoiceMixerTest, BlocksHoldTheSumOfThePlaysAtTheirVolumes) {
    struct Play {
        Samples samples;
        float volume;
    };
    struct Case {
        const char* what;
        std::vector<Play> plays;
        // The expected two frames of two channels, interleaved.
        Samples block;
    };
    const Case cases[] = {
        {"nothing plays: silence", {}, {0, 0, 0, 0}},
        {"one play as it is", {{{100, -200, 300, -400}, 1.0f}}, {100, -200, 300, -400}},
        {"half volume", {{{100, -200, 300, -400}, 0.5f}}, {50, -100, 150, -200}},
        {"silent volume", {{{100, -200, 300, -400}, 0.0f}}, {0, 0, 0, 0}},
        {"two plays add up",
         {{{100, 200, 300, 400}, 1.0f}, {{1, 2, 3, 4}, 1.0f}},
         {101, 202, 303, 404}},
        {"a short play leaves silence after its end", {{{5, 6}, 1.0f}}, {5, 6, 0, 0}},
        {"the sum saturates instead of wrapping",
         {{{30000, -30000, 20000, 0}, 1.0f}, {{30000, -30000, 20000, 0}, 1.0f}},
         {32767, -32768, 32767, 0}},
        {"a volume beyond 1 counts as 1", {{{1000, 0, 0, 0}, 7.0f}}, {1000, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // A new mixer for each case, so no play carries over into the next.
        VoiceMixer mixer(4, 2);
        for (const Play& p : c.plays) mixer.Play(Shared(p.samples), p.volume);
        EXPECT_EQ(Block(mixer, 2), c.block) << c.what;
    }
}

TEST(VoiceMixerTest, APlayMadeBeforeAnyBlockIsHeardFromItsStartAndEndsAfterItsLastFrame) {
    VoiceMixer mixer(2, 1);
    const auto voice = mixer.Play(Shared({1, 2, 3, 4, 5}), 1.0f);
    EXPECT_TRUE(mixer.IsPlaying(voice)) << "a play waits for the first block, however late";
    EXPECT_EQ(mixer.FramesPlayed(voice), 0u);
    EXPECT_EQ(Block(mixer, 3), (Samples{1, 2, 3}));
    EXPECT_EQ(mixer.FramesPlayed(voice), 3u);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    // Only two frames are left for a block of three; the rest must be silence, and the play ends
    // within this block.
    EXPECT_EQ(Block(mixer, 3), (Samples{4, 5, 0}));
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_EQ(Block(mixer, 2), (Samples{0, 0}));
}

TEST(VoiceMixerTest, StopsSilenceTheirPlayOnly) {
    VoiceMixer mixer(4, 1);
    // The test keeps its own pointer, so the use count at the end reveals any the mixer still
    // holds.
    const auto shared = Shared({10, 10, 10});
    const auto a = mixer.Play(shared, 1.0f);
    const auto b = mixer.Play(Shared({1, 1, 1}), 1.0f);
    mixer.Stop(a);
    EXPECT_FALSE(mixer.IsPlaying(a));
    EXPECT_TRUE(mixer.IsPlaying(b));
    EXPECT_EQ(Block(mixer, 1), (Samples{1}));

    // Two plays of the same samples, to show that one StopAll() call ends both.
    mixer.Play(shared, 1.0f);
    mixer.Play(shared, 1.0f);
    // Matches by address: b's samples are another vector and go on with their second frame.
    mixer.StopAll(shared.get());
    EXPECT_TRUE(mixer.IsPlaying(b)) << "only the plays of the samples that go";
    EXPECT_EQ(Block(mixer, 1), (Samples{1}));
    EXPECT_EQ(shared.use_count(), 1) << "the mixer keeps no hold on stopped samples";
}

TEST(VoiceMixerTest, APlayBeyondTheVoicesTakesTheOldestAndIdsAreNeverReused) {
    VoiceMixer mixer(3, 1);
    std::vector<VoiceMixer::Voice> voices;
    // The plays hold 1, 4, 16 and 64, so the sum of a block tells exactly which of them were
    // mixed. The fourth finds all three voices busy.
    for (int i = 0; i < 4; ++i)
        voices.push_back(mixer.Play(Shared({static_cast<std::int16_t>(1 << (2 * i))}), 1.0f));
    EXPECT_FALSE(mixer.IsPlaying(voices[0]));
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(mixer.IsPlaying(voices[i])) << i;
    EXPECT_EQ(Block(mixer, 1), (Samples{4 + 16 + 64})) << "the first play's 1 is gone";
    for (std::size_t i = 1; i < voices.size(); ++i) EXPECT_GT(voices[i], voices[i - 1]);

    // With a voice free again, a new play takes it, not the oldest one.
    const auto longer = mixer.Play(Shared({1, 1}), 1.0f);
    const auto other = mixer.Play(Shared({2, 2}), 1.0f);
    EXPECT_TRUE(mixer.IsPlaying(longer));
    EXPECT_TRUE(mixer.IsPlaying(other));
    // `longer` now sits in the slot that voices[0] once had. Stopping goes by id, and the old id
    // matches no slot any more.
    mixer.Stop(voices[0]);  // an ended play: nothing happens to the voice that took it
    EXPECT_TRUE(mixer.IsPlaying(longer));
}

}  // namespace
