#pragma once

#include <boost/json/value.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Item.h"
#include "model/Reward.h"
#include "net/messages/Protocol.h"

namespace tolvaro {

// The player's pending rewards, each with its reason.
class QKC2SGetRewards : public QKC2S {
  public:
    std::string Route() const override { return "logic.logicHandler.getRewards"; }
    json::object ToJson() const override { return {}; }
};

class QKS2CGetRewards : public QKS2C {
  public:
    static std::shared_ptr<QKS2CGetRewards> Create() { return std::make_shared<QKS2CGetRewards>(); }

    std::vector<Reward> rewards;  // read only when Succeed

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CGetRewards"; }
};

// Claims pending rewards by id.
class QKC2SClaimRewards : public QKC2S {
  public:
    std::vector<int64_t> rewardIds;

    std::string Route() const override { return "logic.logicHandler.claimRewards"; }
    json::object ToJson() const override;
};

class QKS2CClaimRewards : public QKS2C {
  public:
    static std::shared_ptr<QKS2CClaimRewards> Create() {
        return std::make_shared<QKS2CClaimRewards>();
    }

    // Read only when Succeed. Parallel lists: itemsList[i] is what rewardIds[i] granted.
    std::vector<int64_t> rewardIds;
    std::vector<std::vector<Item>> itemsList;

    // The items granted for one reward id; none when the reply does not list it.
    const std::vector<Item>* ItemsOf(int64_t rewardId) const;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CClaimRewards"; }
};

// Changes made to the player's items while the player was offline.
class QKC2SGetItemChange : public QKC2S {
  public:
    std::string Route() const override { return "logic.logicHandler.getItemChange"; }
    json::object ToJson() const override { return {}; }
};

class QKS2CGetItemChange : public QKS2C {
  public:
    static std::shared_ptr<QKS2CGetItemChange> Create() {
        return std::make_shared<QKS2CGetItemChange>();
    }

    // Held as sent; read only when Succeed.
    std::optional<json::array> itemChangeList;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CGetItemChange"; }
};

// The reward-box table of the player's island.
class QKC2SGetBoxConfig : public QKC2S {
  public:
    int32_t islandId = 0;

    std::string Route() const override { return "logic.logicHandler.getBoxConfig"; }
    json::object ToJson() const override;
};

class QKS2CGetBoxConfig : public QKS2C {
  public:
    static std::shared_ptr<QKS2CGetBoxConfig> Create() {
        return std::make_shared<QKS2CGetBoxConfig>();
    }

    // Keyed by box id in decimal, held for the reward-box service; read only when Succeed.
    std::optional<json::object> boxConfig;

    void Parse(const json::value& json) override;

  protected:
    const char* ClassName() const override { return "QKS2CGetBoxConfig"; }
};

// Finished tutorial steps ("guide_" + step). Sent as a notification: it has no reply.
class QKC2SSetGuideFinish : public QKC2S {
  public:
    std::vector<std::string> guideKeys;

    std::string Route() const override { return "logic.logicHandler.setGuideFinish"; }
    json::object ToJson() const override;
};

// The device's push-message token.
class QKC2SUploadNotification : public QKC2S {
  public:
    std::optional<std::string> token;
    int32_t playerFlag = 1;

    std::string Route() const override { return "logic.logicHandler.uploadNotification"; }
    json::object ToJson() const override;
};

class QKS2CUploadNotification : public QKS2C {
  public:
    static std::shared_ptr<QKS2CUploadNotification> Create() {
        return std::make_shared<QKS2CUploadNotification>();
    }

  protected:
    const char* ClassName() const override { return "QKS2CUploadNotification"; }
};

// The player's feedback text from the feedback form.
class QKC2SGiveFeedback : public QKC2S {
  public:
    std::optional<std::string> content;  // trimmed, never empty
    std::optional<std::string> email;
    std::optional<std::string> reason;
    std::optional<std::string> productId;

    std::string Route() const override { return "logic.logicHandler.giveFeedback"; }
    json::object ToJson() const override;
    // The player's message and address stay out of the log; only their lengths show.
    json::object LoggedBody() const override;
};

class QKS2CGiveFeedback : public QKS2C {
  public:
    static std::shared_ptr<QKS2CGiveFeedback> Create() {
        return std::make_shared<QKS2CGiveFeedback>();
    }

  protected:
    const char* ClassName() const override { return "QKS2CGiveFeedback"; }
};

}  // namespace tolvaro
