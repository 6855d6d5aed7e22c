/*
 * Exercises the banner classes through their public calls. A TBanner keeps a picture whose size it
 * decodes by type, a URL, an interval and an event script, and it can stream and copy itself. A
 * TBanners list creates banners with distinct IDs. A TBannerContainer refers to banners of such a
 * list, takes each dimension from its largest banner, and when read resolves stored IDs through
 * the list its TBannerContainerManager was given. A TBannerSwitcher walks a container's banners on
 * a timer, each for its own interval, and the managers own and free what they create.
 */
#include "TestPictures.h"

#include "package/BannerContainer.h"
#include "package/BannerSwitcher.h"
#include "package/StreamIO.h"
#include "rtl/MemoryStream.h"
#include "services/PzFunc.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

using namespace package;
using rtl::TMemoryStream;

TEST(Banner, EventElevenCarriesTheUrlAsItsOnlyParameter)
{
    TBanner banner;
    banner.SetURL("http://example.org");
    // The URL is set first, so event 11 has it to copy into the script's one text parameter.
    banner.SetEventID(11);
    EXPECT_EQ(banner.Script().ID(), 11);
    ASSERT_EQ(banner.Script().Parameter().Count(), 1);
    EXPECT_EQ(banner.Script().Parameter().Items(0).kind, TScriptParam::kText);
    EXPECT_EQ(banner.Script().Parameter().Items(0).AsText(), "http://example.org");
    // Switching to event 5 drops the URL parameter again, leaving the script with none.
    banner.SetEventID(5);
    EXPECT_EQ(banner.Script().ID(), 5);
    EXPECT_EQ(banner.Script().Parameter().Count(), 0);
}

TEST(Banner, DecodesItsPictureSizeByType)
{
    TBanner banner;
    banner.SetData(testpictures::Jpeg(100, 50), TTypeData::tdJPG);
    EXPECT_EQ(banner.Width(), 100);
    EXPECT_EQ(banner.Height(), 50);
    banner.SetData(testpictures::Bmp(12, 34), TTypeData::tdBMP);
    EXPECT_EQ(banner.Width(), 12);
    EXPECT_EQ(banner.Height(), 34);
    // Type 7 is none of the known types, so the size stays 12 x 34 from the BMP before.
    banner.SetData({1, 2, 3}, static_cast<TTypeData>(7));
    EXPECT_EQ(banner.Width(), 12); // unknown type: unchanged
    // Three bytes that don't decode as a JPEG reset the size to 0 rather than keeping the old one.
    banner.SetData({1, 2, 3}, TTypeData::tdJPG);
    EXPECT_EQ(banner.Width(), 0);
}

TEST(Banner, StreamRoundTripSetsTheEventAfterTheUrl)
{
    TBanner banner;
    banner.SetID(1234);
    banner.SetName("ad");
    banner.SetURL("http://example.org");
    banner.SetPosition(-3, 4);
    banner.SetInterval(2500);
    banner.SetData(testpictures::Jpeg(20, 10), TTypeData::tdJPG);
    banner.SetEventID(11);
    TMemoryStream s;
    banner.SaveToStream(s);
    // The saved size is the three variable parts plus 33 bytes of fixed fields: here 2 for the
    // name, 18 for the URL and the JPEG's length.
    EXPECT_EQ(s.Size(), int64_t(banner.Name().size() + banner.URL().size() + banner.Data().size() + 33));

    s.SetPosition(0);
    TBanner read;
    // Reading must set the event after the URL, or event 11 would find no URL to carry and the
    // parameter checks below would fail.
    read.LoadFromStream(s);
    EXPECT_EQ(read.ID(), 1234u);
    EXPECT_EQ(read.Name(), "ad");
    EXPECT_EQ(read.Left(), -3);
    EXPECT_EQ(read.Interval(), 2500);
    EXPECT_EQ(read.Width(), 20);
    ASSERT_EQ(read.Script().Parameter().Count(), 1);
    EXPECT_EQ(read.Script().Parameter().Items(0).AsText(), "http://example.org");

    TBanner copy;
    // Assign copies the picture bytes together with the decoded size and the script's parameters.
    copy.Assign(read);
    EXPECT_EQ(copy.ID(), 1234u);
    EXPECT_EQ(copy.Data(), read.Data());
    EXPECT_EQ(copy.Height(), 10);
    EXPECT_EQ(copy.Script().Parameter(), read.Script().Parameter());
}

TEST(Banners, NewIdsAreUniqueAndCopiesKeepThem)
{
    TBanners list;
    // Seeding the random source the same way before each NewBanner gives both calls the same
    // random start, so distinct IDs show that NewBanner does more than take the draw.
    services::StandardFunc().RandomSource().SetSeed(9);
    TBanner& a = list.NewBanner();
    services::StandardFunc().RandomSource().SetSeed(9);
    TBanner& b = list.NewBanner();
    EXPECT_NE(a.ID(), b.ID());
    EXPECT_EQ(list.FindByID(b.ID()), &b);
    EXPECT_EQ(list.FindByID(a.ID() ^ b.ID() ^ 1), nullptr);

    TBanners copy;
    copy.NewBanner();
    // Assign replaces the banner already in copy rather than appending to it: two items, in order,
    // with the source's IDs.
    copy.Assign(list);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.Items(0).ID(), a.ID());
    EXPECT_EQ(copy.Items(1).ID(), b.ID());
}

TEST(BannerContainer, SizeIsTheLargestOfItsBanners)
{
    TBanners list;
    TBanner& wide = list.NewBanner();
    wide.SetData(testpictures::Bmp(100, 50), TTypeData::tdBMP);
    TBanner& tall = list.NewBanner();
    tall.SetData(testpictures::Bmp(120, 40), TTypeData::tdBMP);
    TBannerContainerManager manager;
    manager.SetBanners(&list);
    TBannerContainer& container = manager.NewContainer();
    EXPECT_EQ(container.Banners(), &list);
    // Before any Add the container is 0 x 0.
    EXPECT_EQ(container.Width(), 0);
    EXPECT_EQ(container.Height(), 0);
    container.Add(wide);
    container.Add(tall);
    // Width 120 comes from tall and height 50 from wide: each dimension is the largest over the
    // banners, not one banner's size.
    EXPECT_EQ(container.Width(), 120);
    EXPECT_EQ(container.Height(), 50);
}

TEST(BannerContainer, ReadingLeavesOutUnknownBannerIds)
{
    TBanners list;
    TBanner& known = list.NewBanner();
    TMemoryStream s;
    // Layout the container reads: ID, length-prefixed name, skin ID, banner count 2, the two
    // banner IDs, then left and top as signed values. known.ID() + 1 is not in the list, so that
    // ID is dropped and only known is kept.
    io::WriteU32(s, 77);
    io::WriteLengthText(s, "box");
    io::WriteU32(s, 5);
    io::WriteU32(s, 2);
    io::WriteU32(s, known.ID() + 1);
    io::WriteU32(s, known.ID());
    io::WriteI32(s, 10);
    io::WriteI32(s, 20);
    s.SetPosition(0);

    TBannerContainerManager manager;
    manager.SetBanners(&list);
    TBannerContainer& container = manager.NewContainer();
    container.LoadFromStream(s);
    EXPECT_EQ(container.ID(), 77u);
    EXPECT_EQ(container.Name(), "box");
    EXPECT_EQ(container.SkinID(), 5u);
    ASSERT_EQ(container.Count(), 1);
    EXPECT_EQ(&container.Items(0), &known);
    EXPECT_EQ(container.Left(), 10);
    EXPECT_EQ(container.Top(), 20);

    // A count far beyond the bytes is refused before the loop.
    TMemoryStream bad;
    // A count of 0x40000000 IDs would need 4 GiB at 4 bytes each, while the stream ends right
    // after the count.
    io::WriteU32(bad, 1), io::WriteLengthText(bad, ""), io::WriteU32(bad, 0), io::WriteU32(bad, 0x40000000);
    bad.SetPosition(0);
    EXPECT_THROW(manager.NewContainer().LoadFromStream(bad), rtl::EReadError);
}

TEST(BannerSwitcher, EachBannerStaysForItsOwnInterval)
{
    TBanners list;
    TBannerContainer container;
    for (int interval : {1000, 2000, 3000}) {
        TBanner& banner = list.NewBanner();
        banner.SetInterval(interval);
        container.Add(banner);
    }
    TBannerSwitcher switcher;
    switcher.SetBanners(&container);
    std::vector<int> shown;
    switcher.OnSwitchBanner = [&](TBannerSwitcher& s) { shown.push_back(s.BannerIndex()); };
    // Start shows banner 0 and sets the timer to its interval. Each Tick, called here by hand
    // rather than by the timer, shows the next banner and takes that banner's interval, wrapping
    // from 2 back to 0.
    switcher.Start();
    std::vector<int> intervals{switcher.TimerInterval()};
    for (int i = 0; i < 3; ++i) {
        switcher.Tick();
        intervals.push_back(switcher.TimerInterval());
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(intervals, (std::vector<int>{1000, 2000, 3000, 1000}));
    EXPECT_TRUE(switcher.TimerEnabled());
}

TEST(BannerSwitcher, RotatesOnTheEventLoop)
{
    TBanners list;
    TBannerContainer container;
    for (int interval : {5, 5}) {
        TBanner& banner = list.NewBanner();
        banner.SetInterval(interval);
        container.Add(banner);
    }
    TBannerSwitcher switcher;
    switcher.SetBanners(&container);
    std::vector<int> shown;
    switcher.OnSwitchBanner = [&](TBannerSwitcher& s) { shown.push_back(s.BannerIndex()); };
    switcher.Start();
    QElapsedTimer clock;
    clock.start();
    // With 5 ms intervals the real timer should give four switches well within the 5 s limit; each
    // processEvents call waits up to 50 ms for an event.
    while (shown.size() < 4 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + 4), (std::vector<int>{0, 1, 0, 1}));
}

TEST(BannerSwitcher, OneBannerIsShownOnceAndAnEmptyContainerNever)
{
    TBanners list;
    TBannerContainer container;
    TBanner& banner = list.NewBanner();
    banner.SetInterval(1); // ignored: a single banner stays
    container.Add(banner);
    TBannerSwitcher switcher;
    switcher.SetBanners(&container);
    int fired = 0;
    switcher.OnSwitchBanner = [&](TBannerSwitcher&) { ++fired; };
    switcher.Start();
    // A single banner is shown once by Start and gets timer interval 0; the 50 ms of events below
    // must bring no further switch.
    EXPECT_EQ(switcher.TimerInterval(), 0);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 50)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(fired, 1);

    TBannerContainer empty;
    switcher.SetBanners(&empty);
    // With no banners, neither Start nor Tick calls OnSwitchBanner, and the timer ends up
    // disabled.
    switcher.Start();
    switcher.Tick();
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(switcher.TimerEnabled());
}

TEST(BannerManagers, OwnWhatTheyCreate)
{
    TBannerSwitcherManager switchers;
    switchers.NewSwitcher();
    switchers.NewSwitcher();
    EXPECT_EQ(switchers.Count(), 2);
    switchers.Clear();
    EXPECT_EQ(switchers.Count(), 0);

    TBannerImageManager images;
    QObject parent;
    // NewImage creates the object with the given parent and keeps it in the manager's list, so it
    // shows among parent's children.
    QObject& image = images.NewImage<QObject>(&parent);
    EXPECT_EQ(parent.children().size(), 1);
    EXPECT_EQ(&images.Items(0), &image);
    images.Clear(); // freeing a child unlinks it from its parent
    EXPECT_EQ(parent.children().size(), 0);
    // After Clear the list is empty, so index 0 is out of range.
    EXPECT_THROW(images.Items(0), rtl::EListError);
}
