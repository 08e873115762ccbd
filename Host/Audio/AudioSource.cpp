/*
 * Plays a clip on the installed device and remembers that play as a voice id together with the id
 * of its device. Stop and IsPlaying look the device up again by id, so a play from a device since
 * removed or replaced counts as ended and no pointer to it is kept. Deactivation and destruction
 * both end in Stop.
 */
#include "Host/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "Host/Scene/ComponentRegistry.h"

namespace Host {

namespace {

// The installed device when it is the one with `id`.
AudioDevice* DeviceWithId(std::uint64_t id) {
    AudioDevice* device = CurrentAudioDevice();
    return device && id != 0 && device->Id() == id ? device : nullptr;
}

}  // namespace

void AudioSource::Play() {
    // Stopping comes before the checks, so Play on a source without a clip still silences its
    // previous play.
    Stop();
    AudioDevice* device = CurrentAudioDevice();
    if (!clip || !device || !IsActiveAndEnabled()) return;
    const AudioDevice::Sound& sound = clip->SoundFor(*device);
    // NaN is handled apart because clamp would return it unchanged; 1.5 becomes 1.
    const float v = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    voice_ = device->Play(sound, PlayRequest{v, Name(), clip->Name()});
    deviceId_ = device->Id();
}

void AudioSource::Stop() {
    if (AudioDevice* device = DeviceWithId(deviceId_)) device->Stop(voice_);
    // Cleared even when the device is gone, so repeated stops do nothing.
    voice_ = 0;
    deviceId_ = 0;
}

bool AudioSource::IsPlaying() const {
    const AudioDevice* device = DeviceWithId(deviceId_);
    return device && device->IsPlaying(voice_);
}

void AudioSource::OnSceneStart() {
    if (playOnStart) Play();
}

void AudioSource::OnDeactivate() {
    Stop();
}

void AudioSource::OnDestroyed() {
    Stop();
}

void RegisterAudioTypes() {
    ComponentRegistry::Instance()
        .Register<AudioSource>("Host.AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("playOnStart", &AudioSource::playOnStart)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

}  // namespace Host
