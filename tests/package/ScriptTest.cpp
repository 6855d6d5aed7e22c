/*
 * Tests the stream format and behaviour of script parameters, script items, action items and
 * action groups. The stream tests pin exact byte layouts of 32-bit little-endian words. They then
 * check that a group survives a save and load, and that the parameter, script and action loaders
 * reject a wrong start marker with their own exception types while a group loads nothing. They
 * also check that unknown chunks are skipped by their length and that truncated or oversized input
 * ends in rtl::EReadError. The remaining tests cover running scripts through the command hook,
 * what Assign copies and how an action keeps its ID when it joins a group.
 */
#include "package/ActionGroup.h"
#include "package/ActionItem.h"
#include "package/ScriptItem.h"
#include "package/ScriptParameter.h"
#include "rtl/MemoryStream.h"
#include "services/PzFunc.h"

#include <gtest/gtest.h>

#include <QObject>

using namespace package;
using rtl::TMemoryStream;

namespace {

using Bytes = std::vector<uint8_t>;

// Appends v little-endian, low byte first, the order the expected byte lists in these tests use.
void Put32(Bytes& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

template <typename T>
Bytes Save(const T& object)
{
    TMemoryStream s;
    object.SaveToStream(s);
    return s.Bytes();
}

// The forwarding reference lets a test load into a temporary such as TScriptParameter().
template <typename T>
void Load(T&& object, const Bytes& bytes)
{
    TMemoryStream s(bytes);
    object.LoadFromStream(s);
}

} // namespace

TEST(ScriptStreams, EmptyParameterListIsTwelveBytes)
{
    TScriptParameter params;
    // Three 32-bit words and nothing more for an object with no parameters.
    EXPECT_EQ(Save(params), (Bytes{0xEE, 0xED, 0xDE, 0, 0xE0, 0xED, 0xDE, 0, 0, 0, 0, 0}));
}

TEST(ScriptStreams, TextParameterChunk)
{
    TScriptItem item;
    AddText(item, "abc");
    const Bytes bytes = Save(item.Parameter());
    // Cuts out the 19 bytes after the leading 4-byte word; the 11 inside counts what follows that
    // size field, two 4-byte words and the 3 characters: 4 + 4 + 3.
    const Bytes chunk(bytes.begin() + 4, bytes.begin() + 4 + 19);
    EXPECT_EQ(chunk, (Bytes{0xEF, 0xED, 0xDE, 0, 11, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c'}));
    // The leading word, the chunk and 8 trailing bytes make up the whole stream: 4 + 19 + 8 = 31.
    EXPECT_EQ(bytes.size(), 4u + 19u + 8u);
}

TEST(ScriptStreams, ActionWithOneScriptIsEightyBytes)
{
    TActionItem action;
    action.AddScript().SetID(5);
    const Bytes bytes = Save(action);

    // Twenty 4-byte words; 5 is the ID set above, and the 12 after it is the size of the empty
    // parameter stream that follows, the same 12 bytes as in the first test.
    Bytes expected;
    Put32(expected, 0x00AEEAEE);
    Put32(expected, 0x00AEEAED), Put32(expected, 8), Put32(expected, 0), Put32(expected, 0);
    // 40 is the byte count of the ten words of embedded script stream that follow, and 44 adds the
    // 4 bytes of that count itself.
    Put32(expected, 0x00AEEAEF), Put32(expected, 44), Put32(expected, 40);
    Put32(expected, 0x00BEEBEE);
    Put32(expected, 0x00BEEBEF), Put32(expected, 24), Put32(expected, 5), Put32(expected, 12);
    Put32(expected, 0x00DEEDEE), Put32(expected, 0x00DEEDE0), Put32(expected, 0);
    Put32(expected, 0x00BEEBE0), Put32(expected, 0);
    Put32(expected, 0x00AEEAE0), Put32(expected, 0);
    ASSERT_EQ(expected.size(), 80u);
    EXPECT_EQ(bytes, expected);
}

TEST(ScriptStreams, GroupRoundTripKeepsIdsCaptionsAndParameters)
{
    TActionGroup group;
    group.SetCaption("Group");
    TActionItem& first = group.AddAction();
    first.SetCaption("One");
    TScriptItem& script = first.AddScript();
    script.SetID(11);
    script.Parameter().AddInteger(-7);
    AddText(script, "http://example.org");
    script.Parameter().Add(9, 2, "zz"); // unknown kinds are kept
    group.AddAction().SetCaption("Two");

    TActionGroup copy;
    // The copy starts empty, so after loading it holds exactly the two saved actions.
    Load(copy, Save(group));
    ASSERT_EQ(copy.ActionCount(), 2);
    EXPECT_EQ(copy.Caption(), "Group");
    EXPECT_EQ(copy.Actions(0).ID(), first.ID());
    EXPECT_EQ(copy.Actions(1).ID(), group.Actions(1).ID());
    EXPECT_EQ(copy.Actions(0).Caption(), "One");
    EXPECT_EQ(copy.Actions(1).ScriptCount(), 0);
    const TScriptItem& read = copy.Actions(0).Scripts(0);
    EXPECT_EQ(read.ID(), 11);
    // Loading sets each script's owner to the action that read it.
    EXPECT_EQ(read.ActionOwner(), &copy.Actions(0));
    EXPECT_EQ(read.Parameter(), script.Parameter());
    EXPECT_EQ(read.Parameter().Items(0).AsInteger(), -7);
    EXPECT_EQ(read.Parameter().Items(1).AsText(), "http://example.org");
    // Saving the copy gives the same bytes, so a round trip loses and reorders nothing.
    EXPECT_EQ(Save(copy), Save(group));
}

TEST(ScriptStreams, WrongMarkersRaiseTheirMessagesButAGroupLoadsNothing)
{
    // Eight bytes whose first word matches none of the start markers.
    const Bytes wrong{1, 2, 3, 4, 0, 0, 0, 0};
    // Returns the message of the rtl::Exception thrown, or "no error" if the load finished, so a
    // missing throw shows up as a wrong message.
    auto message = [&](auto&& object) {
        try {
            Load(object, wrong);
        } catch (const rtl::Exception& e) {
            return e.message();
        }
        return std::string("no error");
    };
    EXPECT_EQ(message(TScriptParameter()), "Invalid script parameter stream.");
    EXPECT_EQ(message(TScriptItem()), "Invalid script item stream.");
    EXPECT_EQ(message(TActionItem()), "Invalid action item stream.");
    EXPECT_THROW(Load(TScriptParameter(), wrong), EScriptParamErr);
    EXPECT_THROW(Load(TScriptItem(), wrong), EScriptItemErr);
    EXPECT_THROW(Load(TActionItem(), wrong), EActionItemErr);

    TActionGroup group;
    // A group given a wrong marker neither throws nor adds actions.
    EXPECT_NO_THROW(Load(group, wrong));
    EXPECT_EQ(group.ActionCount(), 0);
}

TEST(ScriptStreams, UnknownChunksAreSkippedByLengthAndLoadingAppends)
{
    TScriptItem item;
    item.Parameter().AddInteger(1);
    Bytes bytes = Save(item.Parameter());
    // An unknown chunk of 3 bytes after the start marker.
    Bytes extra;
    Put32(extra, 0x12345678), Put32(extra, 3);
    extra.insert(extra.end(), {9, 9, 9});
    // Inserted right after the 4-byte start marker, so it is the first chunk the loader meets.
    bytes.insert(bytes.begin() + 4, extra.begin(), extra.end());
    Load(item.Parameter(), bytes);
    // Loading adds to the parameters already there rather than replacing them, so the integer 1
    // appears twice: once from before and once read back.
    ASSERT_EQ(item.Parameter().Count(), 2);
    EXPECT_EQ(item.Parameter().Items(1).AsInteger(), 1);
}

TEST(ScriptStreams, TruncatedAndOverlongInputRaisesReadError)
{
    TActionItem action;
    TScriptItem& script = action.AddScript();
    AddText(script, "hello");
    const Bytes bytes = Save(action);
    // Every prefix shorter than the whole stream, the empty one included, must throw; the cut is
    // printed with a failure.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        TActionItem target;
        EXPECT_THROW(Load(target, Bytes(bytes.begin(), bytes.begin() + cut)), rtl::EReadError) << cut;
    }

    // A parameter claiming 2 GB of data is refused before anything is allocated.
    Bytes huge;
    Put32(huge, TScriptParameter::kStartMarker);
    Put32(huge, TScriptParameter::kParamTag), Put32(huge, 8), Put32(huge, 2), Put32(huge, 0x7FFFFFFF);
    EXPECT_THROW(Load(TScriptParameter(), huge), rtl::EReadError);

    // An embedded script stream cannot read past its stated size into the next chunk.
    Bytes shortEmbedded = Save(action);
    // Script chunk size field at offset 4 + 16 + 8: shrink it by 8.
    shortEmbedded[28] = static_cast<uint8_t>(shortEmbedded[28] - 8);
    EXPECT_THROW(Load(TActionItem(), shortEmbedded), rtl::EReadError);
}

TEST(ScriptExecution, RunsThroughTheHookOnlyWhenInstalled)
{
    // Clears any hook an earlier test left, so the first Run sees no hook.
    SetScriptCommandHook(nullptr);
    TActionItem action;
    action.AddScript().SetID(3);
    TScriptItem& second = action.AddScript();
    second.SetID(11);
    AddText(second, "u");
    QObject sender;
    second.SetActualSender(&sender);
    // Without a hook Run must not throw.
    EXPECT_NO_THROW(action.Run());

    std::vector<std::tuple<QObject*, int32_t, int>> calls;
    SetScriptCommandHook([&](QObject* s, int32_t id, const TScriptParameter& p) {
        calls.emplace_back(s, id, p.Count());
    });
    // Both scripts reach the hook in order: the first with no sender and no parameters, the second
    // with its sender and one parameter.
    action.Run();
    // Removed before calls goes out of scope, so no later Run reaches a hook bound to dead locals.
    SetScriptCommandHook(nullptr);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], std::make_tuple(static_cast<QObject*>(nullptr), 3, 0));
    EXPECT_EQ(calls[1], std::make_tuple(&sender, 11, 1));
}

TEST(ScriptItems, AssignCopiesIdAndParametersOnly)
{
    QObject sender;
    TActionItem owner;
    TScriptItem source;
    source.SetID(7);
    AddText(source, "x");
    source.SetActualSender(&sender);
    TScriptItem& target = owner.AddScript();
    target.Parameter().AddInteger(1);
    // Assign replaces the target's integer parameter with the source's, keeps the target's owner
    // and leaves the sender unset.
    target.Assign(source);
    EXPECT_EQ(target.ID(), 7);
    EXPECT_EQ(target.Parameter(), source.Parameter());
    EXPECT_EQ(target.ActualSender(), nullptr);
    EXPECT_EQ(target.ActionOwner(), &owner);

    TActionItem copy;
    copy.AddScript();
    // The copy's own empty script is replaced rather than kept, leaving one script with ID 7, and
    // the copy's ID reads 0.
    copy.Assign(owner);
    EXPECT_EQ(copy.ScriptCount(), 1);
    EXPECT_EQ(copy.Scripts(0).ID(), 7);
    EXPECT_EQ(copy.ID(), 0);
}

TEST(ScriptItems, JoiningAGroupDrawsAnUnusedIdOnce)
{
    TActionGroup group;
    // Replay the same draw twice: the second action must step past the first one's ID.
    services::StandardFunc().RandomSource().SetSeed(42);
    TActionItem& a = group.AddAction();
    services::StandardFunc().RandomSource().SetSeed(42);
    TActionItem& b = group.AddAction();
    EXPECT_NE(a.ID(), b.ID());
    EXPECT_GE(b.ID(), 0);

    TActionGroup other;
    const int32_t id = a.ID();
    // Moving to another group keeps the ID already drawn instead of drawing a new one.
    a.SetActionGroup(&other);
    EXPECT_EQ(a.ID(), id);
    EXPECT_EQ(a.ActionGroup(), &other);
}
