#pragma once
// Host::VoiceMixer: a fixed number of voices, each playing one sound's samples from its start,
// summed into an output block at a time. Samples and the output are interleaved signed 16-bit
// frames of one channel count; the sum saturates at the 16-bit range instead of wrapping.
//
// A voice plays from the first block mixed after its Play, so a play asked for before the output
// runs is heard from its start as soon as it does. A play beyond the voices takes the voice of the
// oldest play. The mixer is not locked: the device that runs Mix on its own thread holds its
// lock around every call (Host/Backends/Sdl/SdlAudio.h does).

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Host {

class VoiceMixer {
public:
    using Samples = std::vector<std::int16_t>;
    // One play; 0 is no play. Ids grow with every play and are never reused.
    using Voice = std::uint64_t;

    // `voices` plays at once of frames of `channels` samples each.
    VoiceMixer(int voices, int channels);

    int Channels() const noexcept { return channels_; }

    // Starts `samples` (a whole number of frames) at `volume` (0 to 1) and returns the play's id.
    Voice Play(std::shared_ptr<const Samples> samples, float volume);
    // Stops the play; nothing for a play that ended or was taken over.
    void Stop(Voice voice);
    // Stops every play of `samples` (their owner is about to free them).
    void StopAll(const Samples* samples);
    void StopAll();
    // True from the play until its last frame was mixed.
    bool IsPlaying(Voice voice) const;
    // Frames of the play mixed so far (0 before the first block, and for no play).
    std::size_t FramesPlayed(Voice voice) const;

    // Writes the next `out.size() / Channels()` frames of every playing voice, summed, to `out`
    // (silence where none plays) and moves the voices on.
    void Mix(std::span<std::int16_t> out);

private:
    struct Slot {
        Voice voice = 0;
        std::shared_ptr<const Samples> samples;
        std::size_t at = 0;     // next sample
        std::int32_t gain = 0;  // volume in 1/kUnity
    };
    const Slot* Find(Voice voice) const;
    Slot* Find(Voice voice);

    int channels_;
    std::vector<Slot> slots_;
    std::vector<std::int32_t> sum_;
    Voice next_ = 1;
};

}  // namespace Host
