#pragma once

#include <string>

#include "core/LocalStorage.h"
#include "data/TableManager.h"
#include "profile/ProfileTestSupport.h"
#include "sdk/AdMediation.h"
#include "store/ads/AdManager.h"

namespace tolvaro::testing {

constexpr const char* kGetAdConfig = "logic.logicHandler.getAdConfigNew";
constexpr const char* kClaimAd = "logic.logicHandler.claimAdReward";
constexpr const char* kSpinUnit = "spin-unit";
constexpr const char* kCoinUnit = "coin-unit";
constexpr const char* kMergeUnit = "merge-unit";
constexpr const char* kWheelUnit = "wheel-unit";

// Spins 10 for the first two videos of the day and 20 from the third on; coins 5,000 then
// 8,000; the merge slot takes 600 s off an upgrade.
inline std::string AdConfigReply(int spinLimit = 3) {
    auto slot = [](int id, const char* unit, int limit, int type, int first, int later, int cd) {
        return R"({"id":)" + std::to_string(id) + R"(,"placementId":")" + unit +
               R"(","desc":"slot)" + std::to_string(id) + R"(","limitPerDay":)" +
               std::to_string(limit) +
               R"(,"countBonus":[{"countStart":1,"countEnd":2,"items":[{"itemType":)" +
               std::to_string(type) + R"(,"itemCount":)" + std::to_string(first) +
               R"(}]},{"countStart":3,"countEnd":-1,"items":[{"itemType":)" + std::to_string(type) +
               R"(,"itemCount":)" + std::to_string(later) + R"(}]}],"equipCDTime":)" +
               std::to_string(cd) + "}";
    };
    return std::string(R"({"type":"S2CGetAdConfigNew","errorCode":0,"clientConfig":{)") +
           R"("configRewardAd":[)" + slot(1, kSpinUnit, spinLimit, 2, 10, 20, 0) + "," +
           slot(2, kCoinUnit, 5, 0, 5000, 8000, 0) + "," + slot(3, kMergeUnit, 5, 0, 0, 0, 600) +
           "," + slot(4, kWheelUnit, 2, 0, 0, 0, 0) + "]}}";
}

// A logged-in player on island 3 whose ad service has its configuration and an SDK that is up.
class AdTest : public PlayerTest {
  protected:
    using Callback = sdk::AdMediation::Callback;

    void SetUp() override {
        PlayerTest::SetUp();
        StartPlayer(3);
        LocaleManager::Instance().Init();
        TableManager::ResetLocaleTexts();
        Ads().init();
        ASSERT_TRUE(Reply(kGetAdConfig, AdConfigReply()));
        Step(0);
        Step(0);
    }
    static AdManager& Ads() { return AdManager::Instance(); }
    static sdk::AdMediation& Sdk() { return sdk::AdMediation::Instance(); }
    // Makes a video of the unit ready.
    static void Fill(const std::string& unit) { Sdk().Deliver(Callback::Loaded, unit); }
    // Plays the callbacks the SDK tells for the shown video, one per frame.
    void Play(const std::string& unit, const std::vector<Callback>& order) {
        for (Callback c : order) {
            Sdk().Deliver(c, unit);
            Step(0);
        }
    }
    size_t LoadsOf(const std::string& unit) const {
        size_t n = 0;
        for (const auto& call : Sdk().Calls().CallsOf("AdMediation", "LoadRewardedAd"))
            n += call.args.at("adUnitId").as_string() == unit;
        return n;
    }
};

}  // namespace tolvaro::testing
