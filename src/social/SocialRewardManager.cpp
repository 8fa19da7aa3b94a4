/*
 * Turns incoming invite and fan-page links into server requests, and holds their ids and codes
 * until those requests are answered. OnLinkReceived checks a link with ParseLink. An invite then
 * goes to ResolveInvite, or waits in memory for handleCacheInvite if no profile is loaded yet; a
 * fan-page code is stored first and requested only inside a real scene. The requests take two
 * handlers, one for the result in time and one for a reply after the time-out, and both lead to
 * the same clean-up of stored values. Init must run before links arrive or GetInviteLink can
 * succeed.
 */
#include "social/SocialRewardManager.h"

#include <algorithm>

#include "core/CallOnce.h"
#include "core/EventManager.h"
#include "core/LocalStorage.h"
#include "core/SceneSwitcher.h"
#include "engine/Log.h"
#include "model/ShareRecordParam.h"
#include "net/NetUi.h"
#include "net/messages/SocialMessages.h"
#include "profile/HProfileManager.h"
#include "sdk/DynamicLinks.h"
#include "social/FacebookManager.h"
#include "social/SocialIds.h"
#include "social/SocialServices.h"
#include "ui/GuideUtil.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "SocialRewardManager";
using Key = LocalStorage::Key;

// Up to 6 sends for one inviter. No overlay is set here, so the rules keep their default for it.
RequestRules InviteRules() {
    RequestRules rules;
    rules.timeoutSec = SocialRewardManager::kTimeoutSec;
    rules.tries = SocialRewardManager::kMaxAttempts;
    rules.backoffSec = SocialRewardManager::kRetryBackoffSec;
    return rules;
}

// Takes the time-out, tries and back-off of the invite rules, so a change there also changes
// fan-page requests; only the overlay differs.
RequestRules FanpageRules() {
    RequestRules rules = InviteRules();
    rules.overlay = RequestRules::Overlay::AfterDelay;
    return rules;
}

// Starts from fresh rules instead of InviteRules(), so tries and back-off keep their defaults and
// a share is not resent six times on this file's account.
RequestRules ShareRules() {
    RequestRules rules;
    rules.timeoutSec = SocialRewardManager::kTimeoutSec;
    rules.overlay = RequestRules::Overlay::AfterDelay;
    return rules;
}

// HasInstance() comes first so that a mere question never reaches for a profile manager that does
// not exist yet.
bool ProfileLoaded() {
    return HProfileManager::HasInstance() && HProfileManager::Instance().HasProfile();
}

// Empty until the profile is loaded. A checked link value has at least one character, so comparing
// it with this cannot match before login; that is why handleCacheInvite() compares again.
std::string OwnId() {
    return ProfileLoaded() ? HProfileManager::Instance().Profile()._id : std::string();
}

// "name=value" with exactly one '='.
std::optional<std::string> SingleParameter(std::string_view query, std::string_view name) {
    // For the name "id", the query "id=ab_1" gives "ab_1". "id=a&x=b" fails on its second '=', and
    // "id=a&b" passes here with the value "a&b", which the caller's id check then refuses because
    // of the '&'.
    const size_t eq = query.find('=');
    if (eq == std::string_view::npos || query.find('=', eq + 1) != std::string_view::npos ||
        query.substr(0, eq) != name)
        return std::nullopt;
    return std::string(query.substr(eq + 1));
}
}  // namespace

// One shared, changeable object. The constructor copies it, so settings have to be changed before
// the manager is created; later changes do not reach it.
SocialRewardManager::Settings& SocialRewardManager::DefaultSettings() {
    static Settings settings;
    return settings;
}

SocialRewardManager::SocialRewardManager()
    : _settings(DefaultSettings()),
      _inviteRequest("QKS2CRewardNativeInviter", InviteRules()),
      _fanpageRequest("QKS2CGetFanpageReward", FanpageRules()),
      _shareRequest("QKS2CShare", ShareRules()) {}

// Zero means Init() never subscribed, so there is nothing to give back.
SocialRewardManager::~SocialRewardManager() {
    if (_subscription != 0)
        sdk::DynamicLinks::Instance().Unsubscribe(_subscription);
}

void SocialRewardManager::Release() {
    Singleton<SocialRewardManager>::Release();
}

// Repeated calls do nothing, which keeps a link from being delivered through two subscriptions.
void SocialRewardManager::Init() {
    if (_inited)
        return;
    _inited = true;
    // The weak pointer expires with the manager's _alive member, so a callback that outlives the
    // manager drops its link before it touches any member.
    _subscription = sdk::DynamicLinks::Instance().Subscribe(
        [this, alive = std::weak_ptr<int>(_alive)](const std::string& link) {
            if (!alive.expired())
                OnLinkReceived(link);
        });
}

// ---- stored ids --------------------------------------------------------------------------------

std::string SocialRewardManager::ReadStored(std::string_view key, const std::string& memory) const {
    // Memory wins over the device: it holds the newest value, and before login it is the only
    // place a value can be. An empty result means that nothing is kept.
    if (!memory.empty())
        return memory;
    if (!LocalStorage::PlayerId())
        return {};
    return LocalStorage::GetString(key, "", LocalStorage::Scope::Player);
}

void SocialRewardManager::SetStored(std::string_view key, std::string& memory,
                                    const std::string& value) {
    memory = value;
    // Before login no player is known: the value stays in memory until the login steps.
    if (LocalStorage::PlayerId())
        LocalStorage::SetString(key, value, LocalStorage::Scope::Player);
}

// Both copies have to go. If only memory were cleared, ReadStored() would fall through to the
// device and bring the old value back.
void SocialRewardManager::ClearStored(std::string_view key, std::string& memory) {
    memory.clear();
    if (LocalStorage::PlayerId())
        LocalStorage::DeleteKey(key, LocalStorage::Scope::Player);
}

std::string SocialRewardManager::InviterId() const {
    return ReadStored(Key::Invite, _inviterId);
}
std::string SocialRewardManager::InviterNewId() const {
    return ReadStored(Key::InviterNewId, _inviterNewId);
}
std::string SocialRewardManager::FanpageCode() const {
    return ReadStored(Key::FanpageCode, _fanpageCode);
}

// ---- links -------------------------------------------------------------------------------------

std::optional<SocialRewardManager::Link> SocialRewardManager::ParseLink(const std::string& domain,
                                                                        const std::string& link) {
    // A link of 512 characters is still read, one of 513 is not. The length is tested before any
    // text is built or searched.
    if (link.empty() || link.size() > kMaxLinkLength)
        return std::nullopt;
    // The '?' belongs to the prefix, so a longer path that merely begins with "/invite" does not
    // match, and what follows the prefix is the whole query.
    const std::string invite = domain + "/invite?";
    const std::string fanpage = domain + "/fanpage?";
    if (link.starts_with(invite)) {
        auto id = SingleParameter(std::string_view(link).substr(invite.size()), "id");
        if (!id || !social::IsPlayerId(*id))
            return std::nullopt;
        return Link{Link::Kind::Invite, *id};
    }
    if (link.starts_with(fanpage)) {
        auto code = SingleParameter(std::string_view(link).substr(fanpage.size()), "code");
        if (!code || !social::IsFanpageCode(*code))
            return std::nullopt;
        return Link{Link::Kind::Fanpage, *code};
    }
    return std::nullopt;
}

void SocialRewardManager::OnLinkReceived(const std::string& link) {
    if (link.empty())
        return;
    auto parsed = ParseLink(_settings.kDomainUriPrefix, link);
    if (!parsed) {
        // The link is outside input: only its length is logged.
        Log::Info(kTag,
                  "[DynamicLinksManger] Received a dynamic link that is neither an invite "
                  "nor a fan-page link (" +
                      std::to_string(link.size()) + " characters)");
        return;
    }
    if (parsed->kind == Link::Kind::Invite) {
        Log::Info(kTag, "[DynamicLinksManger] Received an invite link");
        // Works only once the profile is loaded. An own link that comes earlier passes this test
        // and is dropped in handleCacheInvite().
        if (parsed->value == OwnId()) {
            Log::Info(kTag, "the player's own invite link is ignored");
            return;
        }
        if (ProfileLoaded()) {
            // Stored before it is sent, so the id outlasts a run in which no answer comes.
            // OnInviteAnswered() removes it.
            SetStored(Key::Invite, _inviterId, parsed->value);
            ResolveInvite(parsed->value, true);
        } else {
            // Memory only: what to do with the id depends on the spin count, which
            // handleCacheInvite() looks at. A second early link replaces the first.
            _cacheInviterId = parsed->value;
        }
        return;
    }
    Log::Info(kTag, "[DynamicLinksManger] Received a fan-page link");
    // Stored whatever the scene is. Without a scene, or in a None or Loading one, no request goes
    // out here and the code waits for ResolveFanpageReward() or handleOfflineFanpageCode().
    SetStored(Key::FanpageCode, _fanpageCode, parsed->value);
    IScene* scene = SceneSwitcher::Current() ? SceneSwitcher::Current()->GetCurrScene() : nullptr;
    if (scene && scene->Type() != SceneType::None && scene->Type() != SceneType::Loading)
        RequestFanpageReward(parsed->value, nullptr);
}

void SocialRewardManager::GetInviteLink(
    std::function<void(bool success, const std::string& url)> onGetLink, bool isShort) {
    if (!_inited) {
        Log::Error(kTag, "GetInviteLink(): the dynamic-link service is not ready");
        if (onGetLink)
            onGetLink(false, "");
        return;
    }
    sdk::DynamicLinks::LinkDescription description;
    // Has to keep the form ParseLink() accepts, the domain followed by "/invite?id=" and one id,
    // because this link comes back through OnLinkReceived() on the friend's device.
    description.link = _settings.kDomainUriPrefix + "/invite?id=" + OwnId();
    description.domainUriPrefix = _settings.kDomainUriPrefix;
    description.source = "in_app_invite";
    description.androidPackage = _settings.packageId;
    description.iosBundle = _settings.packageId;
    if (!isShort) {
        const std::string link = sdk::DynamicLinks::LongLink(description);
        Log::Info(kTag, "Long dynamic link made");
        if (onGetLink)
            onGetLink(true, link);
        return;
    }
    auto operation = sdk::DynamicLinks::Instance().GetShortLink(description);
    // The poll's lambda is not mutable and so could not empty a callback it held by value. Behind
    // a shared pointer the callback can be taken out, which leaves nothing to call a second time.
    auto done =
        std::make_shared<std::function<void(bool, const std::string&)>>(std::move(onGetLink));
    _shortLinkPoll = Timer::Repeat(0, [this, operation, done] {
        if (!operation->completed)
            return;
        // The poll stops before the callback runs, so a callback that asks for another short link
        // does not have its new poll cancelled here.
        _shortLinkPoll.Cancel();
        auto cb = std::exchange(*done, nullptr);
        // A completed operation with no error text but an empty url also counts as failed, so
        // success always comes with a url.
        if (operation->cancelled || !operation->error.empty() || operation->url.empty()) {
            Log::Info(kTag, operation->cancelled
                                ? std::string("Short link creation canceled")
                                : "Short link creation failed " + operation->error);
            if (cb)
                cb(false, "");
            return;
        }
        Log::Info(kTag, "Generated short link");
        for (const std::string& warning : operation->warnings)
            Log::Info(kTag, "Warnings: " + warning);
        if (cb)
            cb(true, operation->url);
    });
}

// ---- inviters ----------------------------------------------------------------------------------

SocialRewardManager::EarlyInvite SocialRewardManager::EarlyInviteFor(int spinCount) {
    if (spinCount == 0)
        return EarlyInvite::KeepForGuide;
    return spinCount > kGuideSpins ? EarlyInvite::SendNow : EarlyInvite::Drop;
}

void SocialRewardManager::handleCacheInvite() {
    if (_cacheInviterId.empty())
        return;
    // Taken out of the cache before anything is decided, so each early invite is handled once even
    // if this is called again.
    const std::string id = std::exchange(_cacheInviterId, std::string());
    if (id == OwnId())
        return;
    switch (EarlyInviteFor(GuideUtil::GetSpinCount())) {
        case EarlyInvite::KeepForGuide:
            // Kept under its own key, apart from Key::Invite, so that handleInviteLinkAfterGuide()
            // finds it and sends it as a new user's invite.
            SetStored(Key::InviterNewId, _inviterNewId, id);
            break;
        case EarlyInvite::SendNow:
            ResolveInvite(id, true);
            break;
        case EarlyInvite::Drop:
            Log::Info(kTag, "handleCacheInvite(): an invite during the tutorial is dropped");
            break;
    }
}

void SocialRewardManager::handleInviteLinkAfterGuide() {
    const std::string id = InviterNewId();
    if (id.empty())
        return;
    // Cleared before the send, so a second call finds nothing to send. The local copy of the id is
    // what goes on.
    ClearStored(Key::InviterNewId, _inviterNewId);
    ResolveInvite(id, false);
}

// Sends one inviter id to the server, with the id as the request's key. The id is checked again
// because it may come from device storage or another caller and not from ParseLink(). isOldUser is
// false only for invites kept through the tutorial.
void SocialRewardManager::ResolveInvite(const std::string& inviterId, bool isOldUser) {
    if (inviterId.empty() || !ProfileLoaded() || !social::IsPlayerId(inviterId) ||
        inviterId == OwnId())
        return;
    auto request = std::make_shared<QKC2SRewardNativeInviter>();
    request->inviterId = inviterId;
    request->inviteeName = HProfileManager::Instance().Profile().name;
    request->isOldUser = isOldUser;
    _inviteRequest.Send(
        inviterId, std::move(request),
        [this, inviterId](const StateRequest::Result& result) {
            // Tests for a reply, not for success: a refusal is an answer too and ends the matter,
            // so OnInviteAnswered() forgets the id in both cases.
            if (result.reply) {
                OnInviteAnswered(inviterId, result.reply);
                return;
            }
            // The id stays stored; the next run asks again.
            Log::Error(kTag, std::string("ResolveInvite(): ") + ToString(result.outcome) +
                                 " after " + std::to_string(kMaxAttempts) + " tries at most");
        },
        [this, inviterId](const NetManager::S2CPtr& reply) { OnInviteAnswered(inviterId, reply); });
}

void SocialRewardManager::OnInviteAnswered(const std::string& inviterId,
                                           const NetManager::S2CPtr& reply) {
    // Another link may have replaced the id while this request ran. If A was sent and B is stored
    // by now, the answer for A must leave B in place.
    if (InviterId() == inviterId)
        ClearStored(Key::Invite, _inviterId);
    auto answer = std::dynamic_pointer_cast<QKS2CRewardNativeInviter>(reply);
    if (answer && answer->Succeed() && answer->nativeFriendRequest)
        FacebookManager::Instance().addFriendRequest(answer->nativeFriendRequest);
}

// ---- fan-page codes ----------------------------------------------------------------------------

void SocialRewardManager::RequestFanpageReward(const std::string& code,
                                               std::function<void()> onFinished) {
    // Nothing to claim, so the caller goes on at once. ResolveFanpageReward() relies on this when
    // no code is stored.
    if (code.empty()) {
        if (onFinished)
            onFinished();
        return;
    }
    // A second ask of the code under way goes on when that one ends.
    std::function<void()>& waiter = _fanpageWaiters[code];
    // Joins the new callback behind those already waiting, so they run in the order they asked.
    // The earlier one is moved into the lambda before the lambda is assigned to the same map
    // entry.
    if (onFinished)
        waiter = [earlier = std::move(waiter), later = std::move(onFinished)] {
            if (earlier)
                earlier();
            later();
        };
    // Comes after the waiter is registered; the other way round, a second caller would return
    // without its callback ever being kept.
    if (_fanpageRequest.InFlight(code))
        return;
    auto request = std::make_shared<QKC2SGetFanpageReward>();
    request->code = code;
    _fanpageRequest.Send(
        code, std::move(request),
        [this, code](const StateRequest::Result& result) { OnFanpageDone(code, result); },
        [this, code](const NetManager::S2CPtr& reply) { OnLateFanpage(code, reply); });
}

// Compares first, as a newer code may have been stored while the old one was under way.
void SocialRewardManager::ForgetFanpageCode(const std::string& code) {
    if (FanpageCode() == code)
        ClearStored(Key::FanpageCode, _fanpageCode);
}

// Ends a claim in time. Each way out either calls finish or hands it to the popup, because a
// caller such as a login step may be held up until then.
void SocialRewardManager::OnFanpageDone(const std::string& code,
                                        const StateRequest::Result& result) {
    std::function<void()> finish;
    if (auto it = _fanpageWaiters.find(code); it != _fanpageWaiters.end()) {
        // Taken out and erased before it runs, so a callback that asks for the same code again
        // registers a fresh waiter. CallOnce lets both the popup and the fallback below hold it.
        finish = CallOnce(std::move(it->second));
        _fanpageWaiters.erase(it);
    } else {
        finish = [] {};
    }
    if (!result.reply) {
        // The code stays stored for the next login; whoever waits goes on.
        Log::Error(kTag, std::string("RequestFanpageReward(): ") + ToString(result.outcome) +
                             " after " + std::to_string(kMaxAttempts) + " tries at most");
        finish();
        return;
    }
    // Any reply, a refusal included, settles the code; only silence keeps it for another attempt.
    ForgetFanpageCode(code);
    auto answer = result.As<QKS2CGetFanpageReward>();
    if (!answer) {
        finish();
        return;
    }
    if (!answer->Succeed() || !answer->reward) {
        finish();
        NetUi::Current().ShowNotice(answer->errorCode, nullptr, 0);
        return;
    }
    const auto& popup = socialServices().systemRewardPopup;
    // Once the popup has opened, finish belongs to it and runs on closing. An unset hook or a
    // false return means nobody will close anything, so finish is called here.
    if (!popup || !popup(*answer->reward, finish)) {
        Log::Error(kTag,
                   "RequestFanpageReward(): the reward popup could not open; the reward stays "
                   "with the server");
        finish();
    }
}

// The server keeps a granted fan-page reward among the player's rewards; with no popup over what
// the player does now, it is offered after the next login.
void SocialRewardManager::OnLateFanpage(const std::string& code, const NetManager::S2CPtr& reply) {
    ForgetFanpageCode(code);
    auto answer = std::dynamic_pointer_cast<QKS2CGetFanpageReward>(reply);
    Log::Info(kTag, answer && answer->Succeed() && answer->reward
                        ? "RequestFanpageReward(): granted after its time-out; the reward waits "
                          "with the server"
                        : "RequestFanpageReward(): refused after its time-out");
}

// ---- shares ------------------------------------------------------------------------------------

void SocialRewardManager::ReportShare(std::function<void()> then) {
    // The fixed key makes all shares one request. The handlers capture nothing of the manager, and
    // the record is applied before `then` runs, so the continuation already sees it.
    _shareRequest.Send(
        "share", std::make_shared<QKC2SShare>(),
        [then = std::move(then)](const StateRequest::Result& result) {
            if (result.Succeeded())
                ApplyShare(result.reply);
            else
                Log::Info(kTag, std::string("ReportShare(): ") + ToString(result.outcome));
            if (then)
                then();
        },
        [](const NetManager::S2CPtr& reply) { ApplyShare(reply); });
}

void SocialRewardManager::ApplyShare(const NetManager::S2CPtr& reply) {
    auto share = std::dynamic_pointer_cast<QKS2CShare>(reply);
    // The list has to be checked before front(), which is undefined on an empty one.
    if (!share || !share->Succeed() || share->activityData.empty())
        return;
    ShareRecordParam shared;
    shared.record = share->activityData.front();
    // The parameter lives on this stack frame, so listeners may use the pointer only during the
    // call and must copy what they keep.
    EventManager::Instance().TriggerEvent(EventManager::Keys::OnShareRecord, &shared);
}

void SocialRewardManager::ResolveFanpageReward(std::function<void()> onFinished) {
    RequestFanpageReward(FanpageCode(), std::move(onFinished));
}

// Nobody waits for this claim; with no stored code it does nothing.
void SocialRewardManager::handleOfflineFanpageCode() {
    RequestFanpageReward(FanpageCode(), nullptr);
}

}  // namespace tolvaro
