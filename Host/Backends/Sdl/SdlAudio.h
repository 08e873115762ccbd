#pragma once
// The SDL2_mixer audio device of the window backend.
//
// Implements: the mixer opened on SDL's audio output (44.1 kHz stereo asked for; the output's own
// rate and format are used when it differs), sounds converted once to the output's format, up to
// kVoices plays at once (a play beyond that takes the voice of the oldest one), volume per play,
// stop and IsPlaying. Sounds kept after the device closed are inert.
// Does not implement: music streams, positional sound, effects.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Host/Audio/AudioDevice.h"

namespace Host::Backends {

class SdlAudio final : public AudioDevice {
public:
    // Plays that sound at once.
    static constexpr int kVoices = 16;

    // Opens SDL's audio output and the mixer on it; nullptr, with SDL's reason in `reason`, when
    // the machine has none (no sound card, no sound server, an unknown SDL_AUDIODRIVER).
    static std::unique_ptr<SdlAudio> Open(std::string& reason);
    ~SdlAudio() override;

    int SampleRate() const override { return rate_; }
    std::shared_ptr<Sound> Load(const PcmSamples& pcm, const std::string& name) override;
    Voice Play(const Sound& sound, const PlayRequest& request) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) const override;

    // The output's channel count (2 for stereo).
    int OutputChannels() const noexcept { return channels_; }

    // Whether the mixer is open; shared with the sounds, which must not touch a closed one.
    struct Link {
        bool open = true;
    };

private:
    SdlAudio(int rate, std::uint16_t format, int channels);
    int ChannelOf(Voice voice) const;

    int rate_;
    std::uint16_t format_;
    int channels_;
    std::shared_ptr<Link> link_ = std::make_shared<Link>();
    std::vector<Voice> voiceOn_;  // per mixer channel: the play last started there
    Voice nextVoice_ = 1;
};

}  // namespace Host::Backends
