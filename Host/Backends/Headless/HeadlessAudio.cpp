/*
 * Stands in for an audio output by bookkeeping alone: loading reduces samples to a length, and a
 * play becomes a record plus an end time on the loop's unscaled clock. Nothing runs in the
 * background; whether a voice still plays is worked out by comparing its end time with the clock
 * when asked.
 */
#include "Host/Backends/Headless/HeadlessAudio.h"

#include <cmath>

#include "Host/Core/Errors.h"
#include "Host/Frame/Clock.h"

namespace Host::Backends {

namespace {

class RecordedSound final : public AudioDevice::Sound {
public:
    RecordedSound(std::uint64_t device, Nanoseconds length) : device(device), length(length) {}
    const std::uint64_t device;
    const Nanoseconds length;
};

}  // namespace

HeadlessAudio::HeadlessAudio(int sampleRate) : sampleRate_(sampleRate) {
    if (sampleRate <= 0) throw ArgumentOutOfRangeError("sampleRate");
}

std::shared_ptr<AudioDevice::Sound> HeadlessAudio::Load(const PcmSamples& pcm,
                                                        const std::string& name) {
    if (pcm.rate <= 0 || (pcm.channels != 1 && pcm.channels != 2))
        throw InvalidDataError(name + ": samples need a rate and one or two channels");
    ++loads_;
    return std::make_shared<RecordedSound>(
        Id(), static_cast<Nanoseconds>(std::llround(pcm.Seconds() * kNanosPerSecond)));
}

AudioDevice::Voice HeadlessAudio::Play(const Sound& sound, const PlayRequest& request) {
    // The cast turns away other kinds of sound, and the id comparison turns away sounds loaded by
    // another HeadlessAudio.
    const auto* recorded = dynamic_cast<const RecordedSound*>(&sound);
    if (!recorded || recorded->device != Id())
        throw InvalidOperationError("A sound plays only on the device that loaded it.");
    plays_.push_back({std::string(request.source), std::string(request.clip), Time::frameCount(),
                      request.volume});
    const Nanoseconds now = Time::Clock().unscaledTime;
    // Sweeps out plays that ended without a Stop, so the map doesn't grow with every play.
    std::erase_if(endsAt_, [now](const auto& entry) { return entry.second <= now; });
    const Voice voice = nextVoice_++;
    endsAt_[voice] = now + recorded->length;
    return voice;
}

void HeadlessAudio::Stop(Voice voice) {
    endsAt_.erase(voice);
}

bool HeadlessAudio::IsPlaying(Voice voice) const {
    const auto it = endsAt_.find(voice);
    // The end itself counts as over: a 500 ns play started at 0 holds at 499, not at 500.
    return it != endsAt_.end() && Time::Clock().unscaledTime < it->second;
}

}  // namespace Host::Backends
