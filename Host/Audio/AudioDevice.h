#pragma once
// Host::AudioDevice: what plays sound, installed by the backend while it lives.
//
// The window backend installs its device (our own mixer on SDL's audio output, opened after the
// first frame is shown; on a machine without an audio output it takes the device away again and
// says so once in the host log); the headless backend installs a device that opens nothing and
// records every play. With no device installed every play is silent: AudioSource::Play does
// nothing and IsPlaying stays false, so a game runs the same with and without sound.
//
// The device is a service (like Host/Graphics/ImageCodec.h) rather than a member of the backend
// contract, so that Audio sits below Backends: sound sources reach it without knowing which
// backend runs. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Host {

// Interleaved signed 16-bit samples.
struct PcmSamples {
    int rate = 0;      // frames per second
    int channels = 1;  // 1 (mono) or 2 (stereo: left, right)
    std::vector<std::int16_t> samples;

    std::size_t Frames() const { return channels > 0 ? samples.size() / channels : 0; }
    // Length in seconds.
    double Seconds() const { return rate > 0 ? static_cast<double>(Frames()) / rate : 0.0; }
};

// Frames per second that tones are made at when no device is installed (and that both of our
// devices ask for).
constexpr int kDefaultSampleRate = 44100;

// One play, as a sound source asks for it.
struct PlayRequest {
    float volume = 1;         // 0 (silent) to 1 (the samples as they are)
    std::string_view source;  // name of the playing object
    std::string_view clip;    // name of the clip
};

class AudioDevice {
public:
    // Samples loaded into the device, ready to play. Dropping the last holder stops its plays and
    // frees it; a sound may outlive its device (it is then inert).
    class Sound {
    public:
        virtual ~Sound() = default;
    };
    // One play of a sound; 0 is no play. Ids are never reused by a device.
    using Voice = std::uint64_t;

    AudioDevice();
    virtual ~AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Distinct for every device made in this process (an address may be reused, this is not).
    std::uint64_t Id() const noexcept { return id_; }

    // Frames per second the device plays at: the rate tones are best made at.
    virtual int SampleRate() const = 0;
    // Loads `pcm` (any rate, mono or stereo; converted as the device needs). `name` is for
    // messages. InvalidDataError for samples the device cannot take (no rate, 3 channels).
    virtual std::shared_ptr<Sound> Load(const PcmSamples& pcm, const std::string& name) = 0;
    // Loads the WAV file in `bytes` (decoded by DecodeWav); InvalidDataError naming `name`.
    std::shared_ptr<Sound> LoadWav(std::string_view bytes, const std::string& name);

    // Starts `sound` (made by this device) from its beginning and returns the play's id. Plays
    // overlap: a second play of the same sound does not stop the first.
    virtual Voice Play(const Sound& sound, const PlayRequest& request) = 0;
    // Stops the play; nothing for a play that ended or is not this device's.
    virtual void Stop(Voice voice) = 0;
    // True while the play is sounding.
    virtual bool IsPlaying(Voice voice) const = 0;

private:
    std::uint64_t id_;
};

// The installed device, or null when sound is off.
AudioDevice* CurrentAudioDevice();
// Installs `device` (not owned; it must outlive its installation) and returns the one it replaces;
// nullptr uninstalls.
AudioDevice* InstallAudioDevice(AudioDevice* device);
// The installed device's rate, kDefaultSampleRate without one.
int CurrentSampleRate();

// The samples of a WAV file: PCM, 8 or 16 bits, mono or stereo. Chunks other than "fmt " and
// "data" are skipped. InvalidDataError naming `name` for anything else, a truncated file included.
PcmSamples DecodeWav(std::string_view bytes, const std::string& name);

}  // namespace Host
