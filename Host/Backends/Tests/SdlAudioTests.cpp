// The window backend's sound: its mixer on SDL's dummy audio output, opened after the first frame,
// and a machine whose audio output cannot be opened (an audio driver that does not exist).

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "Host/Audio/AudioSource.h"
#include "Host/Backends/Sdl/SdlAudio.h"
#include "Host/Backends/Sdl/SdlBackend.h"
#include "Host/Testing/LogCapture.h"
#include "Host/Testing/SceneFixture.h"

namespace {

using Host::Backends::SdlBackend;

// Sets an environment variable for the life of the guard.
class EnvGuard {
public:
    EnvGuard(const char* name, const char* value) : name_(name) {
        // Copied into a string at once, because the pointer from getenv may no longer be valid
        // after the setenv below.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~EnvGuard() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Just the pointer is kept, so the name must outlive the guard, as a string literal does.
    const char* name_;
    // Empty when the variable was not set. That differs from a variable set to an empty text: the
    // destructor removes the first and restores the second.
    std::optional<std::string> old_;
};

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The window backend takes a driver without a display only when one is asked for.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        // SetUp runs before each test, so the types are registered repeatedly within one process.
        Host::RegisterAudioTypes();
    }

    // Makes a clip whose samples are at the given rate, with the tone's other settings at their
    // defaults. The rate decides whether the device has to convert the clip.
    static std::shared_ptr<Host::AudioClip> Tone(float ms, int rate) {
        Host::Tone tone;
        tone.durationMs = ms;
        return Host::AudioClip::FromTone(tone, "tone", rate);
    }
};

TEST_F(SdlAudioTest, TheOutputOpensAfterTheFirstFrameAndAPlayAskedForBeforeSoundsThen) {
    // Declared before the backend, so the driver's name is in place when Present opens the output
    // and is put back after the backend has gone.
    EnvGuard driver("SDL_AUDIODRIVER", "dummy");
    Host::Testing::LogCapture log;
    {
        SdlBackend backend({48, 24});
        Host::Backends::SdlAudio* device = backend.Audio();
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(Host::CurrentAudioDevice(), device);
        EXPECT_FALSE(device->IsOpen()) << "the first frame waits for no sound stack";
        // The rate is known while the output is still closed, which lets clips be converted before
        // the first frame.
        EXPECT_EQ(device->SampleRate(), Host::Backends::SdlAudio::kSampleRate);

        // A clip at another rate than the mixer's is converted when it is loaded, output or not.
        Host::Testing::SceneFixture fixture(HOST_TEST_SCENES_DIR);
        auto source = fixture.host.CreateObject("Speaker")->AddComponent<Host::AudioSource>();
        // Five seconds is far longer than the test needs, so a source that stops playing does so
        // because of a call and not because its clip ran out.
        source->clip = Tone(5000, 22050);
        source->Play();
        EXPECT_TRUE(source->IsPlaying()) << "asked for in the first frame: kept for the output";

        backend.Present();
        EXPECT_TRUE(device->IsOpen()) << "opened once the first frame is shown";
        EXPECT_TRUE(source->IsPlaying()) << "the early play sounds from its start as it runs";
        EXPECT_EQ(log.Count(Host::LogType::Warning), 0u);
        source->Play();
        EXPECT_TRUE(source->IsPlaying()) << "a restart keeps the source playing";
        source->Stop();
        EXPECT_FALSE(source->IsPlaying());
        // A later Present finds the output open and leaves it so.
        backend.Present();
        EXPECT_TRUE(device->IsOpen());
    }
    EXPECT_EQ(Host::CurrentAudioDevice(), nullptr) << "the device goes with the window";
}

// Plays one sound more often than there are voices, so the last play has to take the voice of the
// first. Present is not called, so this holds for plays accepted while the output is closed.
TEST_F(SdlAudioTest, APlayBeyondTheVoicesTakesTheOldestOne) {
    EnvGuard driver("SDL_AUDIODRIVER", "dummy");
    SdlBackend backend({48, 24});
    ASSERT_NE(backend.Audio(), nullptr);
    Host::AudioDevice& device = *backend.Audio();
    const auto clip = Tone(5000, device.SampleRate());
    // The sound belongs to the clip, which must live as long as its plays: they end when it goes.
    const auto& sound = clip->SoundFor(device);
    // A Voice stands for one play, not for the slot it sounds in. The first and last entries use
    // the same slot in turn, yet stopping the first must leave the last running.
    std::vector<Host::AudioDevice::Voice> voices;
    for (int i = 0; i < Host::Backends::SdlAudio::kVoices + 1; ++i)
        voices.push_back(device.Play(sound, {0.5f, "s", "tone"}));
    EXPECT_FALSE(device.IsPlaying(voices.front()));
    for (std::size_t i = 1; i < voices.size(); ++i) EXPECT_TRUE(device.IsPlaying(voices[i])) << i;
    device.Stop(voices.front());  // an ended play: nothing happens to the voice that took it
    EXPECT_TRUE(device.IsPlaying(voices.back()));
}

TEST_F(SdlAudioTest, AToneOfNoLengthLoadsAndPlaysAsSilence) {
    EnvGuard driver("SDL_AUDIODRIVER", "dummy");
    SdlBackend backend({48, 24});
    Host::AudioDevice& device = *backend.Audio();
    // The two rates take an empty clip through loading with conversion and without it.
    for (const int rate : {22050, device.SampleRate()}) {
        const auto clip = Tone(0, rate);
        ASSERT_EQ(clip->Samples().samples.size(), 0u);
        const auto voice = device.Play(clip->SoundFor(device), {1.0f, "s", "silence"});
        // With no samples the play is over at once, but Play still returns a voice that can be
        // asked about.
        EXPECT_FALSE(device.IsPlaying(voice)) << rate;
    }
}

TEST_F(SdlAudioTest, ASoundThatGoesStopsItsPlays) {
    EnvGuard driver("SDL_AUDIODRIVER", "dummy");
    SdlBackend backend({48, 24});
    // Opens the output first, so the play is running on it, not waiting for it, when its clip
    // goes.
    backend.Present();
    Host::Backends::SdlAudio& device = *backend.Audio();
    ASSERT_TRUE(device.IsOpen());
    auto clip = Tone(5000, device.SampleRate());
    const auto voice = device.Play(clip->SoundFor(device), {1.0f, "s", "tone"});
    EXPECT_TRUE(device.IsPlaying(voice));
    // No source holds this clip, so the reset drops its last owner and destroys it. The voice is
    // left as a handle to a play that has ended.
    clip.reset();
    EXPECT_FALSE(device.IsPlaying(voice)) << "its samples went with it";
}

TEST_F(SdlAudioTest, WithoutAnAudioOutputTheGamePlaysOnSilentlyAfterOneWarning) {
    EnvGuard driver("SDL_AUDIODRIVER", "blockfall-no-such-driver");
    // Declared before the backend so that it also catches what the constructor logs.
    Host::Testing::LogCapture log;
    SdlBackend backend({48, 24});
    Host::Testing::SceneFixture fixture(HOST_TEST_SCENES_DIR);
    auto source = fixture.host.CreateObject("Speaker")->AddComponent<Host::AudioSource>();
    source->clip = Tone(5000, Host::CurrentSampleRate());
    source->Play();
    EXPECT_TRUE(log.Entries().empty()) << "nothing is known of the output before the first frame";

    backend.Present();
    // The failure shows when Present tries to open the output, and the backend then gives up its
    // device. A pointer taken from Audio() before the first Present may therefore not be kept
    // across it.
    EXPECT_EQ(backend.Audio(), nullptr);
    EXPECT_EQ(Host::CurrentAudioDevice(), nullptr);
    EXPECT_FALSE(source->IsPlaying()) << "the early play is dropped with the device";
    // Asserted because the lines below read entry 0.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].type, Host::LogType::Warning);
    EXPECT_NE(log.Entries()[0].text.find("No audio device"), std::string::npos)
        << log.Entries()[0].text;
    EXPECT_NE(log.Entries()[0].text.find("the game plays on without sound"), std::string::npos);

    fixture.loop.Step();
    // Playing without a device is allowed and leaves the source stopped; the second Present adds
    // no further warning either.
    source->Play();
    backend.Present();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(log.Entries().size(), 1u) << "silent plays say nothing more";
}

}  // namespace
