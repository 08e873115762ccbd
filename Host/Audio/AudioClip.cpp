/*
 * Synthesises tones, wraps samples in clips and reads clips from scene fields. The field codec at
 * the end picks a route by the kind of JSON value: a file name goes through ReadWavFile to FromWav
 * and DecodeWav, a tone description through ReadTone to FromTone and SynthesizeTone. Both routes
 * end in the AudioClip constructor, which checks the layout of the samples. Bad scene data is
 * reported through the FieldReader, so that the message carries the place it came from. A clip
 * touches an audio device only in SoundFor, which loads the samples on demand and keeps the
 * result.
 */
#include "Host/Audio/AudioClip.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Host/Core/Errors.h"
#include "Host/Files/FileSystem.h"
#include "Host/Files/SafePath.h"
#include "Host/Scene/FieldValue.h"
#include "Host/Scene/SceneHost.h"

namespace Host {

namespace {

// Shortest rise and fall: below this a tone would start or stop with an audible click.
constexpr float kMinimumRampMs = 2;
// Highest pitch a tone may have, in hertz (the top of hearing).
constexpr float kMaximumFrequency = 20'000;
// The seed of noise: the same noise every time a tone is made.
constexpr std::uint32_t kNoiseSeed = 0x9E3779B9u;

// One table serves both ToString and ParseWaveform, so the two directions agree. A new waveform
// needs a row here and a case in Shape.
struct NamedWaveform {
    Waveform waveform;
    const char* name;
};
constexpr NamedWaveform kWaveforms[] = {{Waveform::Sine, "sine"},
                                        {Waveform::Square, "square"},
                                        {Waveform::Triangle, "triangle"},
                                        {Waveform::Noise, "noise"}};

// One period of the waveform at `phase` in [0, 1): 0 at phase 0, rising, peak 1.
float Shape(Waveform waveform, double phase) {
    switch (waveform) {
        case Waveform::Sine:
            return static_cast<float>(std::sin(2 * std::numbers::pi * phase));
        case Waveform::Square:
            return phase < 0.5 ? 1.0f : -1.0f;
        case Waveform::Triangle:
            // Three straight pieces that meet: phase 0.125 gives 0.5, 0.25 gives 1, 0.5 gives 0,
            // 0.75 gives -1 and 0.875 gives -0.5.
            if (phase < 0.25) return static_cast<float>(4 * phase);
            if (phase < 0.75) return static_cast<float>(2 - 4 * phase);
            return static_cast<float>(4 * phase - 4);
        // Noise has no shape that depends on phase; SynthesizeTone uses its held random value
        // instead of calling here.
        case Waveform::Noise:
            break;
    }
    return 0;
}

// A 32-bit xorshift step, scaled from the integer range to -1 to 1. The state must not be 0,
// because shifts and XORs of 0 stay 0 and the noise would be a constant -1.
float NextNoise(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483647.5f - 1.0f;
}

// 0 at i = 0 rising to 1 at i = ramp, without a corner at either end.
double Ramp(std::size_t i, std::size_t ramp) {
    // This return also covers a ramp of 0, before the division below. For a ramp of 4 the values
    // are 0, 0.146, 0.5, 0.854 and then 1.
    if (i >= ramp) return 1;
    return 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / ramp);
}

// The condition is written as a negated "inside" test so that NaN, which fails both comparisons,
// is rejected too.
void CheckRange(float value, float min, float max, const char* name) {
    if (!(value >= min && value <= max)) throw ArgumentOutOfRangeError(name);
}

}  // namespace

// A value that is not in the table is named "sine" rather than giving null, so the result can be
// used as a string at once.
const char* ToString(Waveform waveform) noexcept {
    for (const auto& w : kWaveforms) {
        if (w.waveform == waveform) return w.name;
    }
    return "sine";
}

// The match is exact, including case: "Sine" gives nullopt.
std::optional<Waveform> ParseWaveform(std::string_view text) {
    for (const auto& w : kWaveforms) {
        if (text == w.name) return w.waveform;
    }
    return std::nullopt;
}

PcmSamples SynthesizeTone(const Tone& tone, int rate) {
    if (rate <= 0) throw ArgumentOutOfRangeError("rate");
    // nextafter gives the smallest float above 0, which turns the inclusive range check into
    // "greater than 0". The glide below divides by this frequency.
    CheckRange(tone.frequency, std::nextafter(0.0f, 1.0f), kMaximumFrequency, "frequency");
    if (tone.endFrequency)
        CheckRange(*tone.endFrequency, std::nextafter(0.0f, 1.0f), kMaximumFrequency,
                   "endFrequency");
    CheckRange(tone.durationMs, 0, kMaximumToneMs, "durationMs");
    CheckRange(tone.attackMs, 0, kMaximumToneMs, "attackMs");
    CheckRange(tone.releaseMs, 0, kMaximumToneMs, "releaseMs");
    CheckRange(tone.volume, 0, 1, "volume");

    // Computed in double and rounded to the nearest frame: 90 ms at 44100 is 3969 frames, and 5 ms
    // is 220.5, which becomes 221.
    const auto frames = [rate](float ms) {
        return static_cast<std::size_t>(std::llround(static_cast<double>(ms) * rate / 1000.0));
    };
    const std::size_t n = frames(tone.durationMs);
    // A requested attack of 0 still gets the 2 ms minimum, 88 frames at 44100.
    std::size_t attack = std::max(frames(tone.attackMs), frames(kMinimumRampMs));
    std::size_t release = std::max(frames(tone.releaseMs), frames(kMinimumRampMs));
    // With 100 frames, an attack of 100 and a release of 300 become 25 and 75. Taking the release
    // as the remainder makes the two add up to n despite integer division. The divisor cannot be 0
    // here, as the sum is greater than n.
    if (attack + release > n) {
        attack = attack * n / (attack + release);
        release = n - attack;
    }

    PcmSamples pcm;
    pcm.rate = rate;
    pcm.channels = 1;
    pcm.samples.resize(n);
    const double f0 = tone.frequency;
    // The glide is kept as a ratio: 660 to 440 Hz gives 2/3, and no end frequency gives exactly 1,
    // which skips the pow call in the loop.
    const double ratio = tone.endFrequency ? *tone.endFrequency / f0 : 1.0;
    std::uint32_t noise = kNoiseSeed;
    float held = NextNoise(noise);
    double phase = 0;
    // A tone of 0 frames skips the loop and gives an empty clip. Inside it i is below n, so the
    // unsigned n - 1 - i cannot wrap.
    for (std::size_t i = 0; i < n; ++i) {
        // The last sample is silent: the release reaches 0 exactly at i = n - 1.
        const double envelope = Ramp(i, attack) * Ramp(n - 1 - i, release);
        const float wave = tone.waveform == Waveform::Noise ? held : Shape(tone.waveform, phase);
        // Full scale is 32767 in both directions, so positive and negative peaks match and -32768
        // is not produced.
        const double value = tone.volume * envelope * wave * 32767.0;
        pcm.samples[i] = static_cast<std::int16_t>(std::clamp(std::lround(value), -32767L, 32767L));

        // The exponent runs from 0 to just below 1, so equal times give equal pitch steps: halfway
        // from 660 to 440 Hz is about 539 Hz, not 550.
        const double f = ratio == 1.0 ? f0 : f0 * std::pow(ratio, static_cast<double>(i) / n);
        // Phase is accumulated frame by frame instead of being computed from time and the current
        // frequency, so the wave stays continuous while the pitch changes.
        const double next = phase + f / rate;
        // Noise takes a new value at every half period.
        if (std::floor(next * 2) != std::floor(phase * 2)) held = NextNoise(noise);
        // Shape needs a phase in [0, 1). Subtracting the floor rather than 1 also handles steps of
        // more than a period, such as 20000 Hz at a rate of 8000, which advances 2.5.
        phase = next - std::floor(next);
    }
    return pcm;
}

// ---- clips --------------------------------------------------------------------------------

AudioClip::AudioClip(std::string name, PcmSamples samples)
    : name_(std::move(name)), samples_(std::move(samples)) {
    if (samples_.rate <= 0) throw ArgumentOutOfRangeError("samples.rate");
    // Checked before the remainder below, which divides by the channel count. The message there
    // uses name_, since the parameter has already been moved from.
    if (samples_.channels != 1 && samples_.channels != 2)
        throw ArgumentOutOfRangeError("samples.channels");
    if (samples_.samples.size() % samples_.channels != 0)
        throw ArgumentError("The samples of " + name_ + " are not a whole number of frames.");
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string_view bytes, std::string name) {
    // Decoding is a statement of its own because it reads name for its error messages, and the
    // next line moves name away.
    PcmSamples pcm = DecodeWav(bytes, name);
    return std::make_shared<AudioClip>(std::move(name), std::move(pcm));
}

std::shared_ptr<AudioClip> AudioClip::FromTone(const Tone& tone, std::string name, int rate) {
    return std::make_shared<AudioClip>(std::move(name), SynthesizeTone(tone, rate));
}

// The cache is keyed by device id, not address, so a new device at a reused address still gets its
// own load. If Load throws, both fields keep their old values and the next call tries again. The
// reference holds until the clip goes or is loaded on another device.
const AudioDevice::Sound& AudioClip::SoundFor(AudioDevice& device) const {
    if (!sound_ || loadedOn_ != device.Id()) {
        sound_ = device.Load(samples_, name_);
        loadedOn_ = device.Id();
    }
    return *sound_;
}

// ---- scene files --------------------------------------------------------------------------

namespace {

using nlohmann::json;

// A reader for the key `key` of the field at `reader`: its messages name "field.key".
FieldReader KeyReader(FieldReader& reader, const char* key) {
    FieldReader::Location at = reader.At();
    at.field += '.';
    at.field += key;
    // The lambda refers to the parent reader, so the returned reader must not outlive it. The
    // location is a copy, which leaves the parent's field name unchanged.
    return FieldReader(
        std::move(at), [&reader](std::string_view id) { return reader.FindObject(id); }, nullptr);
}

// The key must be present: operator[] on a const json object does not insert a missing one and has
// no defined result for it. Callers test contains first, or fail as they do for "frequency".
float ReadNumber(const json& object, const char* key, float min, float max, FieldReader& reader) {
    FieldReader at = KeyReader(reader, key);
    const float value = static_cast<float>(
        detail::ReadFloating(FieldValue{object[key]}, at, std::numeric_limits<float>::max()));
    if (value < min || value > max)
        at.Fail(fmt::format("{0} is not within {1} to {2}", value, min, max));
    return value;
}

// A path inside the asset folder (Host/Files/SafePath.h).
void CheckAssetPath(const std::string& path, FieldReader& reader) {
    if (path.empty()) reader.Fail("an empty file name");
    if (!IsRelativeInside(path))
        reader.Fail(fmt::format("'{0}' is not a path inside the asset folder", path));
}

// The path doubles as the clip's name. Decoding errors start with that name, so they are passed on
// as they are, while read errors get the path added.
std::shared_ptr<AudioClip> ReadWavFile(const std::string& path, FieldReader& reader) {
    CheckAssetPath(path, reader);
    SceneHost* host = SceneHost::Current();
    if (!host) reader.Fail("sound files are read through a running scene host");
    std::string bytes;
    try {
        bytes = CurrentFileSystem().ReadAsset(host->AssetsDir() + "/" + path);
    } catch (const IOError& e) {
        reader.Fail(fmt::format("the sound file '{0}' cannot be read: {1}", path, e.what()));
    }
    try {
        return AudioClip::FromWav(bytes, path);
    } catch (const InvalidDataError& e) {
        reader.Fail(e.what());
    }
}

std::shared_ptr<AudioClip> ReadTone(const json& v, FieldReader& reader) {
    detail::CheckKeys(v,
                      {"waveform", "frequency", "endFrequency", "duration", "attack", "release",
                       "volume", "name"},
                      reader);
    Tone tone;
    if (v.contains("waveform")) {
        FieldReader at = KeyReader(reader, "waveform");
        if (!v["waveform"].is_string())
            at.Fail("expected a string, got " + detail::KindOf(v["waveform"]));
        const auto text = v["waveform"].get<std::string>();
        const auto waveform = ParseWaveform(text);
        if (!waveform)
            at.Fail(fmt::format("unknown waveform '{0}' (sine, square, triangle or noise)", text));
        tone.waveform = *waveform;
    }
    // The one key without a fallback here; for the others, an absent key leaves the default of
    // Tone in place.
    if (!v.contains("frequency")) reader.Fail("a tone needs a \"frequency\" in hertz");
    const float minimumHz = std::nextafter(0.0f, 1.0f);
    tone.frequency = ReadNumber(v, "frequency", minimumHz, kMaximumFrequency, reader);
    if (v.contains("endFrequency"))
        tone.endFrequency = ReadNumber(v, "endFrequency", minimumHz, kMaximumFrequency, reader);
    if (v.contains("duration"))
        tone.durationMs = ReadNumber(v, "duration", 0, kMaximumToneMs, reader);
    if (v.contains("attack")) tone.attackMs = ReadNumber(v, "attack", 0, kMaximumToneMs, reader);
    if (v.contains("release")) tone.releaseMs = ReadNumber(v, "release", 0, kMaximumToneMs, reader);
    if (v.contains("volume")) tone.volume = ReadNumber(v, "volume", 0, 1, reader);

    // The default name is built from the location, for example "Player.jumpSound" for the field
    // jumpSound of the object Player.
    std::string name = reader.At().object + "." + reader.At().field;
    if (v.contains("name")) {
        FieldReader at = KeyReader(reader, "name");
        if (!v["name"].is_string()) at.Fail("expected a string, got " + detail::KindOf(v["name"]));
        name = v["name"].get<std::string>();
    }
    return AudioClip::FromTone(tone, std::move(name));
}

}  // namespace

void FieldCodec<std::shared_ptr<AudioClip>>::Read(std::shared_ptr<AudioClip>& out,
                                                  const FieldValue& value, FieldReader& reader) {
    const json& v = value.json;
    if (v.is_null()) {
        out = nullptr;
    } else if (v.is_string()) {
        out = ReadWavFile(v.get<std::string>(), reader);
    } else if (v.is_object() && v.contains("file")) {
        // This branch comes before the tone branch, whose key list has no "file". A file object
        // takes no other key, so a "volume" beside "file" is not accepted.
        detail::CheckKeys(v, {"file"}, reader);
        if (!v["file"].is_string())
            KeyReader(reader, "file").Fail("expected a string, got " + detail::KindOf(v["file"]));
        out = ReadWavFile(v["file"].get<std::string>(), reader);
    } else if (v.is_object()) {
        out = ReadTone(v, reader);
    } else {
        reader.Fail("expected a sound (a WAV file name or a tone), got " + detail::KindOf(v));
    }
}

}  // namespace Host
