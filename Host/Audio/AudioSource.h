#pragma once
// Host::AudioSource ("Host.AudioSource"): a component that plays one clip on the installed audio
// device (Host/Audio/AudioDevice.h).
//
// A source plays one sound at a time. Play() while it is playing starts the clip again from its
// beginning: the earlier play stops first, as a game's short effects expect (a second move sound
// replaces the first rather than piling up). The source stops when it is deactivated or
// destroyed. Without a clip, while it is not active and enabled, or with no device installed,
// Play() does nothing and IsPlaying() is false. Fields (scene data): clip, volume (0 to 1, read
// at each play), playOnStart (plays in the component's OnSceneStart).

#include <memory>

#include "Host/Audio/AudioClip.h"
#include "Host/Scene/Component.h"

namespace Host {

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    bool playOnStart = false;

    // Starts the clip from its beginning (restarting it when it plays).
    void Play();
    // Stops the clip; nothing when it does not play.
    void Stop();
    // True while the clip this source started is sounding.
    bool IsPlaying() const;

    void OnSceneStart() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

private:
    std::uint64_t deviceId_ = 0;
    AudioDevice::Voice voice_ = 0;
};

// Registers the Host.AudioSource component type.
void RegisterAudioTypes();

}  // namespace Host
