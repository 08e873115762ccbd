#pragma once
// The window backend's audio device: our own mixer (Host/Audio/VoiceMixer.h) on SDL's audio
// output.
//
// Implements: up to kVoices plays at once (a play beyond that takes the voice of the oldest one),
// volume per play, stop and IsPlaying; sounds converted once, when loaded, to the one format
// mixed: kSampleRate frames a second of 16-bit stereo (SDL converts that to what the machine's
// output takes). Sounds kept after the device went are inert.
// Does not implement: music streams, compressed files, positional sound, effects.
//
// Made closed, and cheap: it can be installed before the first frame and loads and plays at once.
// Open() starts SDL's audio output (the window opens it after its first frame is shown, so the
// sound stack never delays that frame); plays made before are heard from their start as the
// output runs, so a sound asked for in the first frame sounds at most one frame late.

#include <cstdint>
#include <memory>
#include <string>

#include "Host/Audio/AudioDevice.h"
#include "Host/Audio/VoiceMixer.h"

namespace Host::Backends {

class SdlAudio final : public AudioDevice {
public:
    // Plays that sound at once.
    static constexpr int kVoices = 16;
    // What is mixed: frames a second, channels.
    static constexpr int kSampleRate = kDefaultSampleRate;
    static constexpr int kChannels = 2;

    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens SDL's audio output and starts mixing into it. False, with SDL's reason in `reason`,
    // when the machine has none (no sound card, no sound server, an unknown SDL_AUDIODRIVER): the
    // plays made so far are dropped. Once open, a later call does nothing and returns true.
    bool Open(std::string& reason);
    bool IsOpen() const noexcept;

    int SampleRate() const override { return kSampleRate; }
    std::shared_ptr<Sound> Load(const PcmSamples& pcm, const std::string& name) override;
    Voice Play(const Sound& sound, const PlayRequest& request) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) const override;
    // Frames of the play mixed into the output so far (0 until the output runs).
    std::size_t FramesPlayed(Voice voice) const;

    // The mixer and the output it feeds, shared with the sounds so that a sound can stop its
    // plays when it goes, also after the device went.
    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace Host::Backends
