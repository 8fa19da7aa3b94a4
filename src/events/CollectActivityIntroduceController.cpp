/*
 * Fills the collect event's introduction popup and keeps its clocks running. The popup holds just
 * the event's id and looks the event up again when needed, so the timer and the taps cope with an
 * event that has gone meanwhile. Open() stores the id before build() reads it; build() lays out
 * the payout table, starts the repeating timer and shows progress and reward. showReward() leaves
 * the boom window's end in rewardsBoomEndTime, which refreshTime() counts down and sets to 0 once
 * the window is over.
 */
#include "events/CollectActivityIntroduceController.h"

#include <algorithm>
#include <boost/json.hpp>

#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "core/TimeUtil.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "events/ActivityManager.h"
#include "events/CollectActivity.h"
#include "net/LoginManager.h"
#include "ui/QKRewardTipController.h"
#include "ui/UIManager.h"
#include "ui/UIPathHelper.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "CollectActivityIntroduceController";

// Null without a manager and also when the id's event is of another kind, since the cast then
// fails; callers test one pointer for both.
CollectActivity* CollectOf(int32_t id) {
    if (!ActivityManager::HasInstance())
        return nullptr;
    return dynamic_cast<CollectActivity*>(ActivityManager::Instance().getActivity(id));
}

}  // namespace

// Attack and raid print two values, so their rows need both above 0. For example attackBet 1,
// attackBlockBet 1, raidBet 3, raidPerfectBet 5 and slot3Symbol 10 with symbol id 0 give the
// attack row (single), the raid row (not single) and the three-of-a-kind row: shown is 3,
// infoHeight() 270 and backHeight() 760.
CollectPayoutRows CollectPayoutRows::For(const boost::json::object& payout, int32_t symbolId) {
    json::Reader r(payout, kTag);
    CollectPayoutRows rows;
    const int64_t attack = r.Int("attackBet"), blocked = r.Int("attackBlockBet");
    const int64_t raid = r.Int("raidBet"), perfect = r.Int("raidPerfectBet");
    rows.attack = attack > 0 && blocked > 0;
    rows.attackSingle = rows.attack && attack == 1 && blocked == 1;
    rows.raid = raid > 0 && perfect > 0;
    rows.raidSingle = rows.raid && raid == 1 && perfect == 1;
    rows.hit1 = r.Int("slot1Symbol") > 0;
    rows.hit2 = r.Int("slot2Symbol") > 0;
    const bool three = r.Int("slot3Symbol") > 0;
    rows.hit3 = three && symbolId != 0;
    rows.threeOfKind = three && symbolId == 0;
    // Counts `three` instead of hit3 and threeOfKind, because exactly one of those is on whenever
    // it is; the height then matches the rows that show.
    for (bool row : {rows.attack, rows.raid, rows.hit1, rows.hit2, three})
        rows.shown += row ? 1 : 0;
    return rows;
}

CollectActivityIntroduceController* CollectActivityIntroduceController::createAndPopup(
    const std::string& path, int32_t activityId) {
    if (path.empty())
        return nullptr;
    // The open call carries the id but no path, so the path has to be registered under the class
    // name first.
    UIPathHelper::setUIPath(ClassName, path);
    return UIManager::Instance().OpenPopup<CollectActivityIntroduceController>(Args{activityId});
}

void CollectActivityIntroduceController::Init(const Args& args) {
    UIPopupBase::Init(args);
    if (Node* n = node().Find("Button"))
        BindClick(n->GetComponent<Button>(), this, &CollectActivityIntroduceController::Close);
    if (Node* n = node().Find("RewardIcon"))
        BindClick(n->GetComponent<Button>(), this,
                  &CollectActivityIntroduceController::onClickRewardImage);
    if (Node* n = node().Find("RewardsBoomIcon"))
        BindClick(n->GetComponent<Button>(), this,
                  &CollectActivityIntroduceController::onClickRewardsBoom);
}

Image* CollectActivityIntroduceController::Picture(std::string_view path) const {
    Node* n = node().Find(path);
    return n ? n->GetComponent<Image>() : nullptr;
}

Text* CollectActivityIntroduceController::Label(std::string_view path) const {
    Node* n = node().Find(path);
    return n ? n->GetComponent<Text>() : nullptr;
}

void CollectActivityIntroduceController::Open(const Args& args) {
    UIPopupBase::Open(args);
    _activityId = ArgAt<int32_t>(args, 0).value_or(0);
    if (Text* t = Label("BetTip"))
        t->text = LocaleManager::L("event_collect_bet");
    if (Text* t = Label("Button/Label"))
        t->text = LocaleManager::L("common_got_it");
    const std::pair<const char*, const char*> captions[] = {
        {"Info/AttackNode/Label", "event_collect_rule1"},
        {"Info/RaidNode/Label", "event_collect_rule3"},
        {"Info/Hit1Node/Label", "event_collect_rule5"},
        {"Info/Hit2Node/Label", "event_collect_rule6"},
        {"Info/Hit3Node/Label", "event_collect_rule7"},
        {"Info/ThreeOfKindItem/Label", "event_collect_rule8"}};
    for (const auto& [path, key] : captions)
        if (Text* t = Label(path))
            t->text = LocaleManager::L(key);
    build();
    if (const CollectActivity* event = CollectOf(_activityId))
        LogManager::logActivityShow(event->getActivityName());
}

void CollectActivityIntroduceController::build() {
    CollectActivity* event = CollectOf(_activityId);
    // An event that is gone ends here like an empty payout. The return comes before the timer
    // starts, so nothing refreshes a popup that is about to close.
    if (!event || event->getCollectPayout().empty()) {
        Log::Error(kTag, "build(): event " + std::to_string(_activityId) +
                             " has no payout to show; it closes");
        delayClose();
        return;
    }
    rows = CollectPayoutRows::For(event->getCollectPayout(), event->getCollectSymbolId());
    const std::pair<const char*, bool> shown[] = {
        {"Info/AttackNode", rows.attack}, {"Info/RaidNode", rows.raid},
        {"Info/Hit1Node", rows.hit1},     {"Info/Hit2Node", rows.hit2},
        {"Info/Hit3Node", rows.hit3},     {"Info/ThreeOfKindItem", rows.threeOfKind}};
    for (const auto& [path, on] : shown)
        if (Node* n = node().Find(path))
            n->SetActive(on);
    // Both three-symbol rows read slot3Symbol, since either may be the one that shows; values
    // written to a hidden row are not seen.
    json::Reader payout(event->getCollectPayout(), kTag);
    const std::pair<const char*, const char*> values[] = {
        {"Info/AttackNode/Value", "attackBet"}, {"Info/AttackNode/BlockValue", "attackBlockBet"},
        {"Info/RaidNode/Value", "raidBet"},     {"Info/RaidNode/PerfectValue", "raidPerfectBet"},
        {"Info/Hit1Node/Value", "slot1Symbol"}, {"Info/Hit2Node/Value", "slot2Symbol"},
        {"Info/Hit3Node/Value", "slot3Symbol"}, {"Info/ThreeOfKindItem/Value", "slot3Symbol"}};
    for (const auto& [path, key] : values)
        if (Text* t = Label(path))
            t->text = std::to_string(payout.Int(key));
    if (Node* info = node().Find("Info"))
        info->transform().size.y = rows.infoHeight();
    if (Node* back = node().Find("Background"))
        back->transform().size.y = rows.backHeight();
    // The timer's callback holds a handle in place of `this`, so a tick that comes after the popup
    // is gone finds it empty and does nothing.
    Handle<CollectActivityIntroduceController> self(this);
    _timer = Timer::Repeat(interval, [self] {
        if (self)
            self->refreshTime();
    });
    const ActivityData& record = *event->getActivityData();
    if (Text* t = Label("ProgressLabel"))
        t->text = std::to_string(record.collectCount) + "/" + std::to_string(record.collectMax);
    // The bar is capped where the label is not: 50 of 40 prints "50/40" but fills 1.0, while 30 of
    // 40 fills 0.75. A need of 0 gives an empty bar and avoids the division.
    if (Node* n = node().Find("Progress"))
        if (auto* fill = n->GetComponent<Image>())
            fill->fillAmount =
                record.collectMax > 0
                    ? std::min(1.0f, static_cast<float>(record.collectCount) / record.collectMax)
                    : 0;
    // showReward() must come first: it sets rewardsBoomEndTime, which refreshTime() reads to fill
    // the boom's time at once.
    showReward(*event);
    refreshTime();
}

void CollectActivityIntroduceController::ShowBoomWidgets(bool shown) {
    for (const char* path : {"RewardsBoomBack", "RewardsBoomIcon", "Plus", "RewardsBoomTime"})
        if (Node* n = node().Find(path))
            n->SetActive(shown);
}

void CollectActivityIntroduceController::showReward(const CollectActivity& event) {
    if (const CollectItem* section = event.getCurrentSectionItem())
        ActivityBase::showRewardSmallIcon(section->item, Picture("RewardIcon"),
                                          Label("RewardIcon/Label"));
    // The boom item exists only while the window is open, so it decides all that follows. An end
    // time of 0 tells refreshTime() that there is nothing to count down, and without a boom item
    // the template's own layout stands.
    const std::optional<Item> boom = event.getRewardsBoomItem();
    ShowBoomWidgets(boom.has_value());
    rewardsBoomEndTime = boom ? event.getRewardsBoomEndTime() : 0;
    if (!boom)
        return;
    // The boom item takes the left of the reward's place, so the reward and the bar make room.
    if (Node* reward = node().Find("RewardIcon")) {
        reward->transform().position.x = kBoomedRewardX;
        reward->transform().scale = {kBoomedRewardScale, kBoomedRewardScale, 1};
    }
    if (Node* back = node().Find("ProgressBack"))
        back->transform().size.x = kBoomedProgressBackWidth;
    if (Node* bar = node().Find("Progress"))
        bar->transform().size.x = kBoomedProgressWidth;
    ActivityBase::showRewardSmallIcon(*boom, Picture("RewardsBoomIcon"),
                                      Label("RewardsBoomIcon/Label"));
}

void CollectActivityIntroduceController::onClickRewardImage() {
    // The section is read again at the tap, so the tip is for the client section of that moment.
    const CollectActivity* event = CollectOf(_activityId);
    const CollectItem* section = event ? event->getCurrentSectionItem() : nullptr;
    if (!section)
        return;
    // Only what holds more than its picture tells has a tip: chests, wild cards and the items
    // that grant an event.
    const ItemType type = section->item.itemType;
    if (type != ItemType::Box && type != ItemType::WildCard && type != ItemType::ItemToActivity)
        return;
    const Node* icon = node().Find("RewardIcon");
    const Vector3 at = icon ? WorldPosition(*icon) : Vector3{};
    QKRewardTipController::createAndPopup({section->item}, {at.x, at.y}, kRewardTipOffset);
}

void CollectActivityIntroduceController::onClickRewardsBoom() {
    const CollectActivity* event = CollectOf(_activityId);
    if (!event)
        return;
    const Node* icon = node().Find("RewardsBoomIcon");
    event->showRewardsBoomTip(icon ? WorldPosition(*icon) : Vector3{}, kBoomTipSeconds);
}

// Runs on the timer's ticks and once from build(). The event's own time is refreshed even without
// a boom window, so the early return for that case has to stay below it.
void CollectActivityIntroduceController::refreshTime() {
    CollectActivity* event = CollectOf(_activityId);
    if (!event)
        return;
    if (Text* t = Label("TimeLabel"))
        t->text = LocaleManager::LFormat("event_time_left", event->getLeftTimeInStr());
    if (rewardsBoomEndTime <= 0)
        return;
    // Without a login manager the time counts as 0, so `left` is the whole end time and the window
    // is taken as still open.
    const int64_t now = LoginManager::HasInstance() ? LoginManager::Instance().getServerTime() : 0;
    const int64_t left = rewardsBoomEndTime - now;
    Text* boomTime = Label("RewardsBoomTime");
    // Times are in milliseconds and the label takes whole seconds: 90500 left gives 90, and 999
    // left gives 0 while the widgets stay until the end has passed. The cap at INT32_MAX comes
    // before the cast, which could not hold more.
    if (left > 0) {
        if (boomTime)
            boomTime->text = TimeUtil::getLetterTime(
                static_cast<int32_t>(std::min<int64_t>(left / 1000, INT32_MAX)), true);
        return;
    }
    if (boomTime)
        boomTime->text = "Finished";
    ShowBoomWidgets(false);
    // With the end at 0 later ticks stop at the check above, so the widgets are hidden once and
    // not on every tick.
    rewardsBoomEndTime = 0;
}

}  // namespace tolvaro
