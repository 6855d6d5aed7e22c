#include "sound/RenderedTune.h"

#include <gtest/gtest.h>

#include <string>

using sound::TRenderedTune;

namespace {

// Records blocks of 4 bytes, "0000", "1111", ..., reaching tick 10, 20, ...
void RecordBlocks(TRenderedTune& tune, int blocks)
{
    tune.StartRecording();
    for (int i = 0; i < blocks; ++i) {
        const std::string block(4, char('0' + i));
        tune.Record(block.data(), 4, 10 * (i + 1));
    }
}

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
    TRenderedTune tune(1024);
    RecordBlocks(tune, 3);
    EXPECT_FALSE(tune.Complete());
    tune.FinishRecording();
    ASSERT_TRUE(tune.Complete());

    tune.Rewind();
    EXPECT_EQ(tune.Tick(), 0);
    std::string first(6, '\0');
    EXPECT_EQ(tune.Replay(first.data(), 6), 6);
    EXPECT_EQ(first, "000011");
    EXPECT_EQ(tune.Tick(), 20); // inside the second block
    EXPECT_EQ(ReplayAll(tune, 5), "112222");
    EXPECT_EQ(tune.Tick(), 30);
    std::string none(4, '\0');
    EXPECT_EQ(tune.Replay(none.data(), 4), 0);

    // Every round replays the same samples; a rewind to a tick starts at its block.
    tune.Rewind();
    EXPECT_EQ(ReplayAll(tune, 7), "000011112222");
    tune.Rewind(20);
    EXPECT_EQ(ReplayAll(tune, 4), "11112222");
}

TEST(RenderedTune, KeepsNothingOfAnAbandonedOrTooLongRecording)
{
    struct Case {
        const char* name;
        int limit;
        bool abandon;
    };
    for (const Case& c : {Case{"over the limit", 8, false}, Case{"abandoned", 1024, true}}) {
        SCOPED_TRACE(c.name);
        TRenderedTune tune(c.limit);
        RecordBlocks(tune, 3);
        if (c.abandon)
            tune.AbandonRecording();
        EXPECT_FALSE(tune.Recording());
        tune.FinishRecording();
        EXPECT_FALSE(tune.Complete());
        tune.Rewind();
        EXPECT_TRUE(tune.AtEnd());
        // A tune too long once is not recorded again; an abandoned one is.
        RecordBlocks(tune, 1);
        EXPECT_EQ(tune.Recording(), c.abandon);
    }

    // A new recording starts from nothing.
    TRenderedTune tune(1024);
    RecordBlocks(tune, 2);
    RecordBlocks(tune, 1);
    tune.FinishRecording();
    tune.Rewind();
    EXPECT_EQ(ReplayAll(tune, 4), "0000");
}
