/*
 * Plays scripted rewarded-video callbacks in place of an ad network. Loading leads to Deliver,
 * which marks the unit ready and gives it an impression id; showing uses up that readiness and
 * hands a queued list to PlayShow, which feeds Deliver one callback per frame. Work for later
 * frames is posted to the engine together with the current generation, and Reset changes that
 * number so the posted work finds itself outdated.
 */
#include "sdk/AdMediation.h"

#include <boost/json.hpp>
#include <random>

#include "engine/Engine.h"

namespace tolvaro::sdk {
namespace {

constexpr const char* kService = "AdMediation";
constexpr const char* kNetwork = "local";

// Impressions are unique beyond one run, as a network's are: a server that pays each once
// keeps paying the videos of the next run.
std::string RunTag() {
    // Drawn on first use and then kept, so the ids of one run share a single tag.
    static const std::string tag = [] {
        std::random_device device;
        return std::to_string(device());
    }();
    return tag;
}

}  // namespace

std::vector<AdMediation::Callback> AdMediation::WatchedToTheEnd() {
    return {Callback::Displayed, Callback::RevenuePaid, Callback::RewardReceived, Callback::Hidden};
}

AdMediation& AdMediation::Instance() {
    static AdMediation instance;
    return instance;
}

void AdMediation::Initialize(const std::string& sdkKey, const std::string& userId,
                             std::function<void()> initialized) {
    _calls.Record(kService, "Initialize", {{"userId", userId}, {"keyGiven", !sdkKey.empty()}});
    // Stored before the hold check, so that FinishInitialization finds it when called by hand
    // later.
    _onInitialized = std::move(initialized);
    if (_holdInitialization)
        return;
    const int generation = _generation;
    Engine::Instance().Post([this, generation] {
        if (generation == _generation)
            FinishInitialization();
    });
}

void AdMediation::FinishInitialization() {
    if (_initialized)
        return;
    // Set before the callback runs, so the callback already sees Initialized() as true; a second
    // call returns above.
    _initialized = true;
    if (auto done = std::exchange(_onInitialized, nullptr))
        done();
}

void AdMediation::SetVerboseLogging(bool on) {
    _calls.Record(kService, "SetVerboseLogging", {{"on", on}});
}

void AdMediation::SetRewardedListener(Listener listener) {
    _listener = std::move(listener);
    _hasListener = true;
}

void AdMediation::ClearRewardedListener() {
    _listener = Listener{};
    _hasListener = false;
}

void AdMediation::LoadRewardedAd(const std::string& adUnitId) {
    _calls.Record(kService, "LoadRewardedAd", {{"adUnitId", adUnitId}});
    // Without fill the load stays unanswered until Deliver is called for the unit.
    if (!_fillLoads)
        return;
    const int generation = _generation;
    Engine::Instance().Post([this, generation, adUnitId] {
        if (generation == _generation)
            Deliver(Callback::Loaded, adUnitId);
    });
}

bool AdMediation::IsRewardedAdReady(const std::string& adUnitId) const {
    auto it = _ready.find(adUnitId);
    return it != _ready.end() && it->second;
}

void AdMediation::ShowRewardedAd(const std::string& adUnitId) {
    _calls.Record(kService, "ShowRewardedAd", {{"adUnitId", adUnitId}});
    std::deque<Callback> order;
    if (!IsRewardedAdReady(adUnitId)) {
        order.push_back(Callback::DisplayFailed);
    } else {
        // A loaded video can be shown once: a second show without a new load goes to
        // DisplayFailed. That failure path leaves the queued scripts untouched.
        _ready[adUnitId] = false;
        // With no script queued, order stays empty and PlayShow returns at once, leaving the
        // callbacks to direct Deliver calls.
        if (!_shows.empty()) {
            order.assign(_shows.front().begin(), _shows.front().end());
            _shows.pop_front();
        }
    }
    PlayShow(adUnitId, std::move(order));
}

void AdMediation::PlayShow(std::string adUnitId, std::deque<Callback> rest) {
    if (rest.empty())
        return;
    const int generation = _generation;
    // Posts itself again for the rest, so the four callbacks of WatchedToTheEnd take four posts,
    // in order. The lambda is mutable because it shortens its own list.
    Engine::Instance().Post(
        [this, generation, adUnitId = std::move(adUnitId), rest = std::move(rest)]() mutable {
            if (generation != _generation)
                return;
            const Callback next = rest.front();
            rest.pop_front();
            Deliver(next, adUnitId, next == Callback::DisplayFailed ? "no video ready" : "");
            PlayShow(std::move(adUnitId), std::move(rest));
        });
}

void AdMediation::ShowMediationDebugger() {
    _calls.Record(kService, "ShowMediationDebugger");
}

void AdMediation::Deliver(Callback callback, const std::string& adUnitId,
                          const std::string& error) {
    // Done before the listener check, so a video becomes ready with nobody listening. The counter
    // is shared by the units: loads of a, b and a end in 1, 2 and 3.
    if (callback == Callback::Loaded) {
        _ready[adUnitId] = true;
        _impressions[adUnitId] = adUnitId + "-" + RunTag() + "-" + std::to_string(++_loads);
    }
    if (!_hasListener)
        return;
    // Built after the update above, so a Loaded callback carries the new id.
    const AdInfo info{adUnitId, Impression(adUnitId), kNetwork};
    // A copy: a callback may replace or clear the listener.
    const Listener l = _listener;
    auto call = [&info](const std::function<void(const AdInfo&)>& fn) {
        if (fn)
            fn(info);
    };
    switch (callback) {
        case Callback::Loaded:
            call(l.loaded);
            break;
        case Callback::LoadFailed:
            if (l.loadFailed)
                l.loadFailed(adUnitId, error.empty() ? "no fill" : error);
            break;
        case Callback::Displayed:
            call(l.displayed);
            break;
        case Callback::Clicked:
            call(l.clicked);
            break;
        case Callback::RevenuePaid:
            call(l.revenuePaid);
            break;
        case Callback::RewardReceived:
            call(l.rewardReceived);
            break;
        case Callback::Hidden:
            call(l.hidden);
            break;
        case Callback::DisplayFailed:
            if (l.displayFailed)
                l.displayFailed(info, error.empty() ? "display failed" : error);
            break;
    }
}

std::string AdMediation::Impression(const std::string& adUnitId) const {
    auto it = _impressions.find(adUnitId);
    return it == _impressions.end() ? std::string() : it->second;
}

void AdMediation::Reset() {
    // Raised, not zeroed: a load posted at generation 0 finds 1 after a Reset and delivers
    // nothing.
    ++_generation;
    ClearRewardedListener();
    _initialized = false;
    _holdInitialization = false;
    _fillLoads = false;
    _onInitialized = nullptr;
    _ready.clear();
    _impressions.clear();
    _shows.clear();
    _loads = 0;
    _calls.Clear();
}

}  // namespace tolvaro::sdk
