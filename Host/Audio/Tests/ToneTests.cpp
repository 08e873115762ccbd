// Tones made from their description: length, envelope, loudness and pitch of the samples.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "Host/Audio/AudioClip.h"

namespace {

using Host::SynthesizeTone;
using Host::Tone;
using Host::Waveform;

// The largest 16-bit sample, which a tone of volume 1 peaks at.
constexpr double kFull = 32767.0;

// Sign changes between samples [begin, end), zeros skipped.
int ZeroCrossings(const std::vector<std::int16_t>& s, std::size_t begin, std::size_t end) {
    int crossings = 0;
    int last = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const int sign = (s[i] > 0) - (s[i] < 0);
        // `last` keeps the latest sign that was not zero, so 5, 0, -5 counts once and 5, 0, 5 not
        // at all.
        if (sign != 0 && last != 0 && sign != last) ++crossings;
        if (sign != 0) last = sign;
    }
    return crossings;
}

// Pitch in hertz over [begin, end) from its zero crossings.
double PitchOf(const Host::PcmSamples& pcm, std::size_t begin, std::size_t end) {
    // A period crosses zero twice. 88 crossings in 4410 samples at 44100 Hz give 44 periods in 0.1
    // s, so 440 Hz. Samples are counted as frames, which holds for one channel only.
    return ZeroCrossings(pcm.samples, begin, end) / 2.0 * pcm.rate /
           static_cast<double>(end - begin);
}

int Peak(const std::vector<std::int16_t>& s) {
    int peak = 0;
    for (auto v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

// One pitched tone to check. Noise has no steady pitch to count, so it is tested separately.
struct ToneCase {
    Waveform waveform;
    float frequency;
    float durationMs;
    float volume;
    int rate;
};

class PitchedToneTest : public ::testing::TestWithParam<ToneCase> {};

TEST_P(PitchedToneTest, HasItsLengthLoudnessAndPitchAndStartsAndEndsInSilence) {
    const ToneCase c = GetParam();
    Tone tone;
    tone.waveform = c.waveform;
    tone.frequency = c.frequency;
    tone.durationMs = c.durationMs;
    // Attack and release are the same for every case, so a case must last long enough to leave a
    // steady part between them that holds the measuring window below.
    tone.attackMs = 10;
    tone.releaseMs = 30;
    tone.volume = c.volume;
    const Host::PcmSamples pcm = SynthesizeTone(tone, c.rate);

    EXPECT_EQ(pcm.rate, c.rate);
    EXPECT_EQ(pcm.channels, 1);
    // 200 ms at 44100 Hz are 8820 samples. A wrong length ends the test, because the checks that
    // follow index into the samples.
    ASSERT_EQ(pcm.samples.size(),
              static_cast<std::size_t>(std::llround(c.durationMs * c.rate / 1000.0)));
    EXPECT_EQ(pcm.samples.front(), 0);
    EXPECT_EQ(pcm.samples.back(), 0);
    // The envelope has no corner: the second and the last but one samples are nearly silent.
    EXPECT_LT(std::abs(pcm.samples[1]), 0.01 * kFull);
    EXPECT_LT(std::abs(pcm.samples[pcm.samples.size() - 2]), 0.01 * kFull);

    EXPECT_NEAR(Peak(pcm.samples), c.volume * kFull, 0.01 * kFull);

    // Between the attack and the release the pitch is the frequency.
    const std::size_t begin = pcm.samples.size() * 15 / 100;
    // In the shortest case, 120 ms, the window runs from 18 to 78 ms, after the attack ends at 10
    // and before the release begins at 90.
    const std::size_t end = pcm.samples.size() * 65 / 100;
    // The tolerance allows for a crossing lost at the window's edge: 330 Hz over 75 ms has about
    // 49, so one of them is worth 2 percent.
    EXPECT_NEAR(PitchOf(pcm, begin, end), c.frequency, c.frequency * 0.03);
}

INSTANTIATE_TEST_SUITE_P(Waveforms, PitchedToneTest,
                         ::testing::Values(ToneCase{Waveform::Sine, 440, 200, 0.5f, 44100},
                                           ToneCase{Waveform::Sine, 1000, 120, 1.0f, 48000},
                                           ToneCase{Waveform::Square, 330, 150, 0.3f, 44100},
                                           ToneCase{Waveform::Triangle, 523.25f, 250, 0.8f, 22050},
                                           ToneCase{Waveform::Triangle, 220, 400, 0.25f, 44100}));

TEST(ToneTest, SmoothWaveformsMoveNoFurtherPerSampleThanTheirSlope) {
    // A click is a jump: sine and triangle tones never step further than their steepest slope.
    for (Waveform waveform : {Waveform::Sine, Waveform::Triangle}) {
        Tone tone{waveform, 600, std::nullopt, 150, 4, 20, 0.7f};
        const auto pcm = SynthesizeTone(tone, 44100);
        // The steepest slope per period, in units of the peak: 2 pi for a sine, and 4 for a
        // triangle, which travels from peak to trough and back. A square wave jumps by nature and
        // has no such limit.
        const double slope = waveform == Waveform::Sine ? 2 * 3.14159265 : 4.0;
        // For the sine this is about 2159 per sample, for the triangle about 1375. The extra tenth
        // leaves room for the envelope's own slope, and the 2 for rounding.
        const double limit = tone.volume * kFull * slope * tone.frequency / pcm.rate * 1.1 + 2;
        for (std::size_t i = 1; i < pcm.samples.size(); ++i) {
            ASSERT_LE(std::abs(pcm.samples[i] - pcm.samples[i - 1]), limit)
                << Host::ToString(waveform) << " at sample " << i;
        }
    }
}

TEST(ToneTest, AGlideMovesThePitchFromTheFirstToTheEndFrequency) {
    Tone tone{Waveform::Sine, 880, 440.0f, 500, 5, 5, 0.5f};
    const auto pcm = SynthesizeTone(tone, 44100);
    const std::size_t n = pcm.samples.size();
    // Over a short stretch the pitch is nearly the glide's value at its middle.
    const double early = PitchOf(pcm, n * 2 / 100, n * 12 / 100);
    // Each window spans 50 ms, centred at 7 and 93 percent of the tone. One crossing more or less
    // there shifts the result by 10 Hz, hence the wide tolerances.
    const double late = PitchOf(pcm, n * 88 / 100, n * 98 / 100);
    // The glide covers equal ratios in equal times: a fraction x of the way it is at 880 * 0.5^x,
    // here about 838 Hz, and about 462 Hz for the late window.
    EXPECT_NEAR(early, 880 * std::pow(0.5, 0.07), 30);
    EXPECT_NEAR(late, 880 * std::pow(0.5, 0.93), 20);
}

TEST(ToneTest, NoiseIsTheSameEveryTimeAndStaysWithinTheVolume) {
    Tone tone{Waveform::Noise, 2000, std::nullopt, 100, 5, 30, 0.4f};
    const auto first = SynthesizeTone(tone, 44100);
    const auto second = SynthesizeTone(tone, 44100);
    // Noise may not depend on earlier calls: each synthesis has to begin its random sequence anew.
    EXPECT_EQ(first.samples, second.samples);
    EXPECT_EQ(first.samples.front(), 0);
    EXPECT_EQ(first.samples.back(), 0);
    EXPECT_LE(Peak(first.samples), std::lround(0.4 * kFull));
    // Without a lower bound, near silence would pass as well.
    EXPECT_GT(Peak(first.samples), 0.2 * kFull);
    // Held for half a period: a higher frequency changes value more often.
    tone.frequency = 200;
    // At 2000 Hz a value is held for about 11 samples, at 200 Hz for about 110. Crossings should
    // drop about tenfold; asking for a factor of three leaves room for chance.
    const auto lower = SynthesizeTone(tone, 44100);
    EXPECT_LT(ZeroCrossings(lower.samples, 0, lower.samples.size()) * 3,
              ZeroCrossings(first.samples, 0, first.samples.size()));
}

TEST(ToneTest, AnEnvelopeLongerThanTheToneIsShortenedAndStillEndsInSilence) {
    // Attack and release ask for 100 ms of a 20 ms tone.
    Tone tone{Waveform::Sine, 440, std::nullopt, 20, 50, 50, 0.5f};
    const auto pcm = SynthesizeTone(tone, 44100);
    ASSERT_EQ(pcm.samples.size(), 882u);
    EXPECT_EQ(pcm.samples.front(), 0);
    EXPECT_EQ(pcm.samples.back(), 0);
    EXPECT_GT(Peak(pcm.samples), 0.1 * kFull);
    // The sine's own peak need not fall where the shortened envelope is highest, so the full
    // volume is not expected.
    EXPECT_LT(Peak(pcm.samples), 0.5 * kFull);
}

// Zero is the lowest duration allowed and gives an empty result, where -1 in the next test is
// refused.
TEST(ToneTest, AToneWithoutDurationHasNoSamples) {
    Tone tone;
    tone.durationMs = 0;
    EXPECT_TRUE(SynthesizeTone(tone, 44100).samples.empty());
}

TEST(ToneTest, ValuesOutOfRangeAreRefusedNamingThem) {
    struct Case {
        const char* parameter;
        // Changes one value of a default tone, which is otherwise valid, so the error can only be
        // about that value. The rate is no part of the tone, so its case changes nothing here.
        void (*spoil)(Tone&);
        int rate;
    };
    const Case cases[] = {
        {"rate", [](Tone&) {}, 0},
        {"frequency", [](Tone& t) { t.frequency = 0; }, 44100},
        {"frequency", [](Tone& t) { t.frequency = NAN; }, 44100},
        {"endFrequency", [](Tone& t) { t.endFrequency = -5; }, 44100},
        {"durationMs", [](Tone& t) { t.durationMs = -1; }, 44100},
        {"durationMs", [](Tone& t) { t.durationMs = Host::kMaximumToneMs + 1; }, 44100},
        {"attackMs", [](Tone& t) { t.attackMs = -3; }, 44100},
        {"releaseMs", [](Tone& t) { t.releaseMs = INFINITY; }, 44100},
        {"volume", [](Tone& t) { t.volume = 1.5f; }, 44100},
    };
    for (const Case& c : cases) {
        Tone tone;
        c.spoil(tone);
        try {
            SynthesizeTone(tone, c.rate);
            ADD_FAILURE() << c.parameter << " was accepted";
        } catch (const Host::ArgumentOutOfRangeError& e) {
            EXPECT_EQ(e.ParamName(), c.parameter);
        }
    }
}

TEST(ToneTest, WaveformNamesReadBack) {
    for (Waveform w : {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Noise})
        EXPECT_EQ(Host::ParseWaveform(Host::ToString(w)), w);
    // Names are matched with their case.
    EXPECT_EQ(Host::ParseWaveform("Sine"), std::nullopt);
    EXPECT_EQ(Host::ParseWaveform("saw"), std::nullopt);
}

}  // namespace
