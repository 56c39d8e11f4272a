/*
 * Checks when interstitials, the banner and the extra-card offer may be shown, and which reward
 * and icon a video gives. A typical test writes replacement JSON tables, sets the player, clock or
 * fake services, and then asks a freshly built validator or calculator. The interstitial tests
 * share one static saved record, which holds the count of the day and the date of the last reset,
 * so shows made through one validator count against the next. Tables that a test does not write
 * keep their bundled rows, and some expectations rest on those.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "AdsGameFixture.h"
#include "commerce/ads/AdsRewardCalculator.h"
#include "commerce/ads/ExtraCardConditionValidator.h"
#include "commerce/ads/GameAdsSeams.h"
#include "commerce/ads/ProgressiveAdsIcons.h"
#include "commerce/ads/TornelInterstitialConditionValidator.h"
#include "monetization/ads/ProgressiveAdsState.h"
#include "services/SaveData.h"
#include "support/LogCapture.h"

namespace AdsGameTest {
namespace {

using Corvalis::Ads::TornelInterstitialConditionValidator;
using Corvalis::Services::SaveData;
using Orvex::ZQAdsImplementation::Rewardtype;
using std::chrono::hours;
using std::chrono::minutes;

// Builds one JSON object by plain concatenation. Strings are quoted but not escaped, so a code or
// platform that holds a quote would break the table.
std::string CountryRow(const std::string& code, const std::string& platform, bool enabled, bool showToPayers,
                       int minLevel, int interval, int maxPerDay) {
    return R"({"country_code": ")" + code + R"(", "platform": ")" + platform + R"(", "is_enabled": )" +
           (enabled ? "true" : "false") + R"(, "show_to_payers": )" + (showToPayers ? "true" : "false") +
           R"(, "min_user_level": )" + std::to_string(minLevel) +
           R"(, "min_interval_between_interstitial": )" + std::to_string(interval) + R"(, "max_per_day": )" +
           std::to_string(maxPerDay) + "}";
}

class InterstitialRules : public AdsGameTest {
protected:
    // One country row for the platform "ios" (the platform of a non-Android
    // device), interval 0 unless given.
    void Countries(const std::vector<std::string>& rows) {
        std::string text = "[";
        // The text starts as "[", so a size above 1 means that a row was already added: commas
        // come only between rows, and an empty list gives "[]".
        for (const auto& row : rows) text += (text.size() > 1 ? "," : "") + row;
        Write("table_InterstitialsCountrySettings.json", text + "]");
    }
    // The default minimum level of 5 lies below the fixture's level 20 and the default interval is
    // 0, so with the defaults only the daily maximum can stop a series of shows.
    void OneRow(bool showToPayers = false, int maxPerDay = 3, int interval = 0, int minLevel = 5) {
        Countries({CountryRow("US", "ios", true, showToPayers, minLevel, interval, maxPerDay)});
    }
    void ResetHour(int hour) {
        Write("table_InterstitialsSettings.json",
              R"([{"id": 0, "reset_hour": )" + std::to_string(hour) + "}]");
    }
    // Shows interstitials while allowed, up to `limit`; how many were shown.
    int ShowWhileAllowed(TornelInterstitialConditionValidator& validator, int limit = 20) {
        // The limit ends the loop when the validator never refuses. A result equal to the limit
        // therefore means "not refused so far", so expected counts must stay below 20.
        int shown = 0;
        while (shown < limit && validator.CanShowAd()) {
            // Reporting the show is what raises the saved count; without it CanShowAd would give
            // the same answer each time round.
            validator.OnAdShown(true);
            ++shown;
        }
        return shown;
    }
    TornelInterstitialConditionValidator Validator() {
        return TornelInterstitialConditionValidator(profiles, &rate);
    }

    // Passed by pointer to each validator, so a test can change canShow after the validator was
    // built.
    FakeRatePopup rate;
};

// Each case: reset hour, the saved date and the local time now (both from
// midnight of the first day), and whether the count is reset.
struct ResetCase {
    const char* name;
    int resetHour;
    std::chrono::minutes saved;
    std::chrono::minutes now;
    bool reset;
};

// Runs on the interstitial fixture for its clock and saved record, once for each ResetCase.
class DailyReset : public InterstitialRules, public testing::WithParamInterface<ResetCase> {};

TEST_P(DailyReset, ResetsTheCountWhenTheBoundaryHasPassedOrTheDateLiesAhead) {
    const ResetCase& c = GetParam();
    SaveData::InterstitialRecord& record = SaveData::InterstitialData();
    // Turns an offset from the first midnight into the text form that the record keeps. An offset
    // of 3 hours gives "2024-03-10T03:00:00.0000000+00:00", and 34 hours carries over to 10:00 on
    // 2024-03-11.
    const auto at = [](std::chrono::minutes m) {
        const auto t = std::chrono::floor<std::chrono::seconds>(Day(0) + m);
        const auto day = std::chrono::floor<std::chrono::days>(t);
        const std::chrono::year_month_day date(day);
        const std::chrono::hh_mm_ss time(t - day);
        char text[48];
        std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.0000000+00:00", int(date.year()),
                      unsigned(date.month()), unsigned(date.day()), int(time.hours().count()),
                      int(time.minutes().count()), int(time.seconds().count()));
        return std::string(text);
    };
    record.dateTime = at(c.saved);
    // A count other than zero, so that a reset can be told from a count left alone.
    record.amountShowedToday = 2;
    SetLocalNow(Day(0) + c.now);

    TornelInterstitialConditionValidator::ResetDailyCountIfNeeded(c.resetHour);

    // Count and date go together: a reset clears the count and replaces the date, and without a
    // reset both stay as saved.
    EXPECT_EQ(record.AmountShowedToday(), c.reset ? 0 : 2);
    EXPECT_EQ(record.DateTime() == at(c.saved), !c.reset);
}

// With reset hour 4, a date saved at 03:00 and tested at 04:01 has 04:00 in between and is reset.
// Saved at 05:00, it outlasts 16:01 the same day and 03:59 the next, and is reset at 04:01. An
// hour of 28 leaves 28 % 24 = 4, and -20 is expected to act as 4 does: a reset at 04:01, none at
// 03:30. A date saved ahead of the clock (10:00 tomorrow, read at 12:00 today) is reset although
// no boundary lies between.
INSTANTIATE_TEST_SUITE_P(
    Cases, DailyReset,
    testing::Values(
        ResetCase{"ResetAt3TestedAfter4", 4, hours(3), hours(4) + minutes(1), true},
        ResetCase{"ResetAt3TestedBefore4", 4, hours(3), hours(3) + minutes(59), false},
        ResetCase{"ResetAt5TestedAfter4Today", 4, hours(5), hours(4) + minutes(1) + hours(12), false},
        ResetCase{"ResetAt5TestedBefore4Tomorrow", 4, hours(5), hours(24 + 3) + minutes(59), false},
        ResetCase{"ResetAt5TestedAfter4Tomorrow", 4, hours(5), hours(24 + 4) + minutes(1), true},
        ResetCase{"HourAbove24TakesItsRemainder", 28, hours(3), hours(4) + minutes(1), true},
        ResetCase{"NegativeHourKeepsItsSign", -20, hours(3), hours(4) + minutes(1), true},
        ResetCase{"NegativeHourBeforeItsBoundary", -20, hours(3), hours(3) + minutes(30), false},
        ResetCase{"SavedDateInTheFuture", 4, hours(24 + 10), hours(12), true}),
    [](const testing::TestParamInfo<ResetCase>& info) { return std::string(info.param.name); });

// The date is still the minimum after the validator is built, so it is the first CanShowAd call
// that resets the record and stamps the date, not the construction.
TEST_F(InterstitialRules, AFreshRecordIsResetAtTheFirstTestAndSaved) {
    ResetHour(4);
    OneRow();
    auto validator = Validator();
    EXPECT_EQ(SaveData::InterstitialData().DateTime(), Corvalis::Services::MinDateTime);
    EXPECT_TRUE(validator.CanShowAd());
    EXPECT_NE(SaveData::InterstitialData().DateTime(), Corvalis::Services::MinDateTime);
}

TEST_F(InterstitialRules, TheDailyMaximumLimitsTheShowsOfADay) {
    ResetHour(4);
    OneRow(false, 3);
    auto validator = Validator();
    EXPECT_EQ(ShowWhileAllowed(validator), 3) << "the fourth request of the day is refused";
    // A show reported as failed must leave the count at 3, or failures would use up the player's
    // daily allowance.
    validator.OnAdShown(false);
    EXPECT_EQ(SaveData::InterstitialData().AmountShowedToday(), 3) << "a failed show counts nothing";

    // Only 16 hours and 1 minute after the first shows: the new day starts at the reset hour, not
    // 24 hours after a show.
    SetLocalNow(Day(1) + hours(4) + minutes(1));
    EXPECT_EQ(ShowWhileAllowed(validator), 3) << "a new day after the reset hour";
}

// Zero is a real limit and not "unlimited": even the first request, with nothing shown yet, is
// refused. The settings row comes from the bundled table.
TEST_F(InterstitialRules, AMaximumOfZeroNeverShows) {
    OneRow(false, 0);
    auto validator = Validator();
    EXPECT_FALSE(validator.CanShowAd());
}

// The maximum of 10 keeps the daily limit out of the way. Time passes only as engine frames: 29 s
// is short of the interval of 30, and another 1.5 s makes 30.5 and passes it. The same two steps
// after the show prove that OnAdShown(true) starts the interval again.
TEST_F(InterstitialRules, TheIntervalRunsFromTheStartOfTheApplicationAndFromEachShow) {
    OneRow(false, 10, 30);
    auto validator = Validator();
    RunSeconds(29);
    EXPECT_FALSE(validator.CanShowAd()) << "the first interstitial waits for the interval after start";
    RunSeconds(1.5);
    ASSERT_TRUE(validator.CanShowAd());
    validator.OnAdShown(true);
    RunSeconds(29);
    EXPECT_FALSE(validator.CanShowAd());
    RunSeconds(1.5);
    EXPECT_TRUE(validator.CanShowAd());
}

TEST_F(InterstitialRules, PayersSeeInterstitialsOnlyWhereTheRowShowsToPayersAndNeverTheBanner) {
    // "US" keeps interstitials from payers (and so has the banner), "GB" shows them to payers.
    Countries({CountryRow("US", "ios", true, false, 5, 0, 9), CountryRow("GB", "ios", true, true, 5, 0, 9)});
    struct Case {
        const char* country;
        bool payer;
        bool ad;
        bool banner;
    };
    // The four pairs of payer and row flag. The ad is refused only to a payer whose row hides ads
    // from payers; the banner needs both a non-payer and a row that does not show to payers, so
    // "GB" has no banner for anyone.
    for (const Case& c : {Case{"US", false, true, true}, Case{"US", true, false, false},
                          Case{"GB", true, true, false}, Case{"GB", false, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.country << ", payer " << c.payer);
        profiles.profile.CountryCode = c.country;
        SignIn(c.payer);
        // Built after the country and the payer flag are set, so the answer cannot depend on
        // whether a validator reads them early or late.
        auto validator = Validator();
        EXPECT_EQ(validator.CanShowAd(), c.ad);
        EXPECT_EQ(validator.CanShowBanner(), c.banner);
    }
}

// The row asks for level 25 while the player starts at 20. Reaching exactly 25 is enough, and the
// same validator notices it, so the level is not fixed at construction. The rate prompt is
// switched on last, when everything else allows the ad, so it alone explains the refusal.
TEST_F(InterstitialRules, TheLevelAndTheRatePromptEachRefuse) {
    OneRow(false, 3, 0, 25);
    auto validator = Validator();
    EXPECT_FALSE(validator.CanShowAd()) << "below min_user_level";
    EXPECT_FALSE(validator.CanShowBanner());

    profiles.profile.Level = 25;
    EXPECT_TRUE(validator.CanShowAd());
    EXPECT_TRUE(validator.CanShowBanner());
    rate.canShow = true;
    EXPECT_FALSE(validator.CanShowAd()) << "an interstitial never competes with the rate prompt";
}

TEST_F(InterstitialRules, TheInterstitialsSwitchOffRefusesTheAdAndTheBanner) {
    OneRow();
    // The minimum level of 0 leaves is_active as the only reason to refuse.
    Write("table_FeaturesSettings.json", R"([{"id": "interstitials", "is_active": false, "min_level": 0}])");
    auto validator = Validator();
    EXPECT_FALSE(validator.CanShowAd());
    EXPECT_FALSE(validator.CanShowBanner());
}

TEST_F(InterstitialRules, ACountryWithoutARowForThePlatformFallsBackToTheUnknownRow) {
    // The daily maximum marks which row was used: 9 for the two Android rows, 2 for the unknown
    // row of "ios" and 4 for "us". A row of another platform does not count, even when its country
    // matches.
    Countries({CountryRow("FR", "android", true, false, 5, 0, 9),
               CountryRow("unknown", "android", false, false, 5, 0, 9),
               CountryRow("UNKNOWN", "ios", true, false, 5, 0, 2),
               CountryRow("us", "ios", true, false, 5, 0, 4)});
    profiles.profile.CountryCode = "FR";
    auto french = Validator();
    EXPECT_EQ(ShowWhileAllowed(french), 2) << "the unknown row of the platform, found ignoring case";

    // Both validators count in the same saved record. Without this the two French shows would
    // remain and the American validator would reach 4 after only two more.
    SaveData::InterstitialData().ResetNumberOfInterstitialShowedToday();
    profiles.profile.CountryCode = "US";
    auto american = Validator();
    EXPECT_EQ(ShowWhileAllowed(american), 4) << "the country's own row, ignoring case";
}

TEST_F(InterstitialRules, WithoutACountryRowOrSettingsRowEverythingIsRefusedWithALogLine) {
    // Created before the validator, so that a warning logged at construction or by either call is
    // captured.
    CorvaTest::LogCapture logs;
    // The player is from "US" and there is no unknown row to fall back on. The minimum level of 0
    // rules out a refusal by level.
    Countries({CountryRow("FR", "ios", true, false, 0, 0, 9)});
    auto validator = Validator();
    EXPECT_FALSE(validator.CanShowAd());
    EXPECT_FALSE(validator.CanShowBanner());
    EXPECT_TRUE(
        logs.Contains(Platform::LogLevel::Warning, TornelInterstitialConditionValidator::MissingRowsMessage));
}

// The country row alone would allow the ad, so both tables must supply a row. An empty settings
// table does not fall back to a default reset hour.
TEST_F(InterstitialRules, WithoutTheSettingsRowEverythingIsRefused) {
    OneRow();
    Write("table_InterstitialsSettings.json", "[]");
    auto validator = Validator();
    EXPECT_FALSE(validator.CanShowAd());
    EXPECT_FALSE(validator.CanShowBanner());
}

// ---- the extra-card offer ---------------------------------------------------------

class FakeExtraCardAdManagers final : public Corvalis::Ads::IGameAdManagers {
public:
    // Null until a test sets it; the test chooses the state and no cycle runs by itself.
    std::shared_ptr<Orvex::ZQAdsImplementation::ProgressiveAdsState> ProgressiveState() override {
        return progressive;
    }
    std::shared_ptr<Orvex::ZQAdsImplementation::ProgressiveAdsState> ExtraCardState() override {
        return extraCard;
    }
    // Answers from the flag without loading anything, so "loaded" can change between two calls.
    bool PreloadExtraCardAd() override { return loaded; }

    std::shared_ptr<Orvex::ZQAdsImplementation::ProgressiveAdsState> progressive;
    std::shared_ptr<Orvex::ZQAdsImplementation::ProgressiveAdsState> extraCard;
    bool loaded = true;
};

// A state in cycle 1 with half of its 3600 s left, so that only the video index and the depleted
// flag differ between tests.
std::shared_ptr<Orvex::ZQAdsImplementation::ProgressiveAdsState> State(std::uint32_t video, bool depleted) {
    return std::make_shared<Orvex::ZQAdsImplementation::ProgressiveAdsState>(1, video, 3600, 1800, depleted);
}

TEST_F(AdsGameTest, TheExtraCardOfferIsRefusedOnceThePackShowedTheMaximumOfCards) {
    FakeExtraCardAdManagers managers;
    managers.extraCard = State(1, false);
    Corvalis::Ads::ExtraCardConditionValidator validator(profiles,
                                                         managers);  // bundled row: level 5, 3 cards
    // The argument is the number of cards already shown. With a maximum of 3, a count of 2 still
    // leaves room for the third card and a count of 3 is refused: the bound is "at least the
    // maximum".
    EXPECT_TRUE(validator.CanShowAd(2));
    EXPECT_FALSE(validator.CanShowAd(3));
    EXPECT_TRUE(validator.HasReceivedTooManyRewards(3));
    EXPECT_FALSE(validator.HasReceivedTooManyRewards(2));
}

TEST_F(AdsGameTest, TheExtraCardOfferNeedsTheLevelACycleNotDepletedAndALoadedVideo) {
    FakeExtraCardAdManagers managers;
    Corvalis::Ads::ExtraCardConditionValidator validator(profiles, managers);
    // extraCard is still null here, so a cycle state that has not arrived does not refuse the
    // offer; only a depleted one does.
    EXPECT_TRUE(validator.CanShowAd(0));
    managers.extraCard = State(2, true);
    EXPECT_FALSE(validator.CanShowAd(0)) << "depleted";
    managers.extraCard = State(2, false);
    managers.loaded = false;
    EXPECT_FALSE(validator.CanShowAd(0)) << "not loaded";
    // Each condition is put right before the next is broken, so every refusal has a single cause.
    managers.loaded = true;
    profiles.profile.Level = 4;
    EXPECT_FALSE(validator.CanShowAd(0)) << "below min_level";
}

TEST_F(AdsGameTest, WithoutTheExtraCardRowTheOfferIsRefusedWithALogLine) {
    CorvaTest::LogCapture logs;
    Write("table_RewardedAdsExtraCardSettings.json", "[]");
    FakeExtraCardAdManagers managers;
    Corvalis::Ads::ExtraCardConditionValidator validator(profiles, managers);
    EXPECT_FALSE(validator.CanShowAd(0));
    EXPECT_TRUE(logs.Contains(Platform::LogLevel::Warning,
                              Corvalis::Ads::ExtraCardConditionValidator::MissingRowMessage));
}

// ---- rewards and icons ---------------------------------------------------------------

class Rewards : public AdsGameTest {
protected:
    // The base fixture is constructed first, so the profiles exist before the calculator takes
    // them.
    Corvalis::Ads::AdsRewardCalculator calculator{profiles};
    const std::string action = Corvalis::Ads::AdsRewardCalculator::CyclicVideoAdsActionId;
};

TEST_F(Rewards, AProductRowOfTheLevelRangeElseACardPackElseTheRangeOfCards) {
    // Each video is looked up in the product rows, then the pack rows, then the card rows. Video 0
    // at level 20 skips the range 1-10 and takes 11-20, giving "x250". Video 1 has a product row,
    // but for levels 30-40, so its pack is used.
    Write("table_ProgressiveAdsProductRewards.json", R"([
      {"id": 0, "action_id": "cyclic_video_ads", "video_index": 0, "level_min": 1, "level_max": 10,
       "product": "coin", "property": "amount", "value": 100},
      {"id": 1, "action_id": "cyclic_video_ads", "video_index": 0, "level_min": 11, "level_max": 20,
       "product": "coin", "property": "amount", "value": 250},
      {"id": 2, "action_id": "cyclic_video_ads", "video_index": 1, "level_min": 30, "level_max": 40,
       "product": "gem", "property": "amount", "value": 5}])");
    Write("table_ProgressiveAdsGachaRewards.json", R"([
      {"id": 0, "action_id": "cyclic_video_ads", "video_index": 1, "pack_type": "pack_tier1_gold"}])");
    // The amounts of video 2 stand in the order 3, 1, 2, so "1 - 3" can only come from the
    // smallest and the largest, not from the first and last rows. The single row of video 3 serves
    // as both ends.
    Write("table_ProgressiveAdsCardsRewards.json", R"([
      {"id": 0, "action_id": "cyclic_video_ads", "video_index": 2, "amount": 3},
      {"id": 1, "action_id": "cyclic_video_ads", "video_index": 2, "amount": 1},
      {"id": 2, "action_id": "cyclic_video_ads", "video_index": 2, "amount": 2},
      {"id": 3, "action_id": "cyclic_video_ads", "video_index": 3, "amount": 2}])");

    const auto rewards = calculator.GetAdRewards(action, {0, 1, 2, 3, 4});
    // Stops the test before the indexing below. There is one record for each requested index, in
    // the order asked, even for video 4, which has no row.
    ASSERT_EQ(rewards.size(), 5u);
    EXPECT_EQ(rewards[0].Type, Rewardtype::Product);
    EXPECT_EQ(rewards[0].Product, "coin");
    EXPECT_EQ(rewards[0].Property, "amount");
    EXPECT_EQ(rewards[0].AmountText, "x250") << "level 20: the second row's range, both ends inclusive";
    EXPECT_EQ(rewards[1].Type, Rewardtype::Gacha) << "the gem row is outside the level range";
    EXPECT_EQ(rewards[1].GachaPackType, "pack_tier1_gold");
    EXPECT_EQ(rewards[1].AmountText, "x1");
    EXPECT_EQ(rewards[2].Type, Rewardtype::Cards);
    EXPECT_EQ(rewards[2].AmountText, "1 - 3");
    EXPECT_EQ(rewards[3].AmountText, "2 - 2");
    EXPECT_EQ(rewards[4].Type, Rewardtype::Product);
    EXPECT_EQ(rewards[4].AmountText, "") << "no row: the default record";
    EXPECT_TRUE(calculator.GetAdRewards("extra_card_video_ads", {0})[0].Product.empty()) << "another action";
}

// Rows are found by counting ids up from 0. The gap after id 0 hides id 5, whose amount would
// otherwise make the text "4 - 9".
TEST_F(Rewards, RowsWhoseIdsAreNotConsecutiveFromZeroAreNotFound) {
    Write("table_ProgressiveAdsCardsRewards.json", R"([
      {"id": 0, "action_id": "cyclic_video_ads", "video_index": 7, "amount": 4},
      {"id": 5, "action_id": "cyclic_video_ads", "video_index": 7, "amount": 9}])");
    EXPECT_EQ(calculator.GetAdRewards(action, {7})[0].AmountText, "4 - 4");
}

TEST_F(Rewards, IconsByCardsPackTypeAndCoinWithTheVideoIndexAndNoneWithoutAnEntry) {
    // The bundled rows: coins at videos 0 and 3, a gem at 1, cards at 2, a gold pack at 5.
    const auto coin = calculator.GetAdRewardIcon(action, 3);
    // A missing icon is a null texture, so this has to stop the test before the name is read.
    ASSERT_NE(coin.Texture, nullptr);
    EXPECT_EQ(coin.Texture->Name(), "ProgressiveAds/coin3");
    EXPECT_FLOAT_EQ(coin.Scale, 1.1f);
    EXPECT_FLOAT_EQ(coin.PositionOffset.y, -4);
    EXPECT_EQ(calculator.GetAdRewardIcon(action, 2).Texture->Name(), "ProgressiveAds/cards");
    EXPECT_EQ(calculator.GetAdRewardIcon(action, 5).Texture->Name(), "ProgressiveAds/pack_tier1_gold");
    // Coin1() is the entry with the key "coin3": the number in the accessor is not the number in
    // the key.
    EXPECT_EQ(Corvalis::Ads::ProgressiveAdsIcon::Coin1(),
              Corvalis::Ads::ProgressiveAdsIcons::GetItem("coin3"));

    CorvaTest::LogCapture logs;
    // Video 9 has no reward, so its product is empty, and the warning quotes that empty name along
    // with the action and the video.
    EXPECT_EQ(calculator.GetAdRewardIcon(action, 9).Texture, nullptr) << "no reward, no icon";
    EXPECT_TRUE(
        logs.Contains(Platform::LogLevel::Warning,
                      "[AdsRewardCalculator] No reward icon for \"\" (action \"cyclic_video_ads\", video 9): "
                      "no icon is shown."));
}

}  // namespace
}  // namespace AdsGameTest
