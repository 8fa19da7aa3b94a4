/*
 * Fills a popup that explains what actions are worth in points, and closes it again.
 * createAndPopup passes the activity id and a position as arguments; Init binds the template's
 * nodes, and Open has fillRows show and size the rows before the base class opens the popup.
 * Without an event or a payout, Open schedules the close itself. Otherwise Update adds up the time
 * the popup has been up, which onTouch checks before it closes.
 */
#include "tournament/TournamentCommonDesController.h"

#include "engine/Json.h"
#include "engine/Time.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "events/ActivityManager.h"
#include "tournament/TournamentActivity.h"
#include "ui/UIManager.h"

namespace tolvaro {

TournamentCommonDesController* TournamentCommonDesController::createAndPopup(int32_t activityId,
                                                                             Vector3 pos) {
    return UIManager::Instance().OpenPopup<TournamentCommonDesController>(Args{activityId, pos});
}

void TournamentCommonDesController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder b(node(), loader().PrefabName);
    background = b.Find("Background");
    infoNode = b.Find("Info");
    attackNode = b.Find("Info/Attack");
    raidNode = b.Find("Info/Raid");
    hitNode = b.Find("Info/Hit");
    attackBetLabel = b.Get<Text>("Info/Attack/Bet");
    attackBlockBetLabel = b.Get<Text>("Info/Attack/Extra");
    attackLabelNode = b.Find("Info/Attack/BetCaption");
    attackBlockLabelNode = b.Find("Info/Attack/ExtraCaption");
    raidBetLabel = b.Get<Text>("Info/Raid/Bet");
    raidPerfectBetLabel = b.Get<Text>("Info/Raid/Extra");
    slot3SymbolLabel = b.Get<Text>("Info/Hit/Bet");
    lines[0] = b.Find("Info/Line1");
    lines[1] = b.Find("Info/Line2");
    BindClick(node().GetComponent<Button>(), this, &TournamentCommonDesController::onTouch);
}

void TournamentCommonDesController::Open(const Args& args) {
    activityId = ArgAt<int32_t>(args, 0).value_or(0);
    const Vector3 pos = ArgAt<Vector3>(args, 1).value_or(Vector3{});
    const bool filled = fillRows();
    UIPopupBase::Open(args);
    // Written after the base Open, so this place is the one that stands, slightly above the point
    // asked for.
    node().transform().position = {pos.x, pos.y + 0.2f, pos.z};
    if (!filled)
        delayClose();
}

bool TournamentCommonDesController::fillRows() {
    // The cast gives null for an activity that is not a tournament, which then takes the same exit
    // as a missing manager.
    const auto* event =
        ActivityManager::HasInstance()
            ? dynamic_cast<TournamentActivity*>(ActivityManager::Instance().getActivity(activityId))
            : nullptr;
    if (!event || event->getCollectPayout().empty())
        return false;
    json::Reader r(event->getCollectPayout(), "TournamentCommonDesController");
    float h = 0;
    auto show = [](Node* n, bool on) {
        if (n)
            n->SetActive(on);
    };
    auto write = [](Text* label, int32_t value) {
        if (label)
            label->text = std::to_string(value);
    };
    const int32_t attack = r.Int32("attackBet"), block = r.Int32("attackBlockBet");
    // Both values must be positive: 3 and 0 hide the whole row rather than print a zero.
    const bool attackRow = attack > 0 && block > 0;
    show(attackNode.Get(), attackRow);
    if (attackRow) {
        write(attackBetLabel.Get(), attack);
        write(attackBlockBetLabel.Get(), block);
        h += itemHeight;
        // With equal values, or a larger second one, the captions keep the template's heights.
        if (block < attack) {
            if (Node* n = attackBlockLabelNode.Get())
                n->transform().position.y = 25;
            if (Node* n = attackLabelNode.Get())
                n->transform().position.y = -19;
        }
    }
    const int32_t raid = r.Int32("raidBet"), perfect = r.Int32("raidPerfectBet");
    const bool raidRow = raid > 0 && perfect > 0;
    show(raidNode.Get(), raidRow);
    if (raidRow) {
        write(raidBetLabel.Get(), raid);
        write(raidPerfectBetLabel.Get(), perfect);
        h += itemHeight;
    }
    const int32_t line = r.Int32("slot3Symbol");
    const bool hitRow = line > 0;
    show(hitNode.Get(), hitRow);
    if (hitRow) {
        write(slot3SymbolLabel.Get(), line);
        h += itemHeight;
    }
    // The separator under the last row shown goes, unless the slot row follows it.
    show(lines[0].Get(), attackRow && (raidRow || hitRow));
    // With only the attack and slot rows, the first line parts them and this one is hidden.
    show(lines[1].Get(), raidRow && hitRow);
    // Three rows give h = 330 and a background height of 480; two give 220 and 370.
    if (Node* info = infoNode.Get())
        info->transform().size = {500, h};
    if (Node* bg = background.Get())
        bg->transform().size = {560, h + 150};
    return true;
}

void TournamentCommonDesController::Update() {
    timeElapsed += Time::deltaTime();
}

void TournamentCommonDesController::onTouch() {
    // The time comes from Update, so a touch is dropped until the frames add up to more than the
    // delay.
    if (timeElapsed <= kTouchDelay)
        return;
    onClickClose();
}

void TournamentCommonDesController::onClickClose() {
    // Further touches while the popup is closing stop here, so this path calls Close once.
    if (onceFlag)
        return;
    onceFlag = true;
    Close();
}

}  // namespace tolvaro
