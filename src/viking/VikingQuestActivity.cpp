/*
 * Runs the viking event for the player: loads its configuration, answers the screens' questions
 * about the current quest and bet, and exchanges claims and slot spins with the server. The place
 * in the chain is read from _activityData, and replies hand a newer record to
 * ActivityManager::updateOneActivity(). Each request gives StateRequest::Send() two handlers, one
 * for the ordinary end (a reply or none) and one for a reply that comes after the time-out. The
 * first tells the screen that asked; the second has no screen to tell, so it books the result
 * itself.
 */
#include "viking/VikingQuestActivity.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "core/LocalStorage.h"
#include "core/LogManager.h"
#include "core/SceneSwitcher.h"
#include "data/TableManager.h"
#include "engine/Log.h"
#include "events/ActivityManager.h"
#include "events/ActivityType.h"
#include "model/MessageReaders.h"
#include "net/LoginManager.h"
#include "net/NetErrorCode.h"
#include "net/NetManager.h"
#include "net/messages/QuestVoyageMessages.h"
#include "profile/HProfileManager.h"
#include "store/StoreManager.h"
#include "viking/VikingIntroduceController.h"
#include "viking/VikingSectionRewardController.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "VikingQuestActivity";
// Shared by Send() and InFlight(); if the two used different keys, isClaiming() would miss a
// running gift claim.
constexpr const char* kFreeItemsKey = "free items";

}  // namespace

VikingQuestActivity* VikingQuestActivity::getVikingQuestActivity(int32_t activityId) {
    if (!ActivityManager::HasInstance())
        return nullptr;
    // An id that belongs to an event of another class also gives null, through the dynamic_cast.
    return dynamic_cast<VikingQuestActivity*>(ActivityManager::Instance().getActivity(activityId));
}

VikingQuestActivity* VikingQuestActivity::getOpenVikingQuestActivity() {
    if (!ActivityManager::HasInstance())
        return nullptr;
    return dynamic_cast<VikingQuestActivity*>(
        ActivityManager::Instance().getActivityByType(ActivityType::VikingQuest));
}

void VikingQuestActivity::onInit(const boost::json::object& config) {
    ActivityBase::onInit(config);
    json::Reader r(config, kTag);
    // Cleared first, so that a second configuration replaces the quests instead of adding to them.
    questItemList.clear();
    if (const json::array* quests = r.Array("quests"))
        for (const json::value& q : *quests)
            if (auto quest = QuestItem::Parse(&q, "VikingQuestActivity.quests"))
                questItemList.push_back(std::move(*quest));
    if (questItemList.size() != kShownQuests)
        Log::Warning(kTag, "onInit(): " + std::to_string(questItemList.size()) +
                               " quests; the reward list shows only those");
    const std::string root = activityResPath + "/" + _activityName;
    payTableTemplatePath = root + "/PayTablePopup";
    bigWinTemplatePath = root + "/BigWinTip";
    rewardListTemplatePath = root + "/VikingRewardListPop";
    products.clear();
    if (const json::object* store = r.Object("questStore")) {
        json::Reader s(*store, "VikingQuestActivity.questStore");
        const auto type = static_cast<Product::SubStoreType>(s.Int32("subStoreType"));
        if (const json::array* list = s.Array("products"))
            for (const json::value& p : *list) {
                std::shared_ptr<Product> product = Product::Parse(p);
                if (!product)
                    continue;
                product->productType = type;
                // An entry that fails to parse uses up no cell: of four with the second broken,
                // the first, third and fourth are kept.
                if (products.size() < kShownProducts)
                    products.push_back(std::move(product));
                else
                    Log::Warning(kTag, "onInit(): store offer " + product->id +
                                           " beyond the store's cells is left out");
            }
    }
    // Outside the questStore branch, so a configuration without a store hands over an empty list.
    StoreManager::Instance().offerProducts(products);
    freeItems = msg::Items(r, "freeItems");
    raidProtectDuration = r.Int32("raidProtectDuration");
}

void VikingQuestActivity::handleReLogin() {
    ActivityBase::handleReLogin();
    const std::string text = LocalStorage::GetString(kBetKey, {}, LocalStorage::Scope::Player);
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The stored text must be one whole positive number: "500" is taken, while "500x" (parsing
    // stops before the end), "0" and "-5" are logged and ignored. An ignored or absent value
    // leaves bet as it was.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value <= 0) {
        if (!text.empty())
            Log::Warning(kTag, "handleReLogin(): stored bet \"" + text + "\" ignored");
        return;
    }
    setCurrentBet(value);
}

void VikingQuestActivity::onEntranceClicked() {
    if (!checkAppVersion() || getLeftTime() <= 0)
        return;
    if (!hasPopIntroduce) {
        // Raised before the popup is created, so the next tap goes on to the scene even if no
        // popup came up.
        hasPopIntroduce = true;
        VikingIntroduceController::createAndPopup(_introducePrefabPath, this);
        return;
    }
    if (SceneSwitcher* switcher = SceneSwitcher::Current())
        switcher->SwitchTo(SceneType::Viking);
}

void VikingQuestActivity::showRewardPopup(std::function<void(bool)> callback) {
    showRewardPopup(std::move(callback), Vector3{});
}

void VikingQuestActivity::showRewardPopup(std::function<void(bool)> callback, Vector3 position) {
    // The popup gets a copy of the callback, so the original can still be called here. Without a
    // popup nothing else would answer the caller, hence the immediate true for a failed claim.
    if (!VikingSectionRewardController::createAndPopup(this, callback, position) && callback)
        callback(true);
}

const QuestItem* VikingQuestActivity::getCurrentQuestItem() const {
    if (!_activityData || questItemList.empty())
        return nullptr;
    // The check for an empty list keeps size() - 1 from wrapping round. With 10 quests, a
    // questIndex of 10 (chain finished) gives 9 and a negative one gives 0. The pointer returned
    // goes into questItemList, so it does not outlive the next onInit().
    const size_t last = questItemList.size() - 1;
    const size_t index =
        static_cast<size_t>(std::clamp<int64_t>(_activityData->questIndex, 0, int64_t(last)));
    return &questItemList[index];
}

bool VikingQuestActivity::isChainDone() const {
    // Uses the raw index, because getCurrentQuestItem() returns the last quest both before and
    // after it is finished. With 10 quests, 9 means the last is still to play and 10 means done;
    // without a record the answer is false.
    return _activityData && _activityData->questIndex >= int32_t(questItemList.size());
}

const std::vector<int64_t>* VikingQuestActivity::getBetList() const {
    const QuestItem* quest = getCurrentQuestItem();
    return quest ? &quest->betList : nullptr;
}

int64_t VikingQuestActivity::getCurrentBet() {
    // Zero stands for no bet chosen yet. The ladder's first entry then becomes the bet in memory
    // only; writing to storage is left to setCurrentBet(). Without a ladder the result stays 0 and
    // a later call tries again.
    if (bet != 0)
        return bet;
    const std::vector<int64_t>* ladder = getBetList();
    if (ladder && !ladder->empty())
        bet = ladder->front();
    return bet;
}

void VikingQuestActivity::setCurrentBet(int64_t value) {
    bet = value;
    LocalStorage::SetString(kBetKey, std::to_string(value), LocalStorage::Scope::Player);
}

int32_t VikingQuestActivity::getGiftBoxId(int32_t questIndex) {
    // Indices start at zero: 1 gives box 4, while 10, one past the end, falls back to box 1.
    if (questIndex < 0 || questIndex >= int32_t(giftBoxIdList.size()))
        return 1;
    return giftBoxIdList[static_cast<size_t>(questIndex)];
}

const std::vector<int32_t>* VikingQuestActivity::getTurnTableMultipleList() {
    if (!turnTableMultipleList) {
        if (const std::vector<int32_t>* rates = TableManager::getQuestBonusWheelWinRates())
            turnTableMultipleList = *rates;
        else
            Log::Warning(kTag, "getTurnTableMultipleList(): no quest_bonus_wheel table");
    }
    return turnTableMultipleList ? &*turnTableMultipleList : nullptr;
}

int64_t VikingQuestActivity::getRaidProtectTime() const {
    if (!_activityData)
        return 0;
    const int64_t now = LoginManager::Instance().getServerTime();
    const int64_t left = _activityData->lastSpinTime + raidProtectDuration - now;
    // All three inputs share one unit and the result counts whole thousands of it, rounded down.
    // With a last spin at 1,000,000, a duration of 60,000 and now at 1,030,500, 29,500 is left and
    // 29 is returned; a remainder under 1,000 already reads as 0.
    return left < 0 ? 0 : left / 1000;
}

std::string VikingQuestActivity::getInstanceId() const {
    const int64_t guid = _activityData ? _activityData->guid : 0;
    // A guid of zero or less counts as none, and the event's own id takes its place.
    return std::to_string(guid > 0 ? guid : int64_t{_activityId});
}

std::string VikingQuestActivity::getIconAnim(int32_t symbolId) {
    if (symbolId == 2101)
        return "VikingIconPirateAnim";
    if (symbolId == 2100)
        return "VikingIconWheelAnim";
    return {};
}

Vector3 VikingQuestActivity::getIconAnimPos(int32_t symbolId) {
    return symbolId == 2101 ? Vector3{-0.06f, -0.06f, 0} : Vector3{};
}

// Uses no member state, so the StateRequest members can call it while the object is still being
// built.
RequestRules VikingQuestActivity::rulesOf(double timeoutSec) {
    RequestRules rules;
    rules.timeoutSec = timeoutSec;
    return rules;
}

bool VikingQuestActivity::isClaiming() const {
    // Covers both claims, so either kind holds back the other. The quest claim is looked up under
    // _questKey, which must therefore keep naming the quest last asked for.
    return _questReward.InFlight(_questKey) || _freeItems.InFlight(kFreeItemsKey);
}

VikingQuestActivity::ClaimResult VikingQuestActivity::unanswered(
    const StateRequest::Result& result) {
    // No answer (or one refused here): the server may still have acted, and the claim stays
    // open to another tap.
    Log::Warning(kTag, std::string("a claim ended ") + ToString(result.outcome));
    return ClaimResult{ClaimResult::Kind::Timeout, NetErrorCode::TimeOut::TIMEOUT, {}, {}};
}

void VikingQuestActivity::bookQuietly(const ClaimResult& result) const {
    // A refusal has no items to credit, and applyQuestReward() has already applied its record and
    // totals.
    if (result.kind != ClaimResult::Kind::Success)
        return;
    Log::Info(kTag, "a claim answered after its time-out is booked without a presentation");
    HProfileManager::Instance().addRewardItems(result.items, _activityName);
}

bool VikingQuestActivity::claimQuestReward(ClaimCallback done) {
    if (isClaiming() || !_activityData || !NetManager::HasInstance())
        return false;
    auto request = std::make_shared<QKC2SClaimQuestReward>();
    request->questIndex = _activityData->questIndex;
    // Index and name are copied before sending: by the time the claim is logged, the reply's
    // record may have moved on to the next quest.
    const int32_t index = request->questIndex;
    const std::string name = _activityData->questsName.value_or("");
    _questKey = "quest " + std::to_string(index);
    return _questReward.Send(
        _questKey, std::move(request),
        [this, index, name, done](const StateRequest::Result& result) {
            ClaimResult claim =
                result.reply ? applyQuestReward(result.reply, index, name) : unanswered(result);
            if (done)
                done(claim);
        },
        [this, index, name](const NetManager::S2CPtr& reply) {
            bookQuietly(applyQuestReward(reply, index, name));
        });
}

VikingQuestActivity::ClaimResult VikingQuestActivity::applyQuestReward(
    const NetManager::S2CPtr& base, int32_t index, const std::string& questsName) {
    auto reply = std::dynamic_pointer_cast<QKS2CClaimQuestReward>(base);
    if (!reply) {
        Log::Error(kTag, "claimQuestReward(): answered with a reply of another kind");
        // -1 marks a reply of the wrong type, which has no server code to pass on; event and
        // profile stay untouched.
        return ClaimResult{ClaimResult::Kind::Failure, -1, {}, {}};
    }
    ActivityManager& events = ActivityManager::Instance();
    auto& profile = HProfileManager::Instance();
    ClaimResult result;
    if (!reply->Succeed()) {
        result.kind = ClaimResult::Kind::Failure;
        result.errorCode = reply->errorCode;
        if (reply->activityData)
            events.updateOneActivity(reply->activityData, true);
        // Totals that are absent, zero or equal to the profile's are skipped, so a missing value
        // cannot empty the purse and an unchanged one triggers no update.
        if (reply->spins && *reply->spins > 0 && *reply->spins != profile.Spins())
            profile.RefreshSpins(*reply->spins, HProfileManager::Notify::Quiet);
        if (reply->coins && *reply->coins > 0 && *reply->coins != profile.Coins())
            profile.SetCoins(*reply->coins);
        return result;
    }
    result.kind = ClaimResult::Kind::Success;
    events.updateOneActivity(reply->activityData, true);
    // The items are only copied here. The screen's presentation or bookQuietly() credits them, and
    // doing it here as well would pay twice.
    result.items = reply->items;
    result.cardPackRewards = reply->cardPackRewards;
    LogManager::logQuestReward(index, questsName, getInstanceId());
    return result;
}

bool VikingQuestActivity::claimFreeItems(ClaimCallback done) {
    // Needs no record, unlike the quest claim, since this request carries no quest index.
    if (isClaiming() || !NetManager::HasInstance())
        return false;
    return _freeItems.Send(
        kFreeItemsKey, std::make_shared<QKC2SClaimQuestFreeItems>(),
        [this, done](const StateRequest::Result& result) {
            ClaimResult claim = result.reply ? applyFreeItems(result.reply) : unanswered(result);
            if (done)
                done(claim);
        },
        [this](const NetManager::S2CPtr& reply) { bookQuietly(applyFreeItems(reply)); });
}

VikingQuestActivity::ClaimResult VikingQuestActivity::applyFreeItems(
    const NetManager::S2CPtr& base) {
    auto reply = std::dynamic_pointer_cast<QKS2CClaimQuestFreeItems>(base);
    ClaimResult result;
    if (!reply || !reply->Succeed()) {
        result.kind = ClaimResult::Kind::Failure;
        // A reply of another type gives -1, a refusal the server's own code. Neither touches the
        // record.
        result.errorCode = reply ? reply->errorCode : -1;
        return result;
    }
    result.kind = ClaimResult::Kind::Success;
    ActivityManager::Instance().updateOneActivity(reply->activityData, true);
    result.items = reply->items;
    return result;
}

bool VikingQuestActivity::questSpin(int64_t betTaken, int32_t seq, SpinDone done) {
    if (!_activityData)
        return false;
    auto request = std::make_shared<QKC2SQuestSpin>();
    request->bet = betTaken;
    request->seq = seq;
    request->questIndex = _activityData->questIndex;
    // The sequence number in the key keeps spins apart. The handlers below capture no this and
    // call static helpers only.
    return _spin.Send(
        "spin " + std::to_string(seq), std::move(request),
        [betTaken, done](const StateRequest::Result& result) {
            // With no reply the cast inside yields null and this does nothing.
            takeSpinRecord(result.reply);
            if (done && done(result))
                return;
            // No screen took the spin. A reply settles it through the server's total, so the bet
            // is handed back only when there is none; doing both could count the bet twice.
            if (result.reply) {
                bookSpinQuietly(result.reply);
                return;
            }
            Log::Warning(kTag, "questSpin(): unanswered with no screen to end it; bet returned");
            HProfileManager::Instance().AddCoins(betTaken, "net_error_return");
        },
        [](const NetManager::S2CPtr& reply) {
            // The late total replaces the refund. From 1,000 coins, a bet of 100 leaves 900 and
            // the time-out restores 1,000; if the spin won 250, the server's 1,150 is then set,
            // not added.
            takeSpinRecord(reply);
            bookSpinQuietly(reply);
        });
}

void VikingQuestActivity::takeSpinRecord(const NetManager::S2CPtr& reply) {
    auto spin = std::dynamic_pointer_cast<QKS2CQuestSpin>(reply);
    // A success lacking its spin result or its record is not applied, so the event keeps the
    // record it had.
    if (spin && spin->Succeed() && spin->spinResult && spin->activityData &&
        ActivityManager::HasInstance())
        ActivityManager::Instance().updateOneActivity(spin->activityData, true);
}

// Does not ask whether the spin succeeded: a refusal that carries a positive total sets the purse
// too.
void VikingQuestActivity::bookSpinQuietly(const NetManager::S2CPtr& reply) {
    auto spin = std::dynamic_pointer_cast<QKS2CQuestSpin>(reply);
    if (!spin)
        return;
    // The server's total counts the bet and the win; without one the purse stays as it is.
    if (spin->coins && *spin->coins > 0) {
        Log::Info(kTag, "questSpin(): a spin nobody presents books the server's coins");
        HProfileManager::Instance().SetCoins(*spin->coins);
    }
}

}  // namespace tolvaro
