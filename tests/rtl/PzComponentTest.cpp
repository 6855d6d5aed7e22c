#include "rtl/PzComponent.h"

#include <gtest/gtest.h>

#include <memory>

using namespace rtl;

namespace {

// A component with one published object property, "Partner".
class Linked : public TPzComponent {
public:
    TPzComponent* Partner = nullptr;
    void SetPartner(TPzComponent* partner)
    {
        Partner = partner;
        LinkComponentProperty(partner, "Partner");
    }

protected:
    void ClearComponentProperty(const std::string& name) override
    {
        if (name == "partner")
            Partner = nullptr;
    }
};

} // namespace

TEST(PzComponent, LinkedPropertyIsClearedWhenTheOtherGoesAway)
{
    Linked owner;
    auto partner = std::make_unique<TPzComponent>();
    owner.SetPartner(partner.get());
    partner.reset();
    EXPECT_EQ(owner.Partner, nullptr);

    // The other way round: a destroyed owner is no longer told anything.
    auto second = std::make_unique<TPzComponent>();
    {
        Linked shortLived;
        shortLived.SetPartner(second.get());
    }
    second.reset(); // must not touch the destroyed owner (ASan checks this)
}

TEST(PzComponent, UpdateBracketsHoldBackSingleChangesAndReportOnce)
{
    TPzComponent c;
    std::vector<std::string> changed;
    int together = 0;
    c.OnPropertyChanged = [&](TPzComponent* sender, const std::string& name, const QVariant& value) {
        EXPECT_EQ(sender, &c);
        changed.push_back(name + "=" + value.toString().toStdString());
    };
    c.OnPropertiesChanged = [&](TPzComponent* sender) {
        EXPECT_EQ(sender, &c);
        ++together;
    };

    c.PropertyChanged("Width", 5);
    c.BeginUpdate();
    c.BeginUpdate();
    c.PropertyChanged("Height", 7);
    c.EndUpdate();
    EXPECT_EQ(together, 0);
    c.EndUpdate();
    EXPECT_EQ(together, 1);
    EXPECT_EQ(changed, std::vector<std::string>{"Width=5"});

    c.EndUpdate(); // an unbalanced end clamps the counter at 0
    EXPECT_EQ(c.UpdateCount(), 0);
    c.SetNotifyEnabled(false);
    c.BeginUpdate();
    c.EndUpdate();
    EXPECT_EQ(together, 2);
}
