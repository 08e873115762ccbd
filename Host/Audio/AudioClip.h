#pragma once
// Host::AudioClip: a sound that sources play, shared by reference (std::shared_ptr; none is
// nullptr). Its samples are made once, when the clip is made: read from a WAV file, or synthesised
// from a Tone. The installed device's copy of them is made at the first play and kept with the
// clip.
//
// In scene files a clip field is one of
//   null                                  no clip
//   "Sounds/land.wav"                     a WAV file, relative to the asset folder
//   {"file": "Sounds/land.wav"}           the same
//   {"waveform": "triangle", "frequency": 660, "endFrequency": 440, "duration": 90,
//    "attack": 8, "release": 60, "volume": 0.5, "name": "land"}
//                                         a tone (every key but "frequency" has a default; the
//                                         name defaults to "<object>.<field>")
// and bad data (an unknown waveform or key, a negative duration, a missing or unreadable file, a
// path leaving the asset folder) fails the scene load naming file, object, component and field.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Host/Audio/AudioDevice.h"
#include "Host/Scene/SceneFields.h"

namespace Host {

enum class Waveform { Sine, Square, Triangle, Noise };

// "sine", "square", "triangle", "noise".
const char* ToString(Waveform waveform) noexcept;
std::optional<Waveform> ParseWaveform(std::string_view text);

// A short synthesised sound: a waveform whose pitch glides from `frequency` to `endFrequency`
// (evenly in pitch, not in hertz), shaped by a raised-cosine envelope that rises from silence over
// `attackMs` and falls back to silence over the last `releaseMs`, so it starts and ends without
// a click. Noise is white noise held for half a period of the frequency (higher is hissier), from
// a fixed seed: a tone sounds the same every time.
struct Tone {
    Waveform waveform = Waveform::Sine;
    float frequency = 440;              // hertz, above 0
    std::optional<float> endFrequency;  // hertz at the end; none: no glide
    float durationMs = 100;             // whole length, >= 0
    float attackMs = 5;                 // rise from silence, >= 0
    float releaseMs = 40;               // fall to silence at the end, >= 0
    float volume = 0.5f;                // peak, 0 to 1

    bool operator==(const Tone&) const = default;
};

// Longest tone a scene may ask for.
constexpr float kMaximumToneMs = 10'000;

// The tone's mono samples at `rate` frames per second: round(duration * rate / 1000) frames.
// When attack and release together are longer than the tone they are shortened in proportion.
// ArgumentOutOfRangeError for a rate <= 0 or a value out of its range.
PcmSamples SynthesizeTone(const Tone& tone, int rate);

class AudioClip {
public:
    AudioClip(std::string name, PcmSamples samples);

    // A clip of the WAV file in `bytes`; InvalidDataError naming `name` when it is not one.
    static std::shared_ptr<AudioClip> FromWav(std::string_view bytes, std::string name);
    // A clip of `tone` made at `rate` (by default the installed device's).
    static std::shared_ptr<AudioClip> FromTone(const Tone& tone, std::string name,
                                               int rate = CurrentSampleRate());

    const std::string& Name() const noexcept { return name_; }
    const PcmSamples& Samples() const noexcept { return samples_; }
    // Length in seconds.
    double Length() const { return samples_.Seconds(); }

    // The samples loaded into `device`: loaded at the first call, kept for later ones.
    const AudioDevice::Sound& SoundFor(AudioDevice& device) const;

private:
    std::string name_;
    PcmSamples samples_;
    mutable std::uint64_t loadedOn_ = 0;  // id of the device that holds sound_
    mutable std::shared_ptr<AudioDevice::Sound> sound_;
};

template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
    static void Read(std::shared_ptr<AudioClip>& out, const FieldValue& value, FieldReader& reader);
    static void Remap(std::shared_ptr<AudioClip>&, const RemapTable&) {}
};

}  // namespace Host
