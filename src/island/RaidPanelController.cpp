/*
 * Shows the progress and the end of one raid in a template's widgets, driven by the scene that
 * owns the raid. Open binds the widgets and sets the starting texts; each dig then goes through
 * OnRaid, which takes a shovel and raises the stolen total; RaidOver comes last, applies the bet
 * and reveals the place for the result. Waiting goes through After, whose callbacks are dropped
 * once the panel is gone. Amounts are per bet unit until RaidOver multiplies them.
 */
#include "island/RaidPanelController.h"

#include "core/LocaleManager.h"
#include "core/Util.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/Animator.h"
#include "engine/ui/ScreenTemplate.h"
#include "engine/ui/Widgets.h"
#include "profile/HProfileManager.h"
#include "ui/AudioManager.h"
#include "ui/AudioNames.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "RaidPanelController";
// Gives the text getters a string that outlives the call, since they return references even when
// the widget is gone.
const std::string kEmpty;
// The bet badge's flight into the total before the multiple counts up.
constexpr double kBadgeSeconds = 0.3 + 0.5 + 0.3 + 0.5 + 0.7;
constexpr double kResultDelay = 0.34;
}  // namespace

void RaidPanelController::Open(const Args& args) {
    UIPanelBase::Open(args);
    // The arguments go by position: the target first, then the result action. A missing action
    // becomes an empty function.
    _targetInfo = ArgAt<TargetInfo>(args, 0);
    _onResultOk = ArgAt<std::function<void()>>(args, 1).value_or(nullptr);
    Init();
}

// Binds by node path inside the template. Widgets are held by handle and tested before each use,
// so a part that is not there is skipped.
void RaidPanelController::Init() {
    NodeBinder bind(node(), loader().PrefabName);
    _underRaid = Handle<Animator>(bind.Get<Animator>("UnderRaid"));
    _name = Handle<Text>(bind.Get<Text>("UnderRaid/Name"));
    _total = Handle<Text>(bind.Get<Text>("UnderRaid/Total"));
    _raided = Handle<Text>(bind.Get<Text>("Raided"));
    _flyNum = Handle<Animator>(bind.Get<Animator>("FlyNum"));
    _flyText = Handle<Text>(bind.Get<Text>("FlyNum/Text"));
    _betNode = Handle<Node>(bind.Find("Bet"));
    _perfect = Handle<Node>(bind.Find("Perfect"));
    _result = Handle<Node>(bind.Find("Result"));
    if (Node* shovels = bind.Find("Shovels"))
        for (size_t i = 0; i < shovels->childCount(); ++i) {
            // The active flag is the only record of a shovel being unused, so all must start
            // active for UseShovel and ShovelsShown to count right.
            shovels->GetChild(i)->SetActive(true);
            _shovels.emplace_back(shovels->GetChild(i));
        }
    if (_flyNum)
        _flyNum->node().SetActive(false);
    if (_underRaid)
        _underRaid->node().SetActive(true);
    const std::string name =
        _targetInfo && _targetInfo->target ? _targetInfo->target->name : std::string();
    if (_name)
        _name->text = LocaleManager::LFormat("raid_user_treasure", name);
    if (_total)
        _total->text = Util::toThreeParts(_targetInfo ? _targetInfo->raidCoins : 0);
    SetRaided(0, 0);
    if (_result)
        _result->SetActive(false);
    if (_perfect)
        _perfect->SetActive(false);
    // The badge shows the profile's bet, while RaidOver multiplies by the bet passed to it; the
    // two must agree for the badge to match the final total.
    _bet = HProfileManager::Instance().Bet();
    if (Node* bet = _betNode.Get()) {
        bet->SetActive(_bet > 1);
        if (Node* text = bet->Find("Text"))
            if (auto* t = text->GetComponent<Text>())
                t->text = LocaleManager::LFormat("common_winx", _bet);
    }
}

// The extra is already inside the coins and is only repeated in brackets: 500 coins with 100 extra
// read as 500 (+100), not as 600 in total.
void RaidPanelController::SetRaided(int64_t coins, int64_t extra) {
    if (!_raided)
        return;
    std::string text = LocaleManager::LFormat("raid_you_stole", Util::toThreeParts(coins));
    if (extra > 0)
        text += " (+" + Util::toThreeParts(extra) + ")";
    _raided->text = text;
}

// The handle test before the call is what lets callbacks given to this method capture a plain
// `this`. A timer started without it would need its own test.
void RaidPanelController::After(double seconds, std::function<void()> fn) {
    Handle<RaidPanelController> self(this);
    _timers.push_back(Timer::Delay(seconds, [self, fn = std::move(fn)] {
        if (self && fn)
            fn();
    }));
}

// Takes the last shovel still active: of three, the third child goes first, then the second. With
// none left the call does nothing.
void RaidPanelController::UseShovel() {
    for (auto it = _shovels.rbegin(); it != _shovels.rend(); ++it)
        if (Node* shovel = it->Get(); shovel && shovel->activeSelf()) {
            shovel->SetActive(false);
            return;
        }
}

// Takes the shovel itself, so a caller must not also call UseShovel for the same dig. Both sums
// grow at once, but the text follows only when the timer ends. A dig without coins leaves the text
// alone and finishes after 0.67 seconds.
void RaidPanelController::OnRaid(int64_t coins, int64_t extra, std::function<void()> onFinished) {
    UseShovel();
    _raidedCoinNum += coins;
    _totalExtraCoinNum += extra;
    if (Animator* fly = _flyNum.Get()) {
        fly->node().SetActive(true);
        fly->SetTrigger(coins > 0 ? "fly_coin" : "no_coin");
    }
    if (_flyText)
        _flyText->text = Util::toThreeParts(coins);
    if (coins <= 0) {
        AudioManager::Instance().playSound(std::string(AudioNames::RaidNoCoins));
        After(kNoCoinSeconds, std::move(onFinished));
        return;
    }
    // The sums are copied so that each timer shows the total as of its own dig. If digs of 100 and
    // 50 overlap, the text goes to 100 and then 150, not to 150 early.
    const int64_t total = _raidedCoinNum;
    const int64_t totalExtra = _totalExtraCoinNum;
    // 1.3 + 0.5 = 1.8 seconds pass before the text changes and the dig counts as finished.
    After(kCountUpDelay + kCountUpSeconds,
          [this, total, totalExtra, onFinished = std::move(onFinished)] {
              SetRaided(total, totalExtra);
              if (onFinished)
                  onFinished();
          });
}

// Expects totals per bet unit, as the multiplication happens here; amounts already multiplied
// would be raised twice. It shows the caller's totals rather than the panel's own sums.
void RaidPanelController::RaidOver(int64_t raidedCoins, int64_t extraCoins, int32_t bet,
                                   bool perfect, std::function<void()> showResult) {
    SetRaided(raidedCoins, extraCoins);
    // Shared by both paths below. It starts its own delay, so the final total stands for 0.34
    // seconds before the result place appears and the caller opens its card.
    auto result = [this, perfect, showResult = std::move(showResult)] {
        After(kResultDelay, [this, perfect, showResult] {
            if (_underRaid)
                _underRaid->SetTrigger("hide");
            if (_perfect)
                _perfect->SetActive(perfect);
            if (_result)
                _result->SetActive(true);
            if (showResult)
                showResult();
        });
    };
    // A bet of 1 changes no number, so the badge's wait is skipped.
    if (bet < 2) {
        result();
        return;
    }
    // With a bet of 3 and 200 coins, the text reads 200 for 2.3 seconds, then 600, and the result
    // follows 0.34 seconds later.
    After(kBadgeSeconds, [this, raidedCoins, extraCoins, bet, result] {
        if (_betNode)
            _betNode->SetActive(false);
        SetRaided(raidedCoins * bet, extraCoins * bet);
        result();
    });
}

// The reference is to the widget's live text, so it changes with the next SetRaided; copy it to
// keep a value.
const std::string& RaidPanelController::RaidedText() const {
    return _raided ? _raided->text : kEmpty;
}
// Falls back to the panel's own position, so that a caller gets a usable point without the
// counter.
Vector3 RaidPanelController::RaidedCoinsPosition() const {
    return _raided ? WorldPosition(_raided->node()) : WorldPosition(node());
}
const std::string& RaidPanelController::NameText() const {
    return _name ? _name->text : kEmpty;
}
const std::string& RaidPanelController::TotalText() const {
    return _total ? _total->text : kEmpty;
}

int RaidPanelController::ShovelsShown() const {
    int shown = 0;
    for (const auto& s : _shovels)
        if (s && s->activeSelf())
            ++shown;
    return shown;
}

bool RaidPanelController::PerfectShown() const {
    return _perfect && _perfect->activeSelf();
}

}  // namespace tolvaro
