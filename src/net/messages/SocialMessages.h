#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/ActivityData.h"
#include "model/Gift.h"
#include "model/HPlayer.h"
#include "model/Item.h"
#include "model/Reward.h"
#include "net/messages/Protocol.h"

namespace tolvaro {

// Binds the social-network account to this player. The client does not send it; the server
// sends the reply when a binding completes.
class QKC2SBindFb : public QKC2S {
  public:
    std::optional<std::string> fbToken;

    std::string Route() const override { return "logic.socialHandler.bindFb"; }
    json::object ToJson() const override;
};

class QKS2CBindFb : public QKS2C {
  public:
    static std::shared_ptr<QKS2CBindFb> Create() { return std::make_shared<QKS2CBindFb>(); }

    // Read whatever the error code.
    std::optional<std::string> fbId;
    std::optional<std::string> name;
    int32_t isNewBind = 0;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CBindFb"; }
};

// Collects gifts.
class QKC2SClaimGifts : public QKC2S {
  public:
    std::vector<int64_t> giftIds;

    std::string Route() const override { return "logic.socialHandler.claimGifts"; }
    json::object ToJson() const override;
};

class QKS2CClaimGifts : public QKS2C {
  public:
    static std::shared_ptr<QKS2CClaimGifts> Create() { return std::make_shared<QKS2CClaimGifts>(); }

    // Read only when Succeed. A reply whose items hold a card is a card gift: it reads the
    // card-pack rewards and the stars and no daily counts.
    std::vector<int64_t> giftIds;
    std::vector<Item> items;
    bool isCardGift = false;
    std::optional<std::vector<Reward>> cardPackRewards;
    std::optional<int32_t> stars;           // the server's total, when sent
    std::map<int, int> dailyClaimedCounts;  // item type to how many were collected today

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CClaimGifts"; }
};

// The reward of a fan-page link's code.
class QKC2SGetFanpageReward : public QKC2S {
  public:
    std::optional<std::string> code;

    std::string Route() const override { return "logic.socialHandler.getFanpageReward"; }
    json::object ToJson() const override;
};

class QKS2CGetFanpageReward : public QKS2C {
  public:
    static std::shared_ptr<QKS2CGetFanpageReward> Create() {
        return std::make_shared<QKS2CGetFanpageReward>();
    }

    std::optional<Reward> reward;  // read only when Succeed

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CGetFanpageReward"; }
};

// The friends who play and the friend requests of the game's own friend list.
class QKC2SGetFriends : public QKC2S {
  public:
    std::optional<std::string> fbToken;
    std::optional<std::string> fbId;

    std::string Route() const override { return "logic.socialHandler.getFriends"; }
    json::object ToJson() const override;
};

class QKS2CGetFriends : public QKS2C {
  public:
    static std::shared_ptr<QKS2CGetFriends> Create() { return std::make_shared<QKS2CGetFriends>(); }

    // Read only when Succeed.
    std::vector<HPlayer> friends;
    std::vector<HPlayer> nativeFriendRequests;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CGetFriends"; }
};

// The gifts waiting to be collected and today's sending state.
class QKC2SGetGifts : public QKC2S {
  public:
    std::string Route() const override { return "logic.socialHandler.getGifts"; }
    json::object ToJson() const override { return {}; }
};

class QKS2CGetGifts : public QKS2C {
  public:
    static std::shared_ptr<QKS2CGetGifts> Create() { return std::make_shared<QKS2CGetGifts>(); }

    // Read only when Succeed; both maps exist (empty) even when their keys are missing.
    std::vector<Gift> gifts;
    // Friend's player id to the item types (0 coins, 2 spins) already sent to that friend today.
    std::map<std::string, std::vector<int>> sendInfos;
    int64_t sendCD = 0;  // the sending cool-down
    std::map<int, int> dailyClaimedCounts;
    int32_t countSent = 0;  // cards sent today, from "cardSendInfo"

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CGetGifts"; }

    void ReadGiftList(const json::Reader& r);
};

// Accepts (1) or refuses (2) a friend request.
class QKC2SHandleNativeFriendReq : public QKC2S {
  public:
    std::optional<std::string> nativeFriendRequestId;
    int32_t handleType = 0;

    std::string Route() const override { return "logic.socialHandler.handleNativeFriendReq"; }
    json::object ToJson() const override;
};

class QKS2CHandleNativeFriendReq : public QKS2C {
  public:
    static std::shared_ptr<QKS2CHandleNativeFriendReq> Create() {
        return std::make_shared<QKS2CHandleNativeFriendReq>();
    }

  protected:
    const char* ClassName() const override { return "QKS2CHandleNativeFriendReq"; }
};

// The social-network friends just invited.
class QKC2SInviteFbFriends : public QKC2S {
  public:
    std::vector<std::string> fbIdList;

    std::string Route() const override { return "logic.socialHandler.inviteFbFriends"; }
    json::object ToJson() const override;
};

class QKS2CInviteFbFriends : public QKS2C {
  public:
    static std::shared_ptr<QKS2CInviteFbFriends> Create() {
        return std::make_shared<QKS2CInviteFbFriends>();
    }

  protected:
    const char* ClassName() const override { return "QKS2CInviteFbFriends"; }
};

// The like reward, after the player visited the fan page.
class QKC2SLikeUs : public QKC2S {
  public:
    std::string Route() const override { return "logic.socialHandler.likeUs"; }
    json::object ToJson() const override { return {}; }
};

class QKS2CLikeUs : public QKS2C {
  public:
    static std::shared_ptr<QKS2CLikeUs> Create() { return std::make_shared<QKS2CLikeUs>(); }

    std::vector<Reward> rewards;  // read only when Succeed

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CLikeUs"; }
};

// Drops gifts whose senders are no longer friends.
class QKC2SRemoveGifts : public QKC2S {
  public:
    std::vector<int64_t> giftIds;

    std::string Route() const override { return "logic.socialHandler.removeGifts"; }
    json::object ToJson() const override;
};

class QKS2CRemoveGifts : public QKS2C {
  public:
    static std::shared_ptr<QKS2CRemoveGifts> Create() {
        return std::make_shared<QKS2CRemoveGifts>();
    }

  protected:
    const char* ClassName() const override { return "QKS2CRemoveGifts"; }
};

// Removes a friend from the game's own friend list.
class QKC2SRemoveNativeFriend : public QKC2S {
  public:
    std::optional<std::string> nativeFriendId;

    std::string Route() const override { return "logic.socialHandler.removeNativeFriend"; }
    json::object ToJson() const override;
};

class QKS2CRemoveNativeFriend : public QKS2C {
  public:
    static std::shared_ptr<QKS2CRemoveNativeFriend> Create() {
        return std::make_shared<QKS2CRemoveNativeFriend>();
    }

  protected:
    const char* ClassName() const override { return "QKS2CRemoveNativeFriend"; }
};

// Resolves the invite link that brought this player.
class QKC2SRewardNativeInviter : public QKC2S {
  public:
    std::optional<std::string> inviterId;
    std::optional<std::string> inviteeName;
    bool isOldUser = false;  // sent as 1 or 0

    std::string Route() const override { return "logic.socialHandler.rewardNativeInviter"; }
    json::object ToJson() const override;
};

class QKS2CRewardNativeInviter : public QKS2C {
  public:
    static std::shared_ptr<QKS2CRewardNativeInviter> Create() {
        return std::make_shared<QKS2CRewardNativeInviter>();
    }

    std::optional<HPlayer> nativeFriendRequest;  // read only when Succeed

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CRewardNativeInviter"; }
};

// A coin or spin gift to friends, or cards to one friend.
class QKC2SSendGifts : public QKC2S {
  public:
    std::optional<HPlayer> sender;  // this player's own record
    std::vector<std::string> receiverIds;
    std::vector<int> receiverLevels;  // one per receiver
    std::optional<Item> item;         // none for cards
    std::optional<std::vector<Item>> cardItems;

    std::string Route() const override { return "logic.socialHandler.sendGifts"; }
    json::object ToJson() const override;
};

class QKS2CSendGifts : public QKS2C {
  public:
    static std::shared_ptr<QKS2CSendGifts> Create() { return std::make_shared<QKS2CSendGifts>(); }

    // Read only when Succeed. A card send reads "cardSendInfo"; any other reads "sendInfos".
    bool isCardGift = false;
    int32_t countSent = 0;
    std::optional<json::object> cards;                  // card id as text to its new count
    std::map<std::string, std::vector<int>> sendInfos;  // as in QKS2CGetGifts

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CSendGifts"; }
};

// Saves the player's avatar and name.
class QKC2SSetAvatarName : public QKC2S {
  public:
    std::optional<std::string> name;
    int32_t avatarId = 0;

    std::string Route() const override { return "logic.socialHandler.setAvatarName"; }
    json::object ToJson() const override;
};

class QKS2CSetAvatarName : public QKS2C {
  public:
    static std::shared_ptr<QKS2CSetAvatarName> Create() {
        return std::make_shared<QKS2CSetAvatarName>();
    }

    // Read whatever the error code.
    std::optional<std::string> name;
    int32_t avatarId = 0;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CSetAvatarName"; }
};

// Tells the server the player shared or invited while a battle pass runs.
class QKC2SShare : public QKC2S {
  public:
    std::string Route() const override { return "logic.socialHandler.share"; }
    json::object ToJson() const override { return {}; }
};

class QKS2CShare : public QKS2C {
  public:
    static std::shared_ptr<QKS2CShare> Create() { return std::make_shared<QKS2CShare>(); }

    std::vector<ActivityData> activityData;  // read only when Succeed; empty when not sent

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CShare"; }
};

}  // namespace tolvaro
