// The window backend's sound: the SDL2_mixer device on SDL's dummy audio output, and a machine
// whose audio output cannot be opened (an audio driver that does not exist).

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
    const char* name_;
    std::optional<std::string> old_;
};

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The window backend takes a driver without a display only when one is asked for.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        Host::RegisterAudioTypes();
    }

    static std::shared_ptr<Host::AudioClip> Tone(float ms, int rate) {
        Host::Tone tone;
        tone.durationMs = ms;
        return Host::AudioClip::FromTone(tone, "tone", rate);
    }
};

TEST_F(SdlAudioTest, TheWindowOpensTheMixerAndPlaysThroughIt) {
    EnvGuard driver("SDL_AUDIODRIVER", "dummy");
    Host::Testing::LogCapture log;
    {
        SdlBackend backend({48, 24});
        Host::AudioDevice* device = backend.Audio();
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(Host::CurrentAudioDevice(), device);
        EXPECT_GT(device->SampleRate(), 0);
        EXPECT_EQ(log.Count(Host::LogType::Warning), 0u);

        // A clip at another rate than the output's is converted when it is loaded.
        const auto clip = Tone(3000, 22050);
        Host::Testing::SceneFixture fixture(HOST_TEST_SCENES_DIR);
        auto source = fixture.host.CreateObject("Speaker")->AddComponent<Host::AudioSource>();
        source->clip = clip;
        source->Play();
        EXPECT_TRUE(source->IsPlaying());
        source->Play();
        EXPECT_TRUE(source->IsPlaying()) << "a restart keeps the source playing";
        source->Stop();
        EXPECT_FALSE(source->IsPlaying());
    }
    EXPECT_EQ(Host::CurrentAudioDevice(), nullptr) << "the device goes with the window";
}

TEST_F(SdlAudioTest, APlayBeyondTheVoicesTakesTheOldestOne) {
    EnvGuard driver("SDL_AUDIODRIVER", "dummy");
    SdlBackend backend({48, 24});
    ASSERT_NE(backend.Audio(), nullptr);
    Host::AudioDevice& device = *backend.Audio();
    const auto clip = Tone(5000, device.SampleRate());
    const auto& sound = clip->SoundFor(device);
    std::vector<Host::AudioDevice::Voice> voices;
    for (int i = 0; i < Host::Backends::SdlAudio::kVoices + 1; ++i)
        voices.push_back(device.Play(sound, {0.5f, "s", "tone"}));
    EXPECT_FALSE(device.IsPlaying(voices.front()));
    for (std::size_t i = 1; i < voices.size(); ++i) EXPECT_TRUE(device.IsPlaying(voices[i])) << i;
    device.Stop(voices.front());  // an ended play: nothing happens to the voice that took it
    EXPECT_TRUE(device.IsPlaying(voices.back()));
}

TEST_F(SdlAudioTest, WithoutAnAudioOutputTheGamePlaysOnSilentlyAfterOneWarning) {
    EnvGuard driver("SDL_AUDIODRIVER", "blockfall-no-such-driver");
    Host::Testing::LogCapture log;
    SdlBackend backend({48, 24});
    EXPECT_EQ(backend.Audio(), nullptr);
    EXPECT_EQ(Host::CurrentAudioDevice(), nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].type, Host::LogType::Warning);
    EXPECT_NE(log.Entries()[0].text.find("No audio device"), std::string::npos)
        << log.Entries()[0].text;
    EXPECT_NE(log.Entries()[0].text.find("the game plays on without sound"), std::string::npos);

    Host::Testing::SceneFixture fixture(HOST_TEST_SCENES_DIR);
    auto source = fixture.host.CreateObject("Speaker")->AddComponent<Host::AudioSource>();
    source->clip = Tone(100, Host::CurrentSampleRate());
    source->Play();
    fixture.loop.Step();
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(log.Entries().size(), 1u) << "silent plays say nothing more";
}

}  // namespace
