#include "Host/Backends/Sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "Host/Core/Errors.h"

namespace Host::Backends {

// Frames per block that the output asks the mixer for: about 23 ms at 44.1 kHz, short enough for
// a move sound to feel tied to the move.
constexpr int kBlockFrames = 1024;

struct SdlAudio::Shared {
    VoiceMixer mixer{kVoices, kChannels};
    SDL_AudioDeviceID output = 0;  // set while the output runs

    // Holds the output's lock (SDL holds it around every block it asks for) while it lives.
    class Lock {
    public:
        explicit Lock(const Shared& shared) : output_(shared.output) {
            if (output_ != 0) SDL_LockAudioDevice(output_);
        }
        ~Lock() {
            if (output_ != 0) SDL_UnlockAudioDevice(output_);
        }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        SDL_AudioDeviceID output_;
    };
};

namespace {

class MixedSound final : public AudioDevice::Sound {
public:
    MixedSound(std::uint64_t device, std::shared_ptr<SdlAudio::Shared> shared,
               std::shared_ptr<const VoiceMixer::Samples> samples)
        : device(device), samples(std::move(samples)), shared_(std::move(shared)) {}
    ~MixedSound() override {
        SdlAudio::Shared::Lock lock(*shared_);
        shared_->mixer.StopAll(samples.get());
    }
    MixedSound(const MixedSound&) = delete;
    MixedSound& operator=(const MixedSound&) = delete;

    const std::uint64_t device;
    const std::shared_ptr<const VoiceMixer::Samples> samples;

private:
    std::shared_ptr<SdlAudio::Shared> shared_;
};

// SDL's audio thread asks for the next block here, holding the output's lock.
void MixBlock(void* shared, Uint8* stream, int length) {
    const std::span<std::int16_t> out(reinterpret_cast<std::int16_t*>(stream),
                                      static_cast<std::size_t>(length) / sizeof(std::int16_t));
    try {
        static_cast<SdlAudio::Shared*>(shared)->mixer.Mix(out);
    } catch (...) {
        // Nothing may leave SDL's callback: this block is silent.
        std::memset(stream, 0, static_cast<std::size_t>(length));
    }
}

}  // namespace

SdlAudio::SdlAudio() : shared_(std::make_shared<Shared>()) {}

SdlAudio::~SdlAudio() {
    if (shared_->output != 0) {
        // Closing waits for the audio thread to finish its block.
        SDL_CloseAudioDevice(shared_->output);
        shared_->output = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    shared_->mixer.StopAll();
}

bool SdlAudio::IsOpen() const noexcept {
    return shared_->output != 0;
}

bool SdlAudio::Open(std::string& reason) {
    if (IsOpen()) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        shared_->mixer.StopAll();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = kChannels;
    want.samples = kBlockFrames;
    want.callback = MixBlock;
    want.userdata = shared_.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts our format to the output's, so sounds are converted once.
    const SDL_AudioDeviceID output = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (output == 0) {
        reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        shared_->mixer.StopAll();
        return false;
    }
    shared_->output = output;
    SDL_PauseAudioDevice(output, 0);
    return true;
}

std::shared_ptr<AudioDevice::Sound> SdlAudio::Load(const PcmSamples& pcm, const std::string& name) {
    if (pcm.rate <= 0 || (pcm.channels != 1 && pcm.channels != 2))
        throw InvalidDataError(name + ": samples need a rate and one or two channels");
    // No samples: nothing to convert (the converter refuses an empty buffer), a silent sound.
    if (pcm.samples.empty())
        return std::make_shared<MixedSound>(Id(), shared_,
                                            std::make_shared<const VoiceMixer::Samples>());
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(pcm.channels), pcm.rate,
                          AUDIO_S16SYS, kChannels, kSampleRate) < 0)
        throw InvalidDataError(
            name + ": the samples cannot be converted for the audio output: " + SDL_GetError());
    const std::size_t length = pcm.samples.size() * sizeof(std::int16_t);
    const std::size_t room = length * static_cast<std::size_t>(std::max(cvt.len_mult, 1));
    auto samples = std::make_shared<VoiceMixer::Samples>((room + 1) / sizeof(std::int16_t));
    if (length > 0) std::memcpy(samples->data(), pcm.samples.data(), length);
    cvt.buf = reinterpret_cast<Uint8*>(samples->data());
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0)
        throw InvalidDataError(name + ": converting the samples failed: " + SDL_GetError());
    const std::size_t converted = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
    // Whole frames only: a resampler may end on a part of one.
    const std::size_t frameBytes = kChannels * sizeof(std::int16_t);
    samples->resize(converted / frameBytes * kChannels);
    return std::make_shared<MixedSound>(Id(), shared_, std::move(samples));
}

AudioDevice::Voice SdlAudio::Play(const Sound& sound, const PlayRequest& request) {
    const auto* mixed = dynamic_cast<const MixedSound*>(&sound);
    if (!mixed || mixed->device != Id())
        throw InvalidOperationError("A sound plays only on the device that loaded it.");
    Shared::Lock lock(*shared_);
    return shared_->mixer.Play(mixed->samples, request.volume);
}

void SdlAudio::Stop(Voice voice) {
    Shared::Lock lock(*shared_);
    shared_->mixer.Stop(voice);
}

bool SdlAudio::IsPlaying(Voice voice) const {
    Shared::Lock lock(*shared_);
    return shared_->mixer.IsPlaying(voice);
}

std::size_t SdlAudio::FramesPlayed(Voice voice) const {
    Shared::Lock lock(*shared_);
    return shared_->mixer.FramesPlayed(voice);
}

}  // namespace Host::Backends
