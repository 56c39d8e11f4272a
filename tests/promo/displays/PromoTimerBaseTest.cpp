/*
 * Checks that countdown labels follow an offer's end date, in a plain and a rich text version that
 * must always agree. A timer takes its offer through SetOffer, writes its label at once and then
 * rewrites it as frames run. Without an offer, or after the offer is deleted, its time string is
 * empty.
 */
#include <gtest/gtest.h>

#include "SetsFixture.h"
#include "platform/text/TextComponents.h"
#include "promo/displays/PromoTimerBase.h"

namespace PromoSetsTest {
namespace {

class PromoTimerTest : public SetsTest {
protected:
    // "Deal" ends 300 s after the start; "Deal<i>" 300 s after the start
    // plus i minutes and one second.
    PromoTimerTest() {
        std::vector<std::pair<std::string, std::string>> offers;
        for (int i = 0; i < 4; ++i) {
            const std::string name = i == 0 ? "Deal" : "Deal" + std::to_string(i);
            // Each case moves the clock on by 61 seconds, so offer i ends 61 * i seconds later.
            // Case 2, for example, starts at 122 and its offer ends at 422, which again leaves
            // exactly 300 seconds.
            offers.push_back({name, R"({"endDate": )" + std::to_string(Start + 300 + 61 * i) + "}"});
        }
        Load(offers);
    }
    // A plain and a rich countdown on their own nodes.
    void MakeTimers() {
        Platform::GameObject* plainNode = Node("Plain");
        plainLabel = plainNode->AddComponent<Platform::UiText>();
        plain = plainNode->AddComponent<PS::PromoTimer>();
        Platform::GameObject* richNode = Node("Rich");
        richLabel = richNode->AddComponent<Platform::RichText>();
        rich = richNode->AddComponent<PS::PromoTimerTextroComponent>();
    }
    // MakeTimers replaces these pointers on each call, so they refer to the newest pair of nodes.
    PS::PromoTimer* plain = nullptr;
    PS::PromoTimerTextroComponent* rich = nullptr;
    Platform::UiText* plainLabel = nullptr;
    Platform::RichText* richLabel = nullptr;
};

TEST_F(PromoTimerTest, CountsTheOffersRemainingTimeDownEveryFrame) {
    struct Case {
        const char* name;
        const char* originalString;
        bool localize;
        std::uint32_t parts;
        const char* atStart;
        const char* aMinuteLater;
    };
    // After 61 of the 300 seconds, 239 remain, which is 3 minutes and 59 seconds. With one part
    // the seconds are cut off and not rounded, so the text is "03m".
    const Case cases[] = {
        {"time alone", "", false, 3, "05m 00s", "03m 59s"},
        {"template", "Ends in {0}", false, 3, "Ends in 05m 00s", "Ends in 03m 59s"},
        {"localized template", "ends {0}", true, 3, "[ends 05m 00s]", "[ends 03m 59s]"},
        {"one part", "", false, 1, "05m", "03m"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        PS::Offer& offer = OfferNamed(i == 0 ? "Deal" : "Deal" + std::to_string(i));
        MakeTimers();
        for (PS::PromoTimerBase* timer :
             {static_cast<PS::PromoTimerBase*>(plain), static_cast<PS::PromoTimerBase*>(rich)}) {
            // The text options are set before the offer, because SetOffer already produces the
            // text checked below without a frame.
            timer->originalString = c.originalString;
            timer->localizeString = c.localize;
            timer->numberOfDateComponents = c.parts;
            EXPECT_TRUE(timer->SetOffer(&offer));
        }
        EXPECT_EQ(plainLabel->GetText(), c.atStart);
        EXPECT_EQ(richLabel->GetText(), c.atStart);
        Advance(61);
        // Moving the clock does not run the timers, so a frame is needed before the labels are
        // read.
        Frames(1);
        EXPECT_EQ(plainLabel->GetText(), c.aMinuteLater);
        EXPECT_EQ(richLabel->GetText(), c.aMinuteLater);
    }
}

TEST_F(PromoTimerTest, WithoutAnOfferTheTextIsEmptyAndAnOfferGoneStopsTheCount) {
    MakeTimers();
    plainLabel->SetText("stale");
    plain->Setup();
    EXPECT_EQ(plainLabel->GetText(), "");
    EXPECT_FALSE(plain->SetOffer(nullptr));
    EXPECT_EQ(plain->GetTimeString(), "");

    ASSERT_TRUE(rich->SetOffer(&OfferNamed("Deal")));
    // The count is taken after the first text was written, so any later write would show up as a
    // difference.
    const int writes = richLabel->WriteCount();
    PS::PromoManager::Cleanup();  // the system deletes its offers
    Frames(2);
    EXPECT_EQ(richLabel->WriteCount(), writes);
    // The timer still exists but its offer is gone, so it has to notice this and return an empty
    // text instead of reading the deleted offer.
    EXPECT_EQ(rich->GetTimeString(), "");
}

}  // namespace
}  // namespace PromoSetsTest
