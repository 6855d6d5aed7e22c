/*
 * Checks the package's menu tree. It covers a round trip through WriteMenuTree and ReadMenuTree
 * over an in-memory stream, the older form read by ReadOldMenuTree, lookup and removal across
 * nested children, the cut that DisplayText applies, and the EReadError raised for truncated or
 * overly deep input. Sample builds two roots with two children under the first, and most cases
 * start from it.
 */
#include "package/MenuExRec.h"
#include "package/StreamIO.h"
#include "rtl/MemoryStream.h"

#include <gtest/gtest.h>

using namespace package;
using rtl::TMemoryStream;

namespace {

// The name is derived from the caption with an n prefix, so an item with an empty caption still
// has a name for DisplayText to fall back on.
std::unique_ptr<TMenuExRec> Item(uint32_t id, uint32_t parent, const std::string& caption, int32_t command)
{
    auto item = std::make_unique<TMenuExRec>();
    item->id = id;
    item->parentId = parent;
    item->name = "n" + caption;
    item->caption = caption;
    item->script.SetID(command);
    return item;
}

TMenuTree Sample()
{
    TMenuTree tree;
    tree.push_back(Item(1, 0, "&File", 0));
    tree[0]->children.push_back(Item(2, 1, "E&xit", 3));
    tree[0]->children.push_back(Item(3, 1, "-", -1));
    // The second root has an empty caption, popup placement, is hidden, holds a reserved value and
    // has one text parameter, so each of these fields differs from its default.
    tree.push_back(Item(4, 0, "", 11));
    tree[1]->placement = TMenuExRec::kPopupMenu;
    tree[1]->visible = 0;
    tree[1]->reserved = 77;
    AddText(tree[1]->script, "http://example.org");
    return tree;
}

} // namespace

TEST(MenuTree, RoundTripKeepsEveryField)
{
    TMemoryStream s;
    WriteMenuTree(s, Sample());
    s.SetPosition(0);
    const TMenuTree tree = ReadMenuTree(s);
    // Reading must consume exactly the bytes that were written, with nothing left over.
    EXPECT_EQ(s.Position(), s.Size());
    ASSERT_EQ(tree.size(), 2u);
    ASSERT_EQ(tree[0]->children.size(), 2u);
    const TMenuExRec& exit = *tree[0]->children[0];
    EXPECT_EQ(exit.id, 2u);
    EXPECT_EQ(exit.parentId, 1u);
    EXPECT_EQ(exit.caption, "E&xit");
    EXPECT_EQ(exit.script.ID(), 3);
    EXPECT_EQ(tree[0]->children[1]->script.ID(), -1);
    const TMenuExRec& link = *tree[1];
    EXPECT_EQ(link.placement, TMenuExRec::kPopupMenu);
    EXPECT_EQ(link.visible, 0);
    EXPECT_EQ(link.reserved, 77);
    // With an empty caption, DisplayText falls back to the name, which here is only the prefix n.
    EXPECT_EQ(link.DisplayText(), "n");
    ASSERT_EQ(link.script.Parameter().Count(), 1);
    EXPECT_EQ(link.script.Parameter().Items(0).AsText(), "http://example.org");
}

// A package's caption of megabytes is shown cut, never inside a UTF-8 character.
TEST(MenuTree, LongTextsAreCutForDisplay)
{
    // A text of exactly kMaxDisplayText bytes is shown unchanged; one more byte makes it cut and
    // end in an ellipsis.
    const std::string hundred(TMenuExRec::kMaxDisplayText, 'a');
    const std::string euro = "\xE2\x82\xAC"; // three bytes
    const struct {
        std::string caption, name, shown;
    } cases[] = {
        {"Exit", "nExit", "Exit"},
        {"", "nExit", "nExit"},
        {hundred, "", hundred},
        {hundred + "b", "", hundred + "..."},
        {std::string(4 << 20, 'x'), "", std::string(TMenuExRec::kMaxDisplayText, 'x') + "..."},
        {"", std::string(4 << 20, 'y'), std::string(TMenuExRec::kMaxDisplayText, 'y') + "..."},
        // A character across the cut (bytes 98..100, 99..101) goes whole; one before it stays.
        {std::string(98, 'a') + euro + "tail", "", std::string(98, 'a') + "..."},
        {std::string(99, 'a') + euro + "tail", "", std::string(99, 'a') + "..."},
        {std::string(97, 'a') + euro + "tail", "", std::string(97, 'a') + euro + "..."},
    };
    for (const auto& c : cases) {
        // Only the first 120 bytes go into the trace, so a 4 MiB caption does not flood the
        // failure output.
        SCOPED_TRACE(c.caption.substr(0, 120));
        TMenuExRec item;
        item.caption = c.caption;
        item.name = c.name;
        EXPECT_EQ(item.DisplayText(), c.shown);
    }
}

TEST(MenuTree, OldFormTakesTheCommandAsScriptId)
{
    TMemoryStream s;
    // Hand-written old form: one item with id 9 and parent 0, a byte, the name and caption texts,
    // another byte, command 24, a second integer, and finally a zero child count.
    io::WriteU32(s, 1);
    io::WriteU32(s, 9), io::WriteU32(s, 0), io::WriteU8(s, 1);
    io::WriteLengthText(s, "name"), io::WriteLengthText(s, "caption");
    io::WriteU8(s, 1), io::WriteI32(s, 24), io::WriteI32(s, 0);
    io::WriteU32(s, 0); // no children
    s.SetPosition(0);
    const TMenuTree tree = ReadOldMenuTree(s);
    ASSERT_EQ(tree.size(), 1u);
    EXPECT_EQ(tree[0]->id, 9u);
    // The old form has no script record; its command value, 24 here, becomes the script id.
    EXPECT_EQ(tree[0]->script.ID(), 24);
    EXPECT_EQ(tree[0]->caption, "caption");
    EXPECT_EQ(s.Position(), s.Size());
}

TEST(MenuTree, FindAndRemoveSearchTheWholeTree)
{
    TMenuTree tree = Sample();
    ASSERT_NE(FindMenu(tree, 3), nullptr);
    EXPECT_EQ(FindMenu(tree, 3)->caption, "-");
    EXPECT_EQ(FindMenu(tree, 99), nullptr);
    // Item 2 is a child rather than a root, so removal must search below the roots. The second
    // removal finds nothing and returns false.
    EXPECT_TRUE(RemoveMenu(tree, 2));
    EXPECT_EQ(tree[0]->children.size(), 1u);
    EXPECT_FALSE(RemoveMenu(tree, 2));
    int visited = 0;
    ForEachMenu(tree, [&](TMenuExRec&) { ++visited; });
    // After item 2 is removed, the tree holds roots 1 and 4 and child 3, so the visitor runs three
    // times.
    EXPECT_EQ(visited, 3);
}

TEST(MenuTree, TruncatedOrTooDeepTreesRaiseReadError)
{
    TMemoryStream s;
    WriteMenuTree(s, Sample());
    const auto bytes = s.Bytes();
    // Every third prefix of the stream, starting with the empty one and stopping short of the
    // whole stream, must throw EReadError rather than return a partial tree.
    for (size_t cut = 0; cut < bytes.size(); cut += 3) {
        TMemoryStream part(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut));
        EXPECT_THROW(ReadMenuTree(part), rtl::EReadError) << cut;
    }

    // Each level one item whose only child is the next level.
    TMenuTree deep;
    TMenuTree* level = &deep;
    // Builds kMaxDepth + 2 nested levels, so the chain is deeper than kMaxDepth whether or not the
    // reader counts the root level.
    for (int i = 0; i <= TMenuExRec::kMaxDepth + 1; ++i) {
        level->push_back(Item(i + 1, i, "x", 0));
        // Points at the new item's children, so the next pass nests one level further.
        level = &level->back()->children;
    }
    TMemoryStream d;
    WriteMenuTree(d, deep);
    d.SetPosition(0);
    // Writing accepts the deep tree; only reading it back must fail.
    EXPECT_THROW(ReadMenuTree(d), rtl::EReadError);
}
