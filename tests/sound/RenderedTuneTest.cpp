/*
 * Tests TRenderedTune, a buffer that records blocks of samples, each tagged with a tick, and
 * replays them in chunks of any size. A recording runs from StartRecording through Record calls to
 * FinishRecording or AbandonRecording. The byte and block limits given to the constructor end a
 * recording that grows too long. Rewind moves replay to the start or to a tick's block, and
 * recording on one thread may run while another replays.
 */
#include "sound/RenderedTune.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using sound::TRenderedTune;

namespace {

// Records blocks of 4 bytes, "0000", "1111", ..., reaching tick 10, 20, ...
void RecordBlocks(TRenderedTune& tune, int blocks)
{
    // A second StartRecording discards the earlier blocks, as the last check of the second test
    // relies on.
    tune.StartRecording();
    for (int i = 0; i < blocks; ++i) {
        const std::string block(4, char('0' + i));
        // Block i is tagged 10 * (i + 1): blocks 0, 1 and 2 reach ticks 10, 20 and 30.
        tune.Record(block.data(), 4, 10 * (i + 1));
    }
}

// Appends only the count Replay returns, so a short final chunk adds no stale buffer bytes; with
// chunk 5 over six remaining bytes it appends 5, then 1.
std::string ReplayAll(TRenderedTune& tune, int chunk)
{
    std::string out;
    std::string buffer(static_cast<size_t>(chunk), '\0');
    while (!tune.AtEnd())
        out.append(buffer.data(), static_cast<size_t>(tune.Replay(buffer.data(), chunk)));
    return out;
}

} // namespace

TEST(RenderedTune, ReplaysTheFinishedRecordingWithItsTicks)
{
    // 1024 bytes and 64 blocks, far above the 12 bytes in 3 blocks recorded here.
    TRenderedTune tune(1024, 64);
    RecordBlocks(tune, 3);
    EXPECT_FALSE(tune.Complete());
    tune.FinishRecording();
    ASSERT_TRUE(tune.Complete());

    tune.Rewind();
    EXPECT_EQ(tune.Tick(), 0);
    std::string first(6, '\0');
    EXPECT_EQ(tune.Replay(first.data(), 6), 6);
    EXPECT_EQ(first, "000011");
    // Six bytes are read, so replay sits at byte 6, inside block 1 (bytes 4 to 7), whose tick is
    // 20.
    EXPECT_EQ(tune.Tick(), 20); // inside the second block
    EXPECT_EQ(ReplayAll(tune, 5), "112222");
    EXPECT_EQ(tune.Tick(), 30);
    std::string none(4, '\0');
    // At the end, Replay returns 0 and writes nothing.
    EXPECT_EQ(tune.Replay(none.data(), 4), 0);

    // Every round replays the same samples; a rewind to a tick starts at its block.
    tune.Rewind();
    EXPECT_EQ(ReplayAll(tune, 7), "000011112222");
    // Tick 20 belongs to block 1, so replay begins at "1111".
    tune.Rewind(20);
    EXPECT_EQ(ReplayAll(tune, 4), "11112222");
}

TEST(RenderedTune, EndsATooLongRecordingKeepingWhatFitAndForgetsAnAbandonedOne)
{
    struct Case {
        const char* name;
        qsizetype maxBytes, maxBlocks;
        bool abandon;
        const char* kept; // replayable after the third block
    };
    // Eight bytes hold two 4-byte blocks and one block holds one, so in each case the third block
    // does not fit; abandoning keeps nothing.
    for (const Case& c : {Case{"over the bytes", 8, 64, false, "00001111"}, Case{"over the blocks", 1024, 1, false, "0000"},
                          Case{"abandoned", 1024, 64, true, ""}}) {
        SCOPED_TRACE(c.name);
        TRenderedTune tune(c.maxBytes, c.maxBlocks);
        RecordBlocks(tune, 3);
        if (c.abandon)
            tune.AbandonRecording();
        // Running out of room ends the recording just as abandoning does.
        EXPECT_FALSE(tune.Recording());
        EXPECT_EQ(tune.TooLong(), !c.abandon);
        tune.FinishRecording();
        // A recording cut short or abandoned never counts as complete, even after FinishRecording.
        EXPECT_FALSE(tune.Complete());
        tune.Rewind();
        EXPECT_EQ(ReplayAll(tune, 3), c.kept);
        // A tune too long once is not recorded again; an abandoned one is.
        RecordBlocks(tune, 1);
        // Once too long, StartRecording is refused and RoomFor reports no space; after an abandon
        // a new recording begins.
        EXPECT_EQ(tune.Recording(), c.abandon);
        EXPECT_EQ(tune.RoomFor(4), c.abandon);
    }

    // A new recording starts from nothing.
    TRenderedTune tune(1024, 64);
    RecordBlocks(tune, 2);
    RecordBlocks(tune, 1);
    tune.FinishRecording();
    tune.Rewind();
    EXPECT_EQ(ReplayAll(tune, 4), "0000");
}

// The synthesizer records on a thread of its own while the sound output replays.
TEST(RenderedTune, ReplaysWhileAnotherThreadRecords)
{
    constexpr int blocks = 2000;
    // The limits fit exactly: 2000 blocks of 4 bytes is 8000 bytes.
    TRenderedTune tune(blocks * 4, blocks);
    tune.StartRecording();
    std::thread recorder([&] {
        for (int i = 0; i < blocks; ++i) {
            const std::string block(4, char('a' + i % 26));
            tune.Record(block.data(), 4, i + 1);
        }
        tune.FinishRecording();
    });
    std::string heard, buffer(7, '\0');
    // AtEnd alone can hold while the recorder is behind, so the loop also waits for Complete.
    while (!(tune.Complete() && tune.AtEnd()))
        heard.append(buffer.data(), static_cast<size_t>(tune.Replay(buffer.data(), 7)));
    recorder.join();
    ASSERT_EQ(heard.size(), size_t(blocks * 4));
    for (int i = 0; i < blocks; ++i)
        ASSERT_EQ(heard.substr(size_t(i) * 4, 4), std::string(4, char('a' + i % 26))) << "block " << i;
    // The last block was tagged blocks, that is 2000.
    EXPECT_EQ(tune.Tick(), blocks);
}
