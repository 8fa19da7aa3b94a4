#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/Singleton.h"
#include "engine/Timer.h"
#include "net/StateRequest.h"

namespace tolvaro {

// Invite links and fan-page links: makes the player's invite link, receives the links the game
// was opened with from the dynamic-link service, tells the server who invited this player and
// claims fan-page codes, keeping ids and codes on the device until the server has answered, even
// after the time-out, and reports an invite as a share to a running battle pass.
// Links are outside input: their form and length are checked, the player's own id is dropped
// and codes never reach the log. The server decides who is rewarded. Main thread only.
class SocialRewardManager : public Singleton<SocialRewardManager> {
  public:
    struct Settings {
        std::string kDomainUriPrefix = "https://127.0.0.1/link";
        // The maker's invite page; the shared text links there with the dynamic link.
        std::string inviteWebPage = "https://127.0.0.1/invite.html?fc=";
        std::string packageId = "com.tolvaro.client";
        bool mobilePlatform = false;
    };
    static Settings& DefaultSettings();

    static constexpr size_t kMaxLinkLength = 512;
    // Sends of one inviter or code in all; each further send waits this much longer.
    static constexpr int kMaxAttempts = 6;
    static constexpr double kRetryBackoffSec = 1.0;
    static constexpr double kTimeoutSec = 10.0;
    // The tutorial counts as played after this many spins.
    static constexpr int kGuideSpins = 17;

    // What a link is, once checked.
    struct Link {
        enum class Kind { Invite, Fanpage } kind;
        std::string value;  // the inviter's player id or the fan-page code
    };
    // None for anything that is not a well-formed invite or fan-page link of the link domain.
    static std::optional<Link> ParseLink(const std::string& domain, const std::string& link);
    // What happens at login to an inviter id received before: kept for the end of the
    // tutorial (spin count 0), sent now (past the tutorial) or dropped (in the tutorial).
    enum class EarlyInvite { KeepForGuide, SendNow, Drop };
    static EarlyInvite EarlyInviteFor(int spinCount);

    void Init();
    bool inited() const { return _inited; }
    void GetInviteLink(std::function<void(bool success, const std::string& url)> onGetLink,
                       bool isShort);
    void ResolveInvite(const std::string& inviterId, bool isOldUser);
    void handleCacheInvite();
    void handleInviteLinkAfterGuide();
    void RequestFanpageReward(const std::string& code, std::function<void()> onFinished);
    void ResolveFanpageReward(std::function<void()> onFinished);
    void handleOfflineFanpageCode();
    // Tells the server of an invite while a battle pass counts it as a share; the pass's record
    // in the reply is applied here, in time or late. `then` runs once when the report ends,
    // whatever its outcome.
    void ReportShare(std::function<void()> then);
    void debugInviteLink(const std::string& link) { OnLinkReceived(link); }
    void debugFanpageLink(const std::string& link) { OnLinkReceived(link); }

    std::string InviterId() const;
    std::string InviterNewId() const;
    std::string FanpageCode() const;
    const std::string& CachedInviterId() const { return _cacheInviterId; }

    static void Release();
    ~SocialRewardManager();

  private:
    friend class Singleton<SocialRewardManager>;
    SocialRewardManager();

    void OnLinkReceived(const std::string& link);
    void SetStored(std::string_view key, std::string& memory, const std::string& value);
    void ClearStored(std::string_view key, std::string& memory);
    std::string ReadStored(std::string_view key, const std::string& memory) const;
    void OnInviteAnswered(const std::string& inviterId, const NetManager::S2CPtr& reply);
    void OnFanpageDone(const std::string& code, const StateRequest::Result& result);
    void OnLateFanpage(const std::string& code, const NetManager::S2CPtr& reply);
    static void ApplyShare(const NetManager::S2CPtr& reply);
    // The code's reply came: the code leaves the device.
    void ForgetFanpageCode(const std::string& code);

    Settings _settings;
    bool _inited = false;
    int64_t _subscription = 0;
    std::string _fanpageCode, _inviterId, _inviterNewId, _cacheInviterId;
    // By inviter id and by fan-page code; the share has one key.
    StateRequest _inviteRequest, _fanpageRequest, _shareRequest;
    // Whoever waits for a code's request under way, until it ends.
    std::map<std::string, std::function<void()>> _fanpageWaiters;
    // The short link under way, polled once per frame.
    TimerHandle _shortLinkPoll;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace tolvaro
