/*
 * Holds the viking quest event's configuration, bet and reward claims. onInit fills the quests,
 * store offers and free items from the config, and the getters combine them with the server's
 * record in _activityData, which may be absent. Both claims share the _claiming flag, so one runs
 * at a time; their network callbacks keep the event's id and look the event up again, since it may
 * be gone when the answer comes. Each claim that was sent reports its end through the caller's
 * callback, after the flag is cleared.
 */
#include "events/viking/VikingQuestActivity.h"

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
#include "events/viking/VikingIntroduceController.h"
#include "events/viking/VikingSectionRewardController.h"
#include "model/MessageReaders.h"
#include "net/LoginManager.h"
#include "net/NetManager.h"
#include "net/messages/QuestVoyageMessages.h"
#include "profile/HProfileManager.h"
#include "store/StoreManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "VikingQuestActivity";

}  // namespace

VikingQuestActivity* VikingQuestActivity::getVikingQuestActivity(int32_t activityId) {
    if (!ActivityManager::HasInstance())
        return nullptr;
    // The cast yields null for an id that belongs to an event of another type, so callers test one
    // pointer for both cases.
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
    // The list is rebuilt from scratch, so a repeated onInit does not append duplicates. Pointers
    // handed out by getCurrentQuestItem and getBetList do not survive this.
    questItemList.clear();
    if (const json::array* quests = r.Array("quests"))
        for (const json::value& q : *quests)
            if (auto quest = QuestItem::Parse(&q, "VikingQuestActivity.quests"))
                questItemList.push_back(std::move(*quest));
    // A different count is only logged; all parsed quests stay in the chain, and
    // getCurrentQuestItem and isChainDone work with the real size.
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
        // The sub-store type is given once for the whole store and stamped on each product below.
        const auto type = static_cast<Product::SubStoreType>(s.Int32("subStoreType"));
        if (const json::array* list = s.Array("products"))
            for (const json::value& p : *list) {
                std::shared_ptr<Product> product = Product::Parse(p);
                if (!product)
                    continue;
                product->productType = type;
                if (products.size() < kShownProducts)
                    products.push_back(std::move(product));
                else
                    Log::Warning(kTag, "onInit(): store offer " + product->id +
                                           " beyond the store's cells is left out");
            }
    }
    // Runs even when the config has no store; the list offered is then empty.
    StoreManager::Instance().offerProducts(products);
    freeItems = msg::Items(r, "freeItems");
    raidProtectDuration = r.Int32("raidProtectDuration");
}

// Restores the bet saved by setCurrentBet. The whole text must be a positive number: "500" is
// taken, while "500x", "0", "-5" or a value too large for 64 bits is logged and ignored, leaving
// the bet as it was. Nothing here compares it with the current quest's bet list.
void VikingQuestActivity::handleReLogin() {
    ActivityBase::handleReLogin();
    const std::string text = LocalStorage::GetString(kBetKey, {}, true);
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value <= 0) {
        if (!text.empty())
            Log::Warning(kTag, "handleReLogin(): stored bet \"" + text + "\" ignored");
        return;
    }
    setCurrentBet(value);
}

// The first accepted tap shows the introduction and later ones enter the slot. The flag is set
// before the popup is created, so the introduction is not tried again if it fails to open.
void VikingQuestActivity::onEntranceClicked() {
    if (!checkAppVersion() || getLeftTime() <= 0)
        return;
    if (!hasPopIntroduce) {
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
    // The callback is passed as a copy because it is needed again here: when no popup could be
    // created it is called at once, so a caller waiting for it is not left hanging.
    if (!VikingSectionRewardController::createAndPopup(this, callback, position) && callback)
        callback(true);
}

// The index is clamped into the list, so a finished chain still yields its last quest: with 5
// quests and a questIndex of 5, the result is item 4. Use isChainDone to tell the two apart. Null
// without a record or quests.
const QuestItem* VikingQuestActivity::getCurrentQuestItem() const {
    if (!_activityData || questItemList.empty())
        return nullptr;
    const size_t last = questItemList.size() - 1;
    const size_t index =
        static_cast<size_t>(std::clamp<int64_t>(_activityData->questIndex, 0, int64_t(last)));
    return &questItemList[index];
}

bool VikingQuestActivity::isChainDone() const {
    return _activityData && _activityData->questIndex >= int32_t(questItemList.size());
}

const std::vector<int64_t>* VikingQuestActivity::getBetList() const {
    const QuestItem* quest = getCurrentQuestItem();
    return quest ? &quest->betList : nullptr;
}

// A bet of 0 means none was chosen yet; the first entry of the current quest's list is then
// adopted in memory, without being saved. The result stays 0 while there is no list.
int64_t VikingQuestActivity::getCurrentBet() {
    if (bet != 0)
        return bet;
    const std::vector<int64_t>* ladder = getBetList();
    if (ladder && !ladder->empty())
        bet = ladder->front();
    return bet;
}

void VikingQuestActivity::setCurrentBet(int64_t value) {
    bet = value;
    LocalStorage::SetString(kBetKey, std::to_string(value), true);
}

int32_t VikingQuestActivity::getGiftBoxId(int32_t questIndex) {
    // An index outside the list, negative ones included, gets box 1.
    if (questIndex < 0 || questIndex >= int32_t(giftBoxIdList.size()))
        return 1;
    return giftBoxIdList[static_cast<size_t>(questIndex)];
}

const std::vector<int32_t>* VikingQuestActivity::getTurnTableMultipleList() {
    // The table is copied on first success and reused afterwards; a failed lookup is not
    // remembered, so the next call tries again.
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
    // The times are in milliseconds and the result in whole seconds, rounded down: a last spin at
    // 1,000,000 with a duration of 60,000 and a clock at 1,030,500 leaves 29,500, so 29.
    const int64_t left = _activityData->lastSpinTime + raidProtectDuration - now;
    return left < 0 ? 0 : left / 1000;
}

std::string VikingQuestActivity::getInstanceId() const {
    const int64_t guid = _activityData ? _activityData->guid : 0;
    // A record without a positive guid, or no record, falls back to the event's id.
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

// Shared by both claims. The flag is released so that a new claim can be sent, and the caller is
// told even when the event itself has gone.
NetManager::TimeoutHandler VikingQuestActivity::claimTimedOut(int32_t id, ClaimCallback done) {
    return [id, done](NetManager::TimeoutReason) {
        if (VikingQuestActivity* event = getVikingQuestActivity(id))
            event->_claiming = false;
        if (done)
            done(ClaimResult{ClaimResult::Kind::Timeout, -200, {}, {}});
    };
}

// False means nothing was sent and the callback will not be called; the caller must handle that
// case itself.
bool VikingQuestActivity::claimQuestReward(ClaimCallback done) {
    if (_claiming || !_activityData || !NetManager::HasInstance())
        return false;
    _claiming = true;
    QKC2SClaimQuestReward request;
    request.questIndex = _activityData->questIndex;
    // Index and name are copied before sending, because the record may have moved to the next
    // quest by the time the reply is logged.
    const int32_t index = request.questIndex;
    const std::string name = _activityData->questsName.value_or("");
    const int32_t id = _activityId;
    NetManager::Instance().Request(
        request, "QKS2CClaimQuestReward",
        [id, index, name, done](const NetManager::S2CPtr& base) {
            VikingQuestActivity* event = getVikingQuestActivity(id);
            auto reply = std::dynamic_pointer_cast<QKS2CClaimQuestReward>(base);
            if (!event || !reply) {
                Log::Error(kTag, "claimQuestReward(): the event or the reply is gone");
                // A reply of another kind still ends the claim: the next one may be sent.
                if (event)
                    event->_claiming = false;
                if (done)
                    done(ClaimResult{ClaimResult::Kind::Failure, -1, {}, {}});
                return;
            }
            event->onQuestRewardReply(reply, index, name, done);
        },
        claimTimedOut(id, done), kClaimTimeout);
    return true;
}

void VikingQuestActivity::onQuestRewardReply(const std::shared_ptr<QKS2CClaimQuestReward>& reply,
                                             int32_t index, const std::string& questsName,
                                             const ClaimCallback& done) {
    // Cleared before the callback runs, so the callback may start the next claim.
    _claiming = false;
    ActivityManager& events = ActivityManager::Instance();
    auto& profile = HProfileManager::Instance();
    ClaimResult result;
    if (!reply->Succeed()) {
        result.kind = ClaimResult::Kind::Failure;
        result.errorCode = reply->errorCode;
        // A refusal can still carry the server's state. Spins and coins are taken over only when
        // present, above zero and different from the local ones; a 0 is ignored.
        if (reply->activityData)
            events.updateOneActivity(reply->activityData, true);
        if (reply->spins && *reply->spins > 0 && *reply->spins != profile.Spins())
            profile.RefreshSpins(*reply->spins, true);
        if (reply->coins && *reply->coins > 0 && *reply->coins != profile.Coins())
            profile.SetCoins(*reply->coins);
    } else {
        result.kind = ClaimResult::Kind::Success;
        // The new record is handed over before the callback, so whoever presents the reward does
        // so after the update.
        events.updateOneActivity(reply->activityData, true);
        result.items = reply->items;
        result.cardPackRewards = reply->cardPackRewards;
        LogManager::logQuestReward(index, questsName, getInstanceId());
    }
    if (done)
        done(result);
}

// Unlike the quest reward, this claim needs no record, but it is refused while either claim is
// pending.
bool VikingQuestActivity::claimFreeItems(ClaimCallback done) {
    if (_claiming || !NetManager::HasInstance())
        return false;
    _claiming = true;
    const int32_t id = _activityId;
    NetManager::Instance().Request(
        QKC2SClaimQuestFreeItems{}, "QKS2CClaimQuestFreeItems",
        [id, done](const NetManager::S2CPtr& base) {
            auto reply = std::dynamic_pointer_cast<QKS2CClaimQuestFreeItems>(base);
            VikingQuestActivity* event = getVikingQuestActivity(id);
            // Done ahead of judging the reply, so a failed or mistyped one also frees the next
            // claim.
            if (event)
                event->_claiming = false;
            ClaimResult result;
            if (!reply || !reply->Succeed()) {
                result.kind = ClaimResult::Kind::Failure;
                // A reply of the wrong type has no code of its own and is reported as -1.
                result.errorCode = reply ? reply->errorCode : -1;
            } else {
                result.kind = ClaimResult::Kind::Success;
                ActivityManager::Instance().updateOneActivity(reply->activityData, true);
                result.items = reply->items;
            }
            if (done)
                done(result);
        },
        claimTimedOut(id, done), kClaimTimeout);
    return true;
}

}  // namespace tolvaro
