// Reading WAV files written by the test: sample sizes, channel counts, extra chunks, broken files.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Host/Audio/AudioClip.h"

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

// WAV numbers are stored lowest byte first, so 0x1234 is written as 34 12.
void Put16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
// A RIFF chunk: id, size, body, and a zero byte when the body's length is odd. The size leaves
// that byte out: "odd" is declared as 3 bytes but takes up 4.
std::string Chunk(std::string_view id, std::string_view body) {
    std::string out(id);
    Put32(out, static_cast<std::uint32_t>(body.size()));
    out += body;
    if (body.size() % 2) out += '\0';
    return out;
}
std::string FormatChunk(unsigned tag, unsigned channels, std::uint32_t rate, unsigned bits) {
    std::string body;
    Put16(body, tag);
    Put16(body, channels);
    Put32(body, rate);
    // Bytes per second, then bytes per frame: 88200 and 4 for 16-bit stereo at 22050 Hz.
    Put32(body, rate * channels * bits / 8);
    Put16(body, channels * bits / 8);
    Put16(body, bits);
    return Chunk("fmt ", body);
}
std::string Riff(const std::string& chunks) {
    std::string out = "RIFF";
    // The size counts the four letters of "WAVE" and the chunks, not the eight bytes before them.
    Put32(out, static_cast<std::uint32_t>(4 + chunks.size()));
    return out + "WAVE" + chunks;
}
std::string Pcm16(std::initializer_list<int> samples) {
    std::string out;
    for (int s : samples) Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(s)));
    return out;
}
// Takes the stored bytes, 0 to 255, not signed sample values.
std::string Pcm8(std::initializer_list<int> samples) {
    std::string out;
    for (int s : samples) out += static_cast<char>(s);
    return out;
}

// `expected` holds the decoded samples with the channels interleaved, as in the file.
struct WavCase {
    const char* what;
    unsigned channels;
    unsigned bits;
    std::string data;
    std::vector<std::int16_t> expected;
};

TEST(WavTest, ReadsEightAndSixteenBitMonoAndStereo) {
    // Eight-bit values decode as (byte - 128) * 256: 0 becomes -32768, 129 becomes 256, and 255
    // becomes 32512, so the largest byte stays short of 32767.
    const WavCase cases[] = {
        {"16-bit mono",
         1,
         16,
         Pcm16({0, 1000, -1000, 32767, -32768}),
         {0, 1000, -1000, 32767, -32768}},
        {"16-bit stereo", 2, 16, Pcm16({1, -1, 2, -2, 300, -300}), {1, -1, 2, -2, 300, -300}},
        // Eight-bit samples are unsigned with 128 as silence.
        {"8-bit mono", 1, 8, Pcm8({128, 0, 255, 129}), {0, -32768, 32512, 256}},
        {"8-bit stereo", 2, 8, Pcm8({128, 64, 192, 128}), {0, -16384, 16384, 0}},
    };
    for (const WavCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file =
            Riff(FormatChunk(1, c.channels, 22050, c.bits) + Chunk("data", c.data));
        const Host::PcmSamples pcm = Host::DecodeWav(file, "a.wav");
        EXPECT_EQ(pcm.rate, 22050);
        EXPECT_EQ(pcm.channels, static_cast<int>(c.channels));
        EXPECT_EQ(pcm.samples, c.expected);
        // A frame is one sample for each channel: six stereo samples are three frames.
        EXPECT_EQ(pcm.Frames(), c.expected.size() / c.channels);
    }
}

TEST(WavTest, SkipsOtherChunksWithTheirPaddingAndReadsExtensibleFormat) {
    std::string extensible;
    // The tag for the extensible format. It does not say how samples are coded; the sub-format
    // further down does, so a reader has to look there before it accepts the file.
    Put16(extensible, 0xFFFE);
    Put16(extensible, 1);
    Put32(extensible, 8000);
    Put32(extensible, 16000);
    Put16(extensible, 2);
    Put16(extensible, 16);
    Put16(extensible, 22);  // size of the extension
    Put16(extensible, 16);  // valid bits
    Put32(extensible, 4);   // speaker mask
    Put16(extensible, 1);   // sub-format: PCM, then the rest of its GUID
    // Filler in place of the standard rest of the GUID: only its first two bytes, the format
    // number, may decide.
    extensible += std::string(14, '\x01');
    // "odd" has a padding byte after it. A reader that advanced by the declared size alone would
    // be one byte off for every chunk that follows.
    const std::string file = Riff(Chunk("LIST", "odd") + Chunk("fmt ", extensible) +
                                  Chunk("fact", "1234") + Chunk("data", Pcm16({7, -7, 9})));
    const Host::PcmSamples pcm = Host::DecodeWav(file, "ext.wav");
    EXPECT_EQ(pcm.rate, 8000);
    EXPECT_EQ(pcm.samples, (std::vector<std::int16_t>{7, -7, 9}));
}

TEST(WavTest, AClipKnowsItsLength) {
    const std::string file =
        Riff(FormatChunk(1, 2, 1000, 16) + Chunk("data", std::string(1000, '\0')));
    const auto clip = Host::AudioClip::FromWav(file, "quarter.wav");
    EXPECT_EQ(clip->Name(), "quarter.wav");
    EXPECT_DOUBLE_EQ(clip->Length(), 0.25);  // 250 stereo frames at 1 kHz
}

TEST(WavTest, BrokenFilesFailNamingTheFileAndTheFault) {
    // 44 bytes of headers and 8 of samples; the broken files below are this one cut short or built
    // with one part changed.
    const std::string good =
        Riff(FormatChunk(1, 1, 44100, 16) + Chunk("data", Pcm16({1, 2, 3, 4})));
    std::string shortData = good.substr(0, good.size() - 3);
    // Three 16-bit samples cannot fill whole stereo frames of 4 bytes.
    std::string oddData = Riff(FormatChunk(1, 2, 44100, 16) + Chunk("data", Pcm16({1, 2, 3})));
    std::string badAlign = FormatChunk(1, 1, 44100, 16);
    // Eight bytes of chunk header, then tag (2), channels (2), rate (4) and bytes per second (4)
    // put the low byte of the block size at index 20.
    badAlign[20] = 4;  // block size 4 for one 16-bit channel
    // The cases with a refused format have an empty data chunk, so the fault can only come from
    // the format. The file cut at 30 bytes ends 10 bytes into the 16 of the format chunk.
    const struct {
        std::string bytes;
        const char* fault;
    } cases[] = {
        {"", "not a WAV file"},
        {"RIFF\x10\0\0\0AVI LIST", "not a WAV file"},
        {shortData, "truncated: the \"data\" chunk declares 8 bytes, 5 are present"},
        {oddData, "truncated: 6 bytes of samples is not a whole number of 4-byte frames"},
        {good.substr(0, 30), "truncated inside the \"fmt \" chunk"},
        {Riff(FormatChunk(1, 1, 44100, 16)), "truncated: no \"data\" chunk"},
        {Riff(Chunk("LIST", "x")), "truncated: no \"fmt \" chunk"},
        {Riff(Chunk("data", Pcm16({1})) + FormatChunk(1, 1, 44100, 16)),
         "the \"data\" chunk comes before the \"fmt \" chunk"},
        {Riff(FormatChunk(3, 1, 44100, 32) + Chunk("data", "")), "format 3 is not PCM"},
        {Riff(FormatChunk(1, 1, 44100, 24) + Chunk("data", "")), "24-bit samples"},
        {Riff(FormatChunk(1, 6, 44100, 16) + Chunk("data", "")), "6 channels"},
        {Riff(FormatChunk(1, 1, 0, 16) + Chunk("data", "")), "a rate of 0 Hz"},
        {Riff(badAlign + Chunk("data", "")), "a block size of 4 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        try {
            Host::DecodeWav(c.bytes, "Sounds/broken.wav");
            ADD_FAILURE() << "read without an error";
        } catch (const Host::InvalidDataError& e) {
            // The name given to DecodeWav() has to lead the message, since the bytes alone do not
            // tell which file failed.
            EXPECT_THAT(e.what(), AllOf(HasSubstr("Sounds/broken.wav: "), HasSubstr(c.fault)));
        }
    }
}

}  // namespace
