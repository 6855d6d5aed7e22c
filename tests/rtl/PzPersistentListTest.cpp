/*
 * Checks the persistent list's capacity growth, its Added and Deleted notifications, and the
 * index, capacity and count errors it raises as EListError.
 */
#include "rtl/Exceptions.h"
#include "rtl/PzPersistentList.h"

#include <gtest/gtest.h>

using namespace rtl;

namespace {

// Records every notification in order, so a test can see which items were reported and with which
// action.
class RecordingList : public TPzPersistentList {
public:
    std::vector<std::pair<TPzPersistent*, Action>> events;
    void Notify(TPzPersistent* item, Action action) override { events.emplace_back(item, action); }
};

} // namespace

TEST(PzPersistentList, GrowthSteps)
{
    const struct {
        int from, to;
    } cases[] = {{0, 4}, {4, 8}, {8, 12}, {9, 25}, {64, 80}, {65, 81}, {100, 125}};
    // The cases pin the growth step: 4 while capacity is at most 8, 16 up to 64, and a quarter of
    // the capacity above that, e.g. 100 grows by 25 to 125.
    for (const auto& c : cases) {
        TPzPersistentList list;
        list.SetCapacity(c.from);
        // Filling the list to its capacity makes the following Add the one that has to grow it.
        list.SetCount(c.from);
        list.Add(nullptr);
        EXPECT_EQ(list.Capacity(), c.to) << "from " << c.from;
    }
}

TEST(PzPersistentList, NotifiesAddAndDeleteOfRealItemsOnly)
{
    TPzPersistent a, b;
    RecordingList list;
    EXPECT_EQ(list.Add(&a), 0);
    // A null item is stored but not reported, and deleting it at index 1 reports nothing either.
    list.Add(nullptr);
    list.Add(&b);
    list.Delete(1);
    list.Delete(0);
    ASSERT_EQ(list.events.size(), 3u);
    EXPECT_EQ(list.events[0], std::make_pair(&a, TPzPersistentList::Added));
    EXPECT_EQ(list.events[1], std::make_pair(&b, TPzPersistentList::Added));
    EXPECT_EQ(list.events[2], std::make_pair(&a, TPzPersistentList::Deleted));
    EXPECT_EQ(list.Items(0), &b);

    // Growing the count pads the list with null entries.
    list.SetCount(3);
    EXPECT_EQ(list.Items(2), nullptr);
    list.SetCount(0); // shrinking deletes from the end
    EXPECT_EQ(list.events.back(), std::make_pair(&b, TPzPersistentList::Deleted));
    list.Clear();
    EXPECT_EQ(list.Capacity(), 0);
}

TEST(PzPersistentList, OutOfRangeMessages)
{
    TPzPersistentList list;
    list.Add(nullptr);
    const auto message = [](auto&& call) {
        try {
            call();
        } catch (const EListError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { list.Items(1); }), "List index out of bounds (1)");
    EXPECT_EQ(message([&] { list.Delete(-1); }), "List index out of bounds (-1)");
    // Capacity 0 is refused because the list already holds one item.
    EXPECT_EQ(message([&] { list.SetCapacity(0); }), "List capacity out of bounds (0)");
    EXPECT_EQ(message([&] { list.SetCount(134217728); }), "List count out of bounds (134217728)");
    EXPECT_EQ(message([&] { list.SetCount(-1); }), "List count out of bounds (-1)");
}
