// Real decoding and playback of each format through the back ends, into a private sound
// server's null sink.
#include "SoundTestSupport.h"

#include "rtl/MemoryStream.h"
#include "sound/PzSoundEngine.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace sound;
using package::TPzSoundFormat;
using soundtest::PumpUntil;

namespace {

struct Sample {
    const char* name;
    TPzSoundFormat format;
    bool hasPositionAndLength;
};

// The file of each format: MP3 and WMA are encoded from the WAV with ffmpeg.
QByteArray SampleBytes(const Sample& sample, int milliseconds)
{
    const QByteArray wav = soundtest::SineWav(milliseconds);
    switch (sample.format) {
    case TPzSoundFormat::pzsfWAV: return wav;
    case TPzSoundFormat::pzsfMIDI: return soundtest::MidiTune(std::max(1, milliseconds / 500));
    case TPzSoundFormat::pzsfMP3: return soundtest::EncodeWithFfmpeg(wav, QStringLiteral("mp3"));
    case TPzSoundFormat::pzsfWMA: return soundtest::EncodeWithFfmpeg(wav, QStringLiteral("wma"));
    default: return {};
    }
}

class Playback : public ::testing::TestWithParam<Sample> {
protected:
    void SetUp() override
    {
        const QString error = soundtest::StartSoundServer();
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        if (GetParam().format == TPzSoundFormat::pzsfMP3 || GetParam().format == TPzSoundFormat::pzsfWMA) {
            if (!soundtest::FfmpegAvailable())
                GTEST_SKIP() << "ffmpeg is not installed: no MP3 or WMA file to play (scripts/setup installs it)";
        }
        sounds.SetOwnerControl(&owner);
    }

    TPzMediaPlayer* Prepare(uint16_t eventId, const QByteArray& bytes)
    {
        EXPECT_FALSE(bytes.isEmpty());
        rtl::TMemoryStream stream(bytes.constData(), static_cast<size_t>(bytes.size()));
        sounds.AddEvent(eventId, stream, GetParam().format);
        sounds.PrepareAll();
        TPzMediaPlayer* player = sounds.FindEvent(eventId)->Player();
        player->OnFinished = [this](TPzMediaPlayer*) { ++finished; };
        return player;
    }

    QObject owner;
    TPzSoundEventCollection sounds;
    int finished = 0;
};

} // namespace

TEST_P(Playback, PlaysOnceToItsEnd)
{
    TPzMediaPlayer* player = Prepare(100, SampleBytes(GetParam(), 1000));
    ASSERT_TRUE(player->isOpen());
    sounds.Play(100, 1);
    EXPECT_FALSE(sounds.FindEvent(100)->Looping());

    bool sawPlaying = false;
    int64_t lastPosition = 0, length = 0;
    ASSERT_TRUE(PumpUntil([&] {
        sawPlaying = sawPlaying || player->isPlaying();
        lastPosition = std::max(lastPosition, player->Position());
        length = std::max(length, player->Length());
        return finished > 0;
    }));
    EXPECT_TRUE(sawPlaying);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(player->isOpen());
    if (GetParam().hasPositionAndLength) {
        EXPECT_GT(length, 0);
        EXPECT_EQ(player->Length(), length);
        EXPECT_EQ(player->Position(), length); // stopped at its end
    } else {
        EXPECT_EQ(length, 0);
        EXPECT_EQ(lastPosition, 0);
    }
    PumpUntil([] { return false; }, 300); // no second end follows
    EXPECT_EQ(finished, 1);
}

TEST_P(Playback, LoopsUntilStoppedFiringFinishedAtEachEnd)
{
    TPzMediaPlayer* player = Prepare(1, SampleBytes(GetParam(), 300));
    ASSERT_TRUE(player->isOpen());
    sounds.Play(1, -1);
    ASSERT_TRUE(PumpUntil([&] { return finished >= 3; }));
    EXPECT_TRUE(sounds.FindEvent(1)->Looping());
    EXPECT_TRUE(player->Continue());
    // It plays on after each end.
    ASSERT_TRUE(PumpUntil([&] { return player->isPlaying(); }));

    sounds.StopAll();
    EXPECT_FALSE(sounds.FindEvent(1)->Looping());
    EXPECT_FALSE(player->isPlaying());
    const int endsSoFar = finished;
    PumpUntil([] { return false; }, 1000); // longer than one more round would take
    EXPECT_LE(finished, endsSoFar + 1);    // the stop's own notification at most
    EXPECT_FALSE(player->isPlaying());
}

// Presses in quick succession, as a player picks pieces up: each play starts while the one
// before is in its quiet tail or just over, and every one of them must be heard. The next
// press follows once the one before is heard, so a busy machine that is slow to start a
// sound does not have the next press cut it off before it sounds.
TEST_P(Playback, EveryPlayOfAnEffectIsHeard)
{
    if (GetParam().format == TPzSoundFormat::pzsfMIDI)
        GTEST_SKIP() << "a click with a quiet tail is a WAV, MP3 or WMA effect";
    // The click starts the sound, as in the game's effects. Played WMA loses its start (the
    // encoder delays it, and more goes), so there it follows a lead of silence.
    const bool wma = GetParam().format == TPzSoundFormat::pzsfWMA;
    const QByteArray wav = soundtest::ClickWav(wma ? 150 : 0, 450);
    const QByteArray bytes = GetParam().format == TPzSoundFormat::pzsfWAV
                                 ? wav
                                 : soundtest::EncodeWithFfmpeg(wav, QString::fromLatin1(GetParam().name).toLower());
    TPzMediaPlayer* player = Prepare(100, bytes);
    ASSERT_TRUE(player->isOpen());
    soundtest::SinkRecorder recorder;
    ASSERT_TRUE(recorder.WaitUntilRecording());

    constexpr int plays = 20;
    for (int i = 0; i < plays; ++i) {
        sounds.Play(100, 1);
        ASSERT_TRUE(PumpUntil([&] { return recorder.SoundStarts().size() > size_t(i); }, 5000))
            << "play " << i + 1 << " was not heard; heard at (ms): " << ::testing::PrintToString(recorder.SoundStarts());
        PumpUntil([] { return false; }, i % 2 ? 300 : 500);
    }
    PumpUntil([] { return false; }, 800);
    const std::vector<int> starts = recorder.SoundStarts();
    EXPECT_EQ(starts.size(), size_t(plays)) << "heard at (ms): " << ::testing::PrintToString(starts);
}

INSTANTIATE_TEST_SUITE_P(Formats, Playback,
                         ::testing::Values(Sample{"WAV", TPzSoundFormat::pzsfWAV, false},
                                           Sample{"MP3", TPzSoundFormat::pzsfMP3, true},
                                           Sample{"WMA", TPzSoundFormat::pzsfWMA, true},
                                           Sample{"MIDI", TPzSoundFormat::pzsfMIDI, true}),
                         [](const ::testing::TestParamInfo<Sample>& info) { return std::string(info.param.name); });

TEST(UndecodableSound, StaysSilentAndTheOthersPlayOn)
{
    const QString error = soundtest::StartSoundServer();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    QObject owner;
    TPzSoundEventCollection sounds;
    sounds.SetOwnerControl(&owner);
    const QByteArray garbage(4000, '\x5A');
    rtl::TMemoryStream mp3(garbage.constData(), garbage.size()), midi(garbage.constData(), garbage.size());
    const QByteArray wavBytes = soundtest::SineWav(200);
    rtl::TMemoryStream wav(wavBytes.constData(), wavBytes.size());
    sounds.AddEvent(100, mp3, TPzSoundFormat::pzsfMP3);
    sounds.AddEvent(101, midi, TPzSoundFormat::pzsfMIDI);
    sounds.AddEvent(102, wav, TPzSoundFormat::pzsfWAV);
    sounds.PrepareAll();
    for (int id : {100, 101, 102})
        ASSERT_TRUE(sounds.FindEvent(id)->Prepared());

    sounds.Play(100, -1);
    sounds.Play(101, -1);
    TPzMediaPlayer* broken = sounds.FindEvent(100)->Player();
    ASSERT_TRUE(PumpUntil([&] { return !broken->isOpen(); }));
    EXPECT_FALSE(sounds.FindEvent(101)->Player()->isOpen());

    int finished = 0;
    sounds.FindEvent(102)->Player()->OnFinished = [&](TPzMediaPlayer*) { ++finished; };
    sounds.Play(102, 1);
    ASSERT_TRUE(PumpUntil([&] { return finished > 0; }));
    EXPECT_FALSE(broken->isPlaying());
    EXPECT_FALSE(sounds.FindEvent(101)->Player()->isPlaying());
}
