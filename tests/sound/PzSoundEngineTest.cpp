/*
 * Checks the sound event table against a private sound server. The tests cover how events are
 * registered and looked up, the texts of its assertions, the temporary file each prepared event
 * gets, and how enabling, pausing, resuming and stopping act on looped and one-shot entries. Each
 * test adds events from in-memory bytes through the fixture and calls PrepareAll before using a
 * player. The fixture calls SetOwnerControl in SetUp, and Play throws without it.
 */
#include "SoundTestSupport.h"

#include "rtl/MemoryStream.h"
#include "sound/PzSoundEngine.h"
#include "sound/SoundAssertion.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

using namespace sound;
using package::TPzSoundFormat;
using soundtest::PumpUntil;

namespace {

// Builds a memory stream over the array's data and length, converting Qt's signed size to size_t.
rtl::TMemoryStream StreamOf(const QByteArray& bytes)
{
    return rtl::TMemoryStream(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QByteArray FileBytes(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    // An unreadable or deleted file gives an empty array, so a comparison with the written bytes
    // fails instead of throwing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SoundEngine : public ::testing::Test {
protected:
    // The server is started only once per process, so later SetUps return at once; a non-empty
    // text is the reason it could not start.
    void SetUp() override
    {
        const QString error = soundtest::StartSoundServer();
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        sounds.SetOwnerControl(&owner);
    }

    // The stream is local and gone on return, yet tests prepare and play the event afterwards, so
    // AddEvent must keep what it needs before returning.
    void Add(uint16_t eventId, const QByteArray& bytes, TPzSoundFormat format)
    {
        auto stream = StreamOf(bytes);
        stream.SetPosition(stream.Size()); // copied from the start whatever the position
        sounds.AddEvent(eventId, stream, format);
    }

    // Counts the OnFinished notifications of an event's player.
    int& CountFinished(uint16_t eventId)
    {
        // std::map nodes do not move when later ids are inserted, so the reference the callback
        // captures stays valid for the whole test.
        int& count = finished[eventId];
        // Player() is null until the event is prepared, so this must follow PrepareAll.
        sounds.FindEvent(eventId)->Player()->OnFinished = [&count](TPzMediaPlayer*) { ++count; };
        return count;
    }

    QObject owner;
    TPzSoundEventCollection sounds;
    // OnFinished counts per event id, filled by CountFinished.
    std::map<uint16_t, int> finished;
};

} // namespace

// A second AddEvent with an id already present is ignored, so id 5 keeps its WAV format and the
// table holds two entries.
TEST_F(SoundEngine, FirstRegistrationWinsAndFindGivesTheLastEntry)
{
    Add(5, soundtest::SineWav(50), TPzSoundFormat::pzsfWAV);
    Add(5, soundtest::MidiTune(1), TPzSoundFormat::pzsfMIDI);
    Add(7, soundtest::MidiTune(1), TPzSoundFormat::pzsfMIDI);
    ASSERT_EQ(sounds.Count(), 2);
    EXPECT_EQ(sounds.FindEvent(5)->SoundFormat(), TPzSoundFormat::pzsfWAV);
    // -1 asks for the last entry; event 7 was added last.
    EXPECT_EQ(sounds.FindEvent(-1), sounds.FindEvent(7));
    EXPECT_EQ(sounds.FindEvent(6), nullptr);
    // Registration alone creates no player and no file.
    EXPECT_FALSE(sounds.FindEvent(5)->Prepared());
    EXPECT_EQ(sounds.FindEvent(5)->Player(), nullptr);
    sounds.Clear();
    EXPECT_EQ(sounds.Count(), 0);
    // After Clear there is no last entry either.
    EXPECT_EQ(sounds.FindEvent(-1), nullptr);
}

TEST_F(SoundEngine, AssertionsKeepTheirTexts)
{
    try {
        Add(1, soundtest::SineWav(50), TPzSoundFormat::pzsfUnknown);
        FAIL() << "an unknown format was registered";
    } catch (const EAssertionFailed& e) {
        EXPECT_STREQ(e.what(), "Unknown media format");
    }
    // A rejected format leaves the table unchanged.
    EXPECT_EQ(sounds.Count(), 0);

    // No SetOwnerControl here, so Play must raise the owner assertion.
    TPzSoundEventCollection ownerless;
    try {
        ownerless.Play(1, 1);
        FAIL() << "played without an owner control";
    } catch (const EAssertionFailed& e) {
        EXPECT_STREQ(e.what(), "Sound Engine Owner Control not defined");
    }
}

TEST_F(SoundEngine, PrepareWritesATemporaryFileThatUnprepareDeletes)
{
    struct Case {
        TPzSoundFormat format;
        const char* suffix;
        TSoundFormat playerFormat;
    };
    // The same bytes serve every format because only the copy to disk, its suffix and the player's
    // format are checked.
    const QByteArray bytes = soundtest::MidiTune(2); // the file's contents are not looked at here
    for (const Case& c : {Case{TPzSoundFormat::pzsfWAV, "wav", TSoundFormat::sfWAV},
                          Case{TPzSoundFormat::pzsfMIDI, "mid", TSoundFormat::sfMIDI},
                          Case{TPzSoundFormat::pzsfWMA, "wma", TSoundFormat::sfWMA},
                          Case{TPzSoundFormat::pzsfMP3, "mp3", TSoundFormat::sfMP3}}) {
        SCOPED_TRACE(c.suffix);
        // A fresh table per case, so each case prepares exactly one event.
        TPzSoundEventCollection table;
        table.SetOwnerControl(&owner);
        auto stream = StreamOf(bytes);
        table.AddEvent(1, stream, c.format);
        TPzSoundEventItem* item = table.FindEvent(1);
        table.PrepareAll();
        ASSERT_TRUE(item->Prepared());
        ASSERT_NE(item->Player(), nullptr);
        // Kept before Unprepare, which leaves Player() null.
        const std::string path = item->Player()->Filename();
        EXPECT_EQ(QFileInfo(QString::fromStdString(path)).suffix(), QString::fromLatin1(c.suffix));
        EXPECT_EQ(FileBytes(path), bytes);
        EXPECT_EQ(item->Player()->SoundFormat(), c.playerFormat);
        EXPECT_EQ(item->Player()->Parent(), &owner);

        item->Unprepare();
        EXPECT_FALSE(item->Prepared());
        EXPECT_EQ(item->Player(), nullptr);
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path)));
    }
}

// While sound is off, Play neither queues the sound nor marks a looped request as looping.
TEST_F(SoundEngine, PlayWhileSoundIsOffIsIgnoredAndNotReplayedLater)
{
    Add(100, soundtest::SineWav(200), TPzSoundFormat::pzsfWAV);
    Add(101, soundtest::SineWav(200, 660), TPzSoundFormat::pzsfWAV);
    sounds.PrepareAll();
    int& finished100 = CountFinished(100);
    int& finished101 = CountFinished(101);

    sounds.SetEnabled(false);
    sounds.Play(100, 1);
    sounds.Play(100, -1);
    EXPECT_FALSE(sounds.FindEvent(100)->Looping());
    sounds.SetEnabled(true);

    // Event 101 plays to its end; by then a late playback of 100 would have shown itself.
    sounds.Play(101, 1);
    // Event 101 is 200 ms long, so waiting for its end gives a delayed play of 100 time to show up
    // in its counter.
    ASSERT_TRUE(PumpUntil([&] { return finished101 > 0; }));
    EXPECT_EQ(finished100, 0);
    EXPECT_FALSE(sounds.FindEvent(100)->Player()->isPlaying());
}

TEST_F(SoundEngine, PauseResumeAndStopTouchOnlyLoopedEntries)
{
    Add(1, soundtest::SineWav(400), TPzSoundFormat::pzsfWAV);         // the music, looped
    // Eight seconds, so the effect is still playing when every check below runs.
    Add(102, soundtest::SineWav(8000, 660), TPzSoundFormat::pzsfWAV); // an effect, played once
    sounds.PrepareAll();
    TPzMediaPlayer* music = sounds.FindEvent(1)->Player();
    TPzMediaPlayer* effect = sounds.FindEvent(102)->Player();
    ASSERT_TRUE(music->isOpen());
    ASSERT_TRUE(effect->isOpen());

    sounds.Play(1, -1);
    sounds.Play(102, 1);
    EXPECT_TRUE(sounds.FindEvent(1)->Looping());
    EXPECT_FALSE(sounds.FindEvent(102)->Looping());
    ASSERT_TRUE(PumpUntil([&] { return music->isPlaying() && effect->isPlaying(); }));

    sounds.PauseAll();
    // Polled rather than checked at once, allowing the player time to report the pause.
    ASSERT_TRUE(PumpUntil([&] { return !music->isPlaying(); }));
    // PauseAll leaves the one-shot effect running.
    EXPECT_TRUE(effect->isPlaying());
    // Pausing keeps the looping mark, so ResumeAll knows which entries to restart.
    EXPECT_TRUE(sounds.FindEvent(1)->Looping());

    sounds.ResumeAll();
    ASSERT_TRUE(PumpUntil([&] { return music->isPlaying(); }));

    sounds.StopAll();
    // StopAll clears the mark; the effect runs on.
    EXPECT_FALSE(sounds.FindEvent(1)->Looping());
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(effect->isPlaying());

    // Switching sound off stops the looped music; switching it on does not bring it back.
    sounds.Play(1, -1);
    ASSERT_TRUE(PumpUntil([&] { return music->isPlaying(); }));
    sounds.SetEnabled(false);
    // Disabling clears the looping mark, and re-enabling does not restore it.
    EXPECT_FALSE(sounds.FindEvent(1)->Looping());
    sounds.SetEnabled(true);
    EXPECT_FALSE(sounds.FindEvent(1)->Looping());
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(effect->isPlaying());
}
