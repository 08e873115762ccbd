#include "Host/Backends/Sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Host/Core/Errors.h"

namespace Host::Backends {

namespace {

// Frames per mixing step: about 23 ms at 44.1 kHz, short enough for a move sound to feel tied to
// the move.
constexpr int kChunkFrames = 1024;

class MixerSound final : public AudioDevice::Sound {
public:
    MixerSound(std::uint64_t device, std::shared_ptr<SdlAudio::Link> link, std::vector<Uint8> bytes)
        : device(device), link_(std::move(link)), bytes_(std::move(bytes)) {
        chunk.allocated = 0;  // the buffer is ours, not the mixer's
        chunk.abuf = bytes_.data();
        chunk.alen = static_cast<Uint32>(bytes_.size());
        chunk.volume = MIX_MAX_VOLUME;
    }
    ~MixerSound() override {
        if (!link_->open) return;
        // The buffer goes with this object: no channel may keep reading it.
        const int channels = Mix_AllocateChannels(-1);
        for (int c = 0; c < channels; ++c) {
            if (Mix_GetChunk(c) == &chunk) Mix_HaltChannel(c);
        }
    }
    MixerSound(const MixerSound&) = delete;
    MixerSound& operator=(const MixerSound&) = delete;

    const std::uint64_t device;
    Mix_Chunk chunk{};

private:
    std::shared_ptr<SdlAudio::Link> link_;
    std::vector<Uint8> bytes_;
};

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open(std::string& reason) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(kDefaultSampleRate, AUDIO_S16SYS, 2, kChunkFrames) != 0) {
        reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    Mix_AllocateChannels(kVoices);
    return std::unique_ptr<SdlAudio>(new SdlAudio(rate, format, channels));
}

SdlAudio::SdlAudio(int rate, std::uint16_t format, int channels)
    : rate_(rate), format_(format), channels_(channels), voiceOn_(kVoices, 0) {}

SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    link_->open = false;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<AudioDevice::Sound> SdlAudio::Load(const PcmSamples& pcm, const std::string& name) {
    if (pcm.rate <= 0 || (pcm.channels != 1 && pcm.channels != 2))
        throw InvalidDataError(name + ": samples need a rate and one or two channels");
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(pcm.channels), pcm.rate, format_,
                          static_cast<Uint8>(channels_), rate_) < 0)
        throw InvalidDataError(
            name + ": the samples cannot be converted for the audio output: " + SDL_GetError());
    const std::size_t length = pcm.samples.size() * sizeof(std::int16_t);
    std::vector<Uint8> bytes(length * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    if (length > 0) std::memcpy(bytes.data(), pcm.samples.data(), length);
    cvt.buf = bytes.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0)
        throw InvalidDataError(name + ": converting the samples failed: " + SDL_GetError());
    bytes.resize(cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length);
    return std::make_shared<MixerSound>(Id(), link_, std::move(bytes));
}

AudioDevice::Voice SdlAudio::Play(const Sound& sound, const PlayRequest& request) {
    const auto* mixed = dynamic_cast<const MixerSound*>(&sound);
    if (!mixed || mixed->device != Id())
        throw InvalidOperationError("A sound plays only on the device that loaded it.");
    int channel = -1;
    for (int c = 0; c < kVoices && channel < 0; ++c) {
        if (!Mix_Playing(c)) channel = c;
    }
    if (channel < 0) {
        // Voice ids grow with every play, so the smallest one is the oldest play. (The mixer's own
        // "oldest" counts whole milliseconds and cannot tell plays of one frame apart.)
        channel =
            static_cast<int>(std::min_element(voiceOn_.begin(), voiceOn_.end()) - voiceOn_.begin());
        Mix_HaltChannel(channel);
    }
    // The volume is set before the play starts, so no frame sounds at the previous one.
    Mix_Volume(channel, static_cast<int>(std::lround(request.volume * MIX_MAX_VOLUME)));
    // The mixer only reads the chunk.
    if (Mix_PlayChannel(channel, const_cast<Mix_Chunk*>(&mixed->chunk), 0) < 0) return 0;
    const Voice voice = nextVoice_++;
    voiceOn_[static_cast<std::size_t>(channel)] = voice;
    return voice;
}

int SdlAudio::ChannelOf(Voice voice) const {
    if (voice == 0) return -1;
    const auto it = std::find(voiceOn_.begin(), voiceOn_.end(), voice);
    return it == voiceOn_.end() ? -1 : static_cast<int>(it - voiceOn_.begin());
}

void SdlAudio::Stop(Voice voice) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) Mix_HaltChannel(channel);
}

bool SdlAudio::IsPlaying(Voice voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

}  // namespace Host::Backends
