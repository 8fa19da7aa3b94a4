#pragma once

#include <boost/json/value.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ClientVersion.h"
#include "data/TableIsland.h"
#include "model/ActivityData.h"
#include "model/HProfile.h"
#include "model/Product.h"
#include "model/TargetInfo.h"
#include "net/messages/Protocol.h"

namespace tolvaro {

// The device's platform as the server knows it.
enum class PlatformType { IOS = 0, Android = 1, Facebook = 2, Amazon = 3 };

// The player's credentials for the connector. Sent only by the network manager once the
// connector's handshake is done.
class QKC2SLogin : public QKC2S {
  public:
    std::optional<std::string> udid;
    std::optional<std::string> fbToken;
    std::optional<std::string> fbId;
    std::optional<std::string> appleId;
    std::optional<std::string> oldUid;
    std::optional<std::string> oldFbId;
    std::optional<std::string> fbName;
    std::optional<std::string> fbFullName;
    int reconnect = 0;  // 1 for a relogin
    int appVersion = kClientVersion;
    int platform = static_cast<int>(PlatformType::IOS);  // 1 on Android, 0 elsewhere

    std::string Route() const override { return "connector.entryHandler.login"; }
    // The account keys always go out (an absent one as null); names and former ids only when
    // they hold text.
    json::object ToJson() const override;
};

// The player's whole initial state, and the server clock.
class QKS2CLogin : public QKS2C {
  public:
    static std::shared_ptr<QKS2CLogin> Create() { return std::make_shared<QKS2CLogin>(); }

    int minAppVersion = 0;
    int reconnect = 0;
    int newUser = 0;
    int maxIslandId = 0;
    int recoverSpinCount = 0;
    int recoverSpinThreshold = 0;
    int64_t serverTime = 0;
    std::optional<std::string> projectVersionMD5;
    std::optional<HProfile> profile;
    // What makes "profile" unfit to enter the game with, naming the key; nullopt when it is fit.
    std::optional<std::string> profileProblem;
    std::optional<TableIsland> islandConfig;
    std::optional<TargetInfo> raidTarget;
    std::vector<std::string> finishedGuides;
    std::vector<std::string> islandList;
    std::vector<ActivityData> activityList;  // "activityData"; empty when absent or null
    // Handed on unconverted to the services that read them; absent when the key is absent.
    std::optional<json::object> activityConfig;
    std::optional<json::object> activityItems;
    std::optional<json::object> petLevelConfigMap;
    std::optional<json::object> socialConfig;
    // The bet ladders of "betList": all three set when it is a non-empty object, else absent.
    std::optional<std::vector<int>> spin_section;
    std::optional<std::vector<std::vector<int>>> bet_section;
    std::optional<std::vector<std::vector<int>>> bet_craze_section;
    // Offers of the live events; absent when the reply has none. Every product carries its
    // section's "subStoreType" as productType.
    std::optional<std::vector<std::shared_ptr<Product>>> superSaleStore;
    std::optional<std::vector<std::shared_ptr<Product>>> multiTiersStore;
    std::optional<std::vector<std::shared_ptr<TriggerProduct>>> triggerStore;
    std::optional<std::vector<int>> badgeList;  // only when the key holds a value

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CLogin"; }
};

}  // namespace tolvaro
