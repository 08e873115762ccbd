/*
 * Keeps the pointer to the installed audio device, numbers devices as they are made and decodes
 * WAV files. DecodeWav walks the file chunk by chunk, has ReadFormat check the format and converts
 * the first "data" chunk to 16-bit samples; LoadWav passes that result to the device's own Load.
 * Malformed input ends in Fail, which throws with the caller's name for the data in front. The
 * installed pointer is shared by everything that plays sound and is neither owned nor locked.
 */
#include "Host/Audio/AudioDevice.h"

#include <fmt/format.h>

#include <atomic>
#include <optional>

#include "Host/Core/Errors.h"

namespace Host {

namespace {

AudioDevice* gDevice = nullptr;

// Numbering starts at 1, which leaves 0 free to mean "no device" in sources and clips. The counter
// is atomic, so devices made on different threads still get different ids.
std::uint64_t NextDeviceId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Little-endian reads from a byte view whose bounds the caller checked.
std::uint16_t U16(std::string_view b, std::size_t at) {
    // The casts to unsigned char matter where char is signed: a byte of 0xAC would otherwise
    // extend to a negative int and spoil the high bits. Bytes 0x44 0xAC give 0xAC44, which is
    // 44100.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}
std::uint32_t U32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(U16(b, at)) | static_cast<std::uint32_t>(U16(b, at + 2))
                                                        << 16;
}

// The fields stand in the order in which ReadFormat's braced initialiser fills them, so they must
// be reordered together.
struct Format {
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
};

// Being noreturn, it lets the checks below fall through to code that relies on them, and lets
// DecodeWav end without a return.
[[noreturn]] void Fail(const std::string& name, std::string_view problem) {
    throw InvalidDataError(fmt::format("{0}: {1}", name, problem));
}

Format ReadFormat(std::string_view chunk, const std::string& name) {
    if (chunk.size() < 16) Fail(name, "the \"fmt \" chunk is shorter than 16 bytes");
    // The offsets skip bytes 8 to 11, the average byte rate, which is not needed for decoding.
    Format f{U16(chunk, 0), U16(chunk, 2), U32(chunk, 4), U16(chunk, 12), U16(chunk, 14)};
    if (f.tag == kFormatExtensible) {
        // The sub-format GUID starts with the plain format tag.
        if (chunk.size() < 26) Fail(name, "the extensible \"fmt \" chunk is too short");
        // The sub-format replaces the tag, so the PCM test below covers both kinds of header.
        f.tag = U16(chunk, 24);
    }
    if (f.tag != kFormatPcm) Fail(name, fmt::format("format {0} is not PCM", f.tag));
    if (f.bits != 8 && f.bits != 16)
        Fail(name, fmt::format("{0}-bit samples (8 or 16 bits are read)", f.bits));
    if (f.channels != 1 && f.channels != 2)
        Fail(name, fmt::format("{0} channels (mono or stereo are read)", f.channels));
    // The upper limit also makes the later conversion of the rate to int lossless.
    if (f.rate == 0 || f.rate > 384000) Fail(name, fmt::format("a rate of {0} Hz", f.rate));
    // Stereo at 16 bits must give 4. With channels and bits already checked, a block size that
    // passes is 1, 2 or 4, so DecodeWav can divide by it.
    if (f.blockAlign != f.channels * f.bits / 8)
        Fail(name, fmt::format("a block size of {0} bytes for {1} channels of {2} bits",
                               f.blockAlign, f.channels, f.bits));
    return f;
}

}  // namespace

AudioDevice::AudioDevice() : id_(NextDeviceId()) {}

std::shared_ptr<AudioDevice::Sound> AudioDevice::LoadWav(std::string_view bytes,
                                                         const std::string& name) {
    return Load(DecodeWav(bytes, name), name);
}

AudioDevice* CurrentAudioDevice() {
    return gDevice;
}

// Returning the previous device lets a caller install its own for a while and put the old one
// back.
AudioDevice* InstallAudioDevice(AudioDevice* device) {
    AudioDevice* previous = gDevice;
    gDevice = device;
    return previous;
}

int CurrentSampleRate() {
    return gDevice ? gDevice->SampleRate() : kDefaultSampleRate;
}

PcmSamples DecodeWav(std::string_view bytes, const std::string& name) {
    // The length test comes first, so the header bytes exist before they are compared. The size
    // stored in the RIFF header is not used; bounds come from the view itself.
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        Fail(name, "not a WAV file (no RIFF/WAVE header)");
    std::optional<Format> format;
    std::size_t at = 12;
    // A chunk header takes 8 bytes, so a shorter remainder at the end is ignored. The condition
    // also keeps the subtraction for present from wrapping.
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        // The stored size leaves out the pad byte: a 5-byte chunk whose body starts at 20 puts the
        // next header at 26.
        const std::uint32_t size = U32(bytes, at + 4);
        const std::size_t body = at + 8;
        const std::size_t present = bytes.size() - body;
        if (id == "fmt ") {
            if (size > present) Fail(name, "truncated inside the \"fmt \" chunk");
            format = ReadFormat(bytes.substr(body, size), name);
        } else if (id == "data") {
            // The sample width and frame size come from the format, so the data cannot be
            // interpreted before it.
            if (!format) Fail(name, "the \"data\" chunk comes before the \"fmt \" chunk");
            if (size > present)
                Fail(name, fmt::format("truncated: the \"data\" chunk declares {0} bytes, {1} are "
                                       "present",
                                       size, present));
            // A size of 0 passes and gives a clip without samples.
            if (size % format->blockAlign != 0)
                Fail(name, fmt::format("truncated: {0} bytes of samples is not a whole number of "
                                       "{1}-byte frames",
                                       size, format->blockAlign));
            PcmSamples pcm;
            pcm.rate = static_cast<int>(format->rate);
            pcm.channels = format->channels;
            const std::string_view data = bytes.substr(body, size);
            if (format->bits == 8) {
                pcm.samples.resize(data.size());
                for (std::size_t i = 0; i < data.size(); ++i) {
                    // Unsigned with 128 as silence.
                    const int u = static_cast<unsigned char>(data[i]);
                    // Byte 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
                    pcm.samples[i] = static_cast<std::int16_t>((u - 128) * 256);
                }
            } else {
                pcm.samples.resize(data.size() / 2);
                for (std::size_t i = 0; i < pcm.samples.size(); ++i)
                    pcm.samples[i] = static_cast<std::int16_t>(U16(data, 2 * i));
            }
            // Decoding ends at the first "data" chunk; whatever follows it is not looked at.
            return pcm;
        }
        // Chunks are padded to an even length.
        at = body + size + (size & 1u);
    }
    if (!format) Fail(name, "truncated: no \"fmt \" chunk");
    Fail(name, "truncated: no \"data\" chunk");
}

}  // namespace Host
