#pragma once
// The headless backend's audio device: it opens no output and records every play, in order, with
// the playing source's name, the clip's name, the loop's frame number and the volume, for tests.
//
// Implements: loading (samples are kept only for their length), plays, stops and IsPlaying, which
// holds from the play until the clip's length has passed on the loop's unscaled clock (sound runs
// at real speed whatever the time scale).
// Does not implement: mixing; nothing is heard.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "Host/Audio/AudioDevice.h"

namespace Host::Backends {

struct PlayRecord {
    std::string source;
    std::string clip;
    std::int64_t frame = 0;  // Time::frameCount() at the play
    float volume = 0;

    bool operator==(const PlayRecord&) const = default;
};

class HeadlessAudio final : public AudioDevice {
public:
    explicit HeadlessAudio(int sampleRate = kDefaultSampleRate);

    int SampleRate() const override { return sampleRate_; }
    std::shared_ptr<Sound> Load(const PcmSamples& pcm, const std::string& name) override;
    Voice Play(const Sound& sound, const PlayRequest& request) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) const override;

    // Every play since the device was made (or since ClearPlays), oldest first.
    const std::vector<PlayRecord>& Plays() const noexcept { return plays_; }
    void ClearPlays() { plays_.clear(); }
    // How many sounds were loaded (a clip loads once per device).
    int Loads() const noexcept { return loads_; }

private:
    int sampleRate_;
    std::vector<PlayRecord> plays_;
    int loads_ = 0;
    Voice nextVoice_ = 1;
    std::unordered_map<Voice, std::int64_t> endsAt_;  // unscaled nanoseconds
};

}  // namespace Host::Backends
