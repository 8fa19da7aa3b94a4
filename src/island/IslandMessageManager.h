#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/ScopedConnection.h"
#include "model/IslandMessage.h"
#include "model/PetInfo.h"
#include "model/PetSkillRet.h"
#include "net/NetManager.h"

namespace tolvaro {

class QKS2CGetIslandMessages;
class QKS2CPushIslandMessage;

// What other players did to the player's island. Fetches the stored messages after every
// login: the first fetch of a life builds the list and decides whether there is news, later
// ones (after a relogin) feed what was missed into the same queue as the server's pushes. Each
// queued message is applied to the profile (coins lost to a raid, a shield spent on a blocked
// attack, a destroyed building through "IslandBeAttacked"), raised as
// "OnReceivedIslandMessage" and shown in a banner, one banner at a time. The newest message
// time already seen is kept per player ("LatestIslandMessageTime", seconds) and only grows; a
// message the server sends twice is applied once. Also sums what the defending pet did for
// the check queue. Main thread only.
class IslandMessageManager : public Singleton<IslandMessageManager> {
  public:
    static constexpr double kRequestTimeoutSec = 10.0;
    static constexpr int32_t kDefencePetId = 3;

    // Called by the login flow after each successful login.
    void RequestIslandMessages();
    // Registers the fetch and push handlers, once per life.
    void Init();

    // Newest first once pushed messages came in; the first fetch's order otherwise.
    const std::vector<IslandMessage>& GetIslandMessages() const { return islandMessages; }
    bool HasNewMessage() const { return hasNewMessage; }
    void SetHasNewMessage(bool value) { hasNewMessage = value; }
    bool RequestedMessages() const { return requestedMessages; }
    const std::optional<PetSkillRet>& getPetSkillRet() const { return petSkillRet; }
    void clearPetSkillRet() { petSkillRet.reset(); }
    // Once the pet's popup has counted the defences up, the pet stands where the login's
    // profile put it: the server's count, not the sum of what the messages said.
    void settleDefencePet();
    // Messages waiting for their banner, the one showing included.
    size_t QueueLength() const { return realTimeMessageProcessQueue.size(); }

    // Unregisters the handlers and drops the instance (restart).
    static void Release();

  private:
    friend class Singleton<IslandMessageManager>;
    IslandMessageManager() = default;

    void ResponseIslandMessage(const NetManager::S2CPtr& reply);
    void ResponseRealTimeIslandMessage(const NetManager::S2CPtr& reply);
    void InitList(const std::vector<IslandMessage>& messages, int64_t stored);
    void QueueMissed(const std::vector<IslandMessage>& messages, int64_t stored);
    void OnPushed(const IslandMessage& msg);
    void AddPushedPetDefence(const IslandMessage& msg);
    void ProcessRealTimeMessage();
    void ApplyToProfile(const IslandMessage& msg);
    void OnBannerClosed();
    void StoreLatestTime(int64_t seconds);
    // False when the message was seen before in this life (then it is not applied again).
    bool MarkSeen(const IslandMessage& msg);

    std::vector<IslandMessage> islandMessages;
    std::deque<IslandMessage> realTimeMessageProcessQueue;
    std::optional<PetSkillRet> petSkillRet;
    // The defending pet as the login brought it, while its popup has still to count up to it.
    std::optional<PetInfo> _loginDefencePet;
    bool hasNewMessage = false;
    bool requestedMessages = false;
    bool islandMessageListInited = false;
    bool inited = false;
    std::set<std::string> _seen;
    ScopedConnections _serverHandlers;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace tolvaro
