/*
 * Mixes a fixed number of plays into blocks of interleaved 16-bit samples. Play() puts shared
 * samples into a slot under a new id, and each Mix() adds the next stretch of every sounding slot
 * and moves it on, so playback advances only as blocks are asked for. Callers keep nothing but the
 * id: once its slot is stopped or taken by another play, the id finds nothing and calls with it
 * have no effect.
 */
#include "Host/Audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Host/Core/Errors.h"

namespace Host {

namespace {

// Volumes are fixed point: kUnity is 1.
constexpr std::int32_t kUnity = 1 << 15;

// False for an empty slot and for one played to its end; both are free for a new play.
bool Sounding(const auto& slot) {
    return slot.samples && slot.at < slot.samples->size();
}

}  // namespace

VoiceMixer::VoiceMixer(int voices, int channels)
    : channels_(channels), slots_(static_cast<std::size_t>(voices)) {
    if (voices <= 0) throw ArgumentOutOfRangeError("voices");
    if (channels <= 0) throw ArgumentOutOfRangeError("channels");
}

VoiceMixer::Voice VoiceMixer::Play(std::shared_ptr<const Samples> samples, float volume) {
    if (!samples) throw ArgumentNullError("samples");
    if (samples->size() % static_cast<std::size_t>(channels_) != 0)
        throw ArgumentError("The samples are not a whole number of frames.");
    auto slot =
        std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !Sounding(s); });
    if (slot == slots_.end()) {
        // Ids grow with every play: the smallest one is the oldest play.
        slot = std::min_element(slots_.begin(), slots_.end(),
                                [](const Slot& a, const Slot& b) { return a.voice < b.voice; });
    }
    // std::clamp passes NaN through, and rounding it to an integer would have no defined result.
    const float v = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    slot->voice = next_++;
    slot->samples = std::move(samples);
    slot->at = 0;
    // Half volume becomes 16384.
    slot->gain = static_cast<std::int32_t>(std::lround(v * kUnity));
    return slot->voice;
}

const VoiceMixer::Slot* VoiceMixer::Find(Voice voice) const {
    if (voice == 0) return nullptr;
    for (const Slot& slot : slots_) {
        if (slot.voice == voice) return &slot;
    }
    return nullptr;
}

VoiceMixer::Slot* VoiceMixer::Find(Voice voice) {
    return const_cast<Slot*>(std::as_const(*this).Find(voice));
}

void VoiceMixer::Stop(Voice voice) {
    // Emptying the slot also releases its share of the samples.
    if (Slot* slot = Find(voice)) *slot = Slot{};
}

void VoiceMixer::StopAll(const Samples* samples) {
    for (Slot& slot : slots_) {
        if (slot.samples.get() == samples) slot = Slot{};
    }
}

void VoiceMixer::StopAll() {
    std::fill(slots_.begin(), slots_.end(), Slot{});
}

bool VoiceMixer::IsPlaying(Voice voice) const {
    const Slot* slot = Find(voice);
    return slot && Sounding(*slot);
}

std::size_t VoiceMixer::FramesPlayed(Voice voice) const {
    const Slot* slot = Find(voice);
    // A play that has ended still reports its full length until its slot is reused or stopped.
    return slot ? slot->at / static_cast<std::size_t>(channels_) : 0;
}

void VoiceMixer::Mix(std::span<std::int16_t> out) {
    sum_.assign(out.size(), 0);
    for (Slot& slot : slots_) {
        if (!Sounding(slot)) continue;
        const std::size_t n = std::min(out.size(), slot.samples->size() - slot.at);
        const std::int16_t* from = slot.samples->data() + slot.at;
        // The largest product, 32768 * 32768, is 2^30 and fits 32 bits. Division rounds toward
        // zero: -200 at gain 16384 gives -100.
        for (std::size_t i = 0; i < n; ++i) sum_[i] += from[i] * slot.gain / kUnity;
        slot.at += n;
    }
    constexpr std::int32_t kLow = std::numeric_limits<std::int16_t>::min();
    constexpr std::int32_t kHigh = std::numeric_limits<std::int16_t>::max();
    // Limiting waits until all plays are added: 30000 + 30000 - 30000 stays 30000, where limiting
    // after each step would leave 2767.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(sum_[i], kLow, kHigh));
}

}  // namespace Host
