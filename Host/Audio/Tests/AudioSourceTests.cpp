// Sound sources on the headless program: recorded plays, restarts and stops, clips from scene
// files (tones and WAV files in the asset folder) and scene data that must not load.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Host/Audio/AudioSource.h"
#include "Host/Testing/HeadlessScene.h"
#include "Host/Testing/LogCapture.h"
#include "Host/Testing/SceneFixture.h"
#include "Host/Testing/TempFolder.h"

namespace {

using Host::AudioSource;
using Host::Ref;
using Host::Backends::PlayRecord;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The first object with that name decides, even if a later one shares it. Without such an object
// the result is null, and the tests use it unchecked, so the names they pass must match the scene
// file.
Ref<AudioSource> SourceOn(Host::SceneHost& host, const std::string& object) {
    for (const auto& o : host.Objects()) {
        if (o->Name() == object) return o->GetComponent<AudioSource>();
    }
    return nullptr;
}

class AudioSourceTest : public ::testing::Test {
protected:
    // The component type has to be registered before the load, because the scene file refers to it
    // by name. Loading runs no frame: sources start, and playOnStart takes effect, only with a
    // test's first Step().
    AudioSourceTest() {
        Host::RegisterAudioTypes();
        scene.host.LoadSceneNow("Sounds");
    }
    Ref<AudioSource> Source(const std::string& object) { return SourceOn(scene.host, object); }
    const std::vector<PlayRecord>& Plays() const { return scene.backend.Plays(); }

    Host::Testing::HeadlessScene scene{HOST_AUDIO_TEST_SCENES_DIR};
};

TEST_F(AudioSourceTest, PlaysAreRecordedInOrderWithSourceClipFrameAndVolume) {
    EXPECT_TRUE(Plays().empty()) << "nothing plays before the first frame";
    scene.Step();  // frame 1: the sources start; Land plays on start, Quiet has no clip
    scene.Step(2);
    // Three frames have run by now (1 + 2), so both plays are recorded under frame 3. A play made
    // between steps carries the number of the last frame that ran, and the next Step() moves the
    // following two plays to frame 4.
    Source("Move")->Play();
    Source("Rotate")->Play();
    scene.Step();
    Source("Move")->Play();
    Source("Land")->Play();

    // Land comes first because its play was made in OnSceneStart during frame 1, before any call
    // of the test. The restart of Move is a record of its own, not a change to the earlier one.
    EXPECT_THAT(
        Plays(),
        ElementsAre(PlayRecord{"Land", "land", 1, 0.9f}, PlayRecord{"Move", "move", 3, 0.6f},
                    PlayRecord{"Rotate", "rotate", 3, 0.5f}, PlayRecord{"Move", "move", 4, 0.6f},
                    PlayRecord{"Land", "land", 4, 0.9f}));
    // Five plays of three clips: the second plays of Move and Land reuse what their first plays
    // loaded.
    EXPECT_EQ(scene.backend.Audio().Loads(), 3) << "each clip is loaded into the device once";
}

TEST_F(AudioSourceTest, PlayingAgainRestartsAndTheSoundEndsAfterItsLength) {
    scene.Step();
    auto move = Source("Move");  // 60 ms
    move->Play();
    EXPECT_TRUE(move->IsPlaying());
    scene.Step(2);  // 33 ms
    move->Play();
    EXPECT_TRUE(move->IsPlaying());
    scene.Step(3);  // 50 ms after the restart: still sounding, though 83 ms passed since the first
    EXPECT_TRUE(move->IsPlaying());
    // The fourth frame since the restart brings it to about 67 ms, past the clip's 60 ms.
    scene.Step();
    EXPECT_FALSE(move->IsPlaying());
    // Land's play on start plus the two of Move.
    EXPECT_EQ(Plays().size(), 3u);
}

TEST_F(AudioSourceTest, StopDeactivationAndMissingClipsLeaveNothingPlaying) {
    // Land plays on start, so one frame has to run before it can be heard.
    scene.Step();
    auto land = Source("Land");
    EXPECT_TRUE(land->IsPlaying()) << "played on start";
    land->Stop();
    EXPECT_FALSE(land->IsPlaying());

    auto rotate = Source("Rotate");
    rotate->Play();
    rotate->Object().SetActive(false);
    EXPECT_FALSE(rotate->IsPlaying()) << "a deactivated source stops";
    // Taken after Rotate's accepted play, so the count at the end covers only what follows: a play
    // while inactive and a play without a clip, which must add nothing, and one real play.
    const auto before = Plays().size();
    rotate->Play();
    EXPECT_FALSE(rotate->IsPlaying()) << "an inactive source does not play";

    auto quiet = Source("Quiet");
    quiet->Play();
    EXPECT_FALSE(quiet->IsPlaying());
    // The pointer is shared, so both sources now refer to one clip. The record below therefore
    // pairs the source name "Quiet" with the clip name "move".
    quiet->clip = Source("Move")->clip;
    quiet->Play();
    EXPECT_TRUE(quiet->IsPlaying());
    EXPECT_EQ(Plays().size(), before + 1);
    EXPECT_EQ(Plays().back(), (PlayRecord{"Quiet", "move", 1, 1.0f}));
}

// No frame runs in this test, so Land has not played on start and the records 0 to 2 are exactly
// the three plays of the loop. The volume is read at each play, which lets one source serve all
// three values. NaN must come out as silence.
TEST_F(AudioSourceTest, VolumeIsHeldBetweenSilenceAndFull) {
    auto move = Source("Move");
    for (float volume : {-1.0f, 3.0f, NAN}) {
        move->volume = volume;
        move->Play();
    }
    ASSERT_EQ(Plays().size(), 3u);
    EXPECT_EQ(Plays()[0].volume, 0.0f);
    EXPECT_EQ(Plays()[1].volume, 1.0f);
    EXPECT_EQ(Plays()[2].volume, 0.0f);
}

TEST_F(AudioSourceTest, SceneTonesAreMadeAtTheDeviceRateWithTheirValues) {
    const auto& clip = Source("Rotate")->clip;
    ASSERT_TRUE(clip);
    // The values are, in order, waveform, frequency, end frequency, duration, attack, release (all
    // three in ms) and volume. They repeat what the scene file says for Rotate, and the samples
    // are compared exactly, so a change to either side has to be made in both.
    Host::Tone rotate{Host::Waveform::Sine, 660, 990.0f, 90, 6, 50, 0.5f};
    EXPECT_EQ(clip->Samples().samples,
              Host::SynthesizeTone(rotate, scene.backend.Audio().SampleRate()).samples);
    EXPECT_EQ(clip->Samples().rate, Host::kDefaultSampleRate);

    // Every key but the frequency has a default; the name is the object's and the field's.
    const auto& unnamed = Source("Unnamed")->clip;
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(unnamed->Name(), "Unnamed.clip");
    Host::Tone defaults;
    // Only the frequency is set, as in the scene, so this comparison also holds the loader's
    // defaults equal to those of the Tone type.
    defaults.frequency = 300;
    EXPECT_EQ(unnamed->Samples().samples, Host::SynthesizeTone(defaults, 44100).samples);
}

TEST(AudioRateTest, TonesFollowTheInstalledDeviceRate) {
    Host::RegisterAudioTypes();
    Host::Backends::HeadlessAudio device(22050);
    // The device is a local of this test, so the one installed before must be put back at the end.
    // Otherwise later tests would find a pointer to a destroyed device.
    Host::AudioDevice* previous = Host::InstallAudioDevice(&device);
    {
        // SceneFixture is used because HeadlessScene brings an audio device of its own, which
        // would hide the rate under test. The inner scope ends the fixture, with its sources and
        // clips, while the device still exists.
        Host::Testing::SceneFixture fixture(HOST_AUDIO_TEST_SCENES_DIR);
        fixture.host.LoadSceneNow("Sounds");
        const auto& clip = SourceOn(fixture.host, "Move")->clip;
        EXPECT_EQ(clip->Samples().rate, 22050);
        // 22050 * 0.060 = 1323 samples; at 44100 Hz the same tone would have 2646.
        EXPECT_EQ(clip->Samples().samples.size(), 1323u);  // 60 ms
    }
    Host::InstallAudioDevice(previous);
}

TEST(SilentAudioTest, WithoutADeviceSourcesPlayNothingAndSayNothing) {
    Host::RegisterAudioTypes();
    // A device left installed by another test would make the checks below meaningless, so the test
    // ends here in that case.
    ASSERT_EQ(Host::CurrentAudioDevice(), nullptr);
    // Capturing starts before the fixture is made, so messages from the load count too.
    Host::Testing::LogCapture log;
    Host::Testing::SceneFixture fixture(HOST_AUDIO_TEST_SCENES_DIR);
    fixture.host.LoadSceneNow("Sounds");
    // Runs OnSceneStart, where Land tries to play without a device.
    fixture.loop.Step();
    auto move = SourceOn(fixture.host, "Move");
    move->Play();
    EXPECT_FALSE(move->IsPlaying());
    EXPECT_FALSE(SourceOn(fixture.host, "Land")->IsPlaying());
    EXPECT_TRUE(log.Entries().empty());
}

// ---- clips read from an asset folder written by the test ----------------------------------

std::string Wav16(int rate, const std::vector<std::int16_t>& samples) {
    // Appends the low `bytes` bytes of v, lowest first, as WAV stores numbers: 8000 (0x1F40) in
    // two bytes becomes 40 1F.
    auto put = [](std::string& out, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    std::string out = "RIFF";
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of format chunk and 8 of data
    // header make 36, plus two per sample. Six samples give 48.
    put(out, static_cast<std::uint32_t>(36 + samples.size() * 2), 4);
    out += "WAVEfmt ";
    put(out, 16, 4);
    // Format 1 is PCM, followed by one channel, the rate, the bytes per second, the bytes per
    // frame and the bits per sample.
    put(out, 1, 2);
    put(out, 1, 2);
    put(out, static_cast<std::uint32_t>(rate), 4);
    put(out, static_cast<std::uint32_t>(rate * 2), 4);
    put(out, 2, 2);
    put(out, 16, 2);
    out += "data";
    put(out, static_cast<std::uint32_t>(samples.size() * 2), 4);
    for (auto s : samples) put(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

// An asset folder on disk with Scenes and Sounds side by side. Sound paths in a scene are relative
// to the folder above Scenes, while the scene host is given Scenes itself.
class AssetFolder {
public:
    AssetFolder() {
        std::filesystem::create_directories(folder / "Scenes");
        std::filesystem::create_directories(folder / "Sounds");
        Write("Scenes/scenes.json", R"({"scenes": ["Clip"]})");
    }
    void Write(const std::string& path, const std::string& content) {
        // The stream is a temporary, so the file is closed and complete when the statement ends.
        // Binary mode keeps line-feed bytes in WAV data from being changed on Windows.
        std::ofstream(folder / path, std::ios::binary) << content;
    }
    // The Clip scene: one object "S" whose source's clip is `clip` (JSON).
    void WriteScene(const std::string& clip) {
        // The clip text goes in as it is, so a file name has to bring its own JSON quotes.
        Write("Scenes/Clip.json", R"({"objects": [{"name": "S", "components": [)"
                                  R"({"type": "Host.AudioSource", "fields": {"clip": )" +
                                      clip + "}}]}]}");
    }
    std::string ScenesDir() const { return folder / "Scenes"; }

    Host::Testing::TempFolder folder{"blockfall-audio"};
};

TEST(AudioAssetTest, AWavFileFromTheAssetFolderPlaysUnderItsPath) {
    Host::RegisterAudioTypes();
    AssetFolder assets;
    const std::vector<std::int16_t> samples = {0, 4000, 8000, 4000, 0, -4000};
    assets.Write("Sounds/beep.wav", Wav16(8000, samples));
    // A bare string and an object with "file" must load the same clip. Each round rewrites the
    // scene and starts a new host, so the frame count begins again and the play below is in frame
    // 1.
    for (const char* form : {R"("Sounds/beep.wav")", R"({"file": "Sounds/beep.wav"})"}) {
        SCOPED_TRACE(form);
        assets.WriteScene(form);
        Host::Testing::HeadlessScene scene(assets.ScenesDir());
        scene.host.LoadSceneNow("Clip");
        auto source = SourceOn(scene.host, "S");
        ASSERT_TRUE(source->clip);
        EXPECT_EQ(source->clip->Samples().samples, samples);
        // The file's rate is kept; nothing is resampled to the device's rate at load.
        EXPECT_EQ(source->clip->Samples().rate, 8000);
        scene.Step();
        source->Play();
        EXPECT_THAT(scene.backend.Plays(),
                    ElementsAre(PlayRecord{"S", "Sounds/beep.wav", 1, 1.0f}));
    }
}

TEST(AudioAssetTest, BadClipsFailTheLoadNamingFileObjectComponentAndField) {
    Host::RegisterAudioTypes();
    AssetFolder assets;
    // The whole file has 44 bytes of headers and 8 of samples; 47 bytes leave 3 of the 8.
    assets.Write("Sounds/cut.wav", Wav16(8000, {1, 2, 3, 4}).substr(0, 47));
    assets.Write("outside.wav", Wav16(8000, {1, 2}));
    // A fault in one value of a tone is reported under that key, as in "clip.volume"; the closing
    // quote in "clip'" pins the report to the field itself. Sounds/beep.wav is not written in this
    // test, so its case expects the unknown key to be reported, not the absent file.
    const struct {
        const char* clip;
        const char* field;
        const char* fault;
    } cases[] = {
        {R"({"frequency": 440, "waveform": "saw"})", "clip.waveform", "unknown waveform 'saw'"},
        {R"({"frequency": 440, "duration": -5})", "clip.duration", "-5 is not within 0 to 10000"},
        {R"({"frequency": 0})", "clip.frequency", "is not within"},
        {R"({"frequency": 440, "volume": 1.5})", "clip.volume", "1.5 is not within 0 to 1"},
        {R"({"frequency": 440, "attack": "slow"})", "clip.attack", "expected a number"},
        {R"({"duration": 40})", "clip'", "a tone needs a \"frequency\""},
        {R"({"frequency": 440, "pitch": 2})", "clip'", "unknown key 'pitch'"},
        {R"({"file": "Sounds/beep.wav", "volume": 1})", "clip'", "unknown key 'volume'"},
        {R"("Sounds/missing.wav")", "clip'", "the sound file 'Sounds/missing.wav' cannot be read"},
        {R"("Sounds/cut.wav")", "clip'", "Sounds/cut.wav: truncated"},
        {R"("../outside.wav")", "clip'", "'../outside.wav' is not a path inside the asset folder"},
        {R"("Sounds/../../outside.wav")", "clip'", "is not a path inside the asset folder"},
        {R"("/etc/passwd")", "clip'", "'/etc/passwd' is not a path inside the asset folder"},
        {R"("")", "clip'", "an empty file name"},
        {"42", "clip'", "expected a sound (a WAV file name or a tone), got a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clip);
        assets.WriteScene(c.clip);
        Host::Testing::HeadlessScene scene(assets.ScenesDir());
        try {
            scene.host.LoadSceneNow("Clip");
            // Not fatal, so the remaining cases still run.
            ADD_FAILURE() << "the scene loaded";
        } catch (const Host::InvalidDataError& e) {
            EXPECT_THAT(e.what(),
                        AllOf(HasSubstr("Clip.json: object 'S', component "
                                        "'Host.AudioSource', field '"),
                              HasSubstr(std::string("field '") + c.field), HasSubstr(c.fault)));
        }
        EXPECT_TRUE(scene.host.Objects().empty()) << "nothing of a failed scene stays";
    }
}

}  // namespace
