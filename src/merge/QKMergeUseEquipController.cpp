/*
 * Plays a timed presentation of a piece, then has the merge service wear it. Open() reads its
 * arguments by position, fills the labels and starts Present(), whose last act is to set clickFlag
 * and so let onClickCollect() work. The request's answer goes to onUseEquipEnded(), which starts
 * Exit() on success, closes through a notice on a refusal, or re-arms the tap through onTimeout().
 * Nodes are held as handles and looked up again after each wait, because the screen can change
 * while a routine sleeps. The close callback runs from OnDestroy(), so it does not depend on which
 * of these ways ended the popup.
 */
#include "merge/QKMergeUseEquipController.h"

#include <utility>

#include "core/LogManager.h"
#include "data/AtlasLoader.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/NodeTweens.h"
#include "engine/ui/ScreenTemplate.h"
#include "merge/EquipLevelTexts.h"
#include "merge/MergeManager.h"
#include "merge/QKMergeMainController.h"
#include "net/NetErrorCode.h"
#include "profile/HProfileManager.h"
#include "ui/AudioManager.h"
#include "ui/GuideStep.h"
#include "ui/GuideUtil.h"
#include "ui/NoticeController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "QKMergeUseEquipController";

// Brings a part in over 0.35 s from `fromScale` to its normal size: 5 or 2 makes it drop in from
// large, 0 makes it grow out of nothing. The start scale is set before the tween, which runs from
// whatever scale the node has. Null is skipped, so callers can pass a missing part.
void Appear(Node* n, float fromScale) {
    if (!n)
        return;
    n->SetActive(true);
    n->transform().scale = {fromScale, fromScale, 1};
    DOScale(*n, 1.0f, 0.35);
}

}  // namespace

QKMergeUseEquipController* QKMergeUseEquipController::createAndPopup(
    int32_t itemId, const std::string& equipType, int32_t index, QKMergeMainController* controller,
    Action callback) {
    // The order here is a contract with Open(), which reads the values back by index 0 to 4 and by
    // exact type. A change on one side needs the same change on the other.
    return UIManager::Instance().OpenPopup<QKMergeUseEquipController>(Args{
        itemId, equipType, index, Handle<QKMergeMainController>(controller), std::move(callback)});
}

void QKMergeUseEquipController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    title = bind.Find("Title");
    starImage = bind.Find("StarImage");
    tapLabel = bind.Find("TapLabel");
    rewardNode = bind.Find("Reward");
    light = bind.Find("Reward/Light");
    starsNode = bind.Find("Stars");
    levelLabel = bind.Get<Text>("LevelLabel");
    starLabel = bind.Get<Text>("StarLabel");
    bonusLabel = bind.Get<Text>("BonusLabel");
    weaponIcon = bind.Get<Image>("Reward/WeaponIcon");
    if (Button* button = bind.Get<Button>("Bg")) {
        BindClick(button, this, &QKMergeUseEquipController::onClickCollect);
    }
}

void QKMergeUseEquipController::Open(const Args& args) {
    UIPopupBase::Open(args);
    // Taken before the arguments are checked, so that a popup that closes for bad arguments still
    // runs its callback.
    closeCallback = ArgAt<Action>(args, 4).value_or(nullptr);
    const auto itemId = ArgAt<int32_t>(args, 0);
    const auto equipType = ArgAt<std::string>(args, 1);
    const auto index = ArgAt<int32_t>(args, 2);
    const auto controller = ArgAt<Handle<QKMergeMainController>>(args, 3);
    // This tests whether each argument was given, not its value: item id 0, cell 0 or an empty
    // line name passes, and so does a handle whose board is null. Later uses of the board check
    // the handle themselves.
    if (!itemId || !equipType || !index || !controller) {
        Log::Error(kTag, "Open(): expected the piece, its line, its cell and the board; closing");
        delayClose();
        return;
    }
    _itemId = *itemId;
    _equipType = *equipType;
    _index = *index;
    _controller = *controller;
    _isOpen = true;
    AtlasLoader::Instance();  // the equipment atlas holds the piece's big icon
    const EquipLevelTexts texts = EquipLevelTexts::Of(_itemId);
    // Kept as a member because Present() needs the number again seconds later, for the board's
    // counter.
    _starsAdd = texts.starsAdd;
    if (Text* label = levelLabel.Get())
        label->text = texts.LevelText();
    if (Text* label = starLabel.Get())
        label->text = std::to_string(_starsAdd) + "x";
    if (Text* label = bonusLabel.Get())
        label->text = texts.BonusText();
    if (Image* icon = weaponIcon.Get())
        icon->sprite = MergeManager::getWeaponBigIconName(_itemId);
    // Present() reveals these one after another, so they have to be hidden before it starts.
    for (const Handle<Node>& part : {title, starImage, tapLabel, starsNode})
        if (Node* n = part.Get())
            n->SetActive(false);
    if (Text* label = bonusLabel.Get())
        label->node().SetActive(false);
    StartRoutine(Present());
}

// The waits add up to 7.2 s (0.5 + 1.0 + 1.6 + 1.2 + 0.4 + 0.2 + 2.0 + 0.3) before a tap counts.
// Changing one of them moves everything after it, sounds included.
Routine QKMergeUseEquipController::Present() {
    AudioManager::Instance().playEffectSound("act_reward");
    if (Node* reward = rewardNode.Get()) {
        // Grows from nothing to one and a half times its size and stays there until Exit() shrinks
        // it to 1 on its way to the header.
        reward->transform().scale = {0, 0, 1};
        DOScale(*reward, 1.5f, 0.5, Ease::InOutSine);
    }
    co_await WaitForSeconds(0.5);
    Appear(title.Get(), 5.0f);
    co_await WaitForSeconds(0.5 + 0.5);
    AudioManager::Instance().playEffectSound("giftbox_reward");
    Appear(levelLabel ? &levelLabel->node() : nullptr, 2.0f);
    Appear(starLabel ? &starLabel->node() : nullptr, 2.0f);
    Appear(starImage.Get(), 2.0f);
    co_await WaitForSeconds(0.6 + 1.0);
    // The stars fly to the board's counter.
    if (Node* stars = starsNode.Get())
        stars->SetActive(true);
    co_await WaitForSeconds(1.2);
    if (Node* stars = starsNode.Get())
        stars->SetActive(false);
    AudioManager::Instance().playEffectSound("build_star");
    // The profile's count is read now and the gain added on top: 40 stars and a gain of 3 show 43.
    // This comes before the tap that sends the request, so the sum must not be built from a count
    // that already holds the gain.
    if (QKMergeMainController* board = _controller.Get())
        board->setStarNum(HProfileManager::Instance().Stars() + _starsAdd);
    co_await WaitForSeconds(0.4);
    // Clears the first set of texts to make room for the bonus; the reward picture stays, since
    // Exit() still has to fly it.
    for (Node* n : {levelLabel ? &levelLabel->node() : nullptr,
                    starLabel ? &starLabel->node() : nullptr, title.Get(), starImage.Get()})
        if (n)
            n->SetActive(false);
    co_await WaitForSeconds(0.2);
    AudioManager::Instance().playEffectSound("giftbox_reward");
    Appear(bonusLabel ? &bonusLabel->node() : nullptr, 2.0f);
    co_await WaitForSeconds(0.3 + 1.5 + 0.2);
    if (Text* label = bonusLabel.Get())
        label->node().SetActive(false);
    Appear(tapLabel.Get(), 0.0f);
    co_await WaitForSeconds(0.3);
    clickFlag = true;
}

void QKMergeUseEquipController::onClickCollect() {
    // clickFlag holds taps back until the presentation is over, and onceFlag blocks a second
    // request while one is under way. Only onTimeout() clears onceFlag again.
    if (!clickFlag || onceFlag)
        return;
    onceFlag = true;
    // The answer can arrive after the popup is gone, so the callback holds a handle and checks it
    // instead of capturing `this`.
    Handle<QKMergeUseEquipController> self(this);
    MergeManager::Instance().useEquip(_itemId, _equipType, _index,
                                      [self](const StateRequest::Result& result) {
                                          if (self)
                                              self->onUseEquipEnded(result);
                                      });
    // One tap finishes at most one of the two steps: the first is logged as "use1", a later one as
    // "use2", and after that nothing is recorded. This happens at the tap, without waiting for the
    // answer.
    if (!GuideUtil::IsGuideFinished(GuideStep::EquipCollectNew)) {
        GuideUtil::SetGuideFinished(GuideStep::EquipCollectNew);
        LogManager::LogNewbie("use1");
    } else if (!GuideUtil::IsGuideFinished(GuideStep::EquipCollectNew2)) {
        GuideUtil::SetGuideFinished(GuideStep::EquipCollectNew2);
        LogManager::LogNewbie("use2");
    }
}

void QKMergeUseEquipController::onUseEquipEnded(const StateRequest::Result& result) {
    using Outcome = StateRequest::Outcome;
    // Anything but these two outcomes means there is no verdict from the server, so the player may
    // try again. A refusal is final and must not get here, or the same request would be offered
    // again.
    if (result.outcome != Outcome::Succeeded && result.outcome != Outcome::Refused) {
        onTimeout();
        return;
    }
    const int code = result.ErrorCode();
    if (!result.Succeeded()) {
        // The player reads why and the popup goes with the notice, so it never stays without
        // a way out.
        Log::Error(kTag, "onUseEquipEnded(): error code=" + std::to_string(code));
        Handle<QKMergeUseEquipController> self(this);
        auto close = [self] {
            if (self)
                self->Close();
        };
        if (!NoticeController::Show("", NetErrorCode::getDescription(code), close))
            close();
        return;
    }
    StartRoutine(Exit());
}

void QKMergeUseEquipController::onTimeout() {
    Handle<QKMergeUseEquipController> self(this);
    auto again = [self] {
        if (self)
            self->onceFlag = false;
    };
    // If no notice can be shown, nobody would run the callback, so it is run here. Otherwise
    // onceFlag would stay set and the popup would ignore every further tap. clickFlag is left
    // true, so the presentation does not play again.
    if (!NoticeController::Show(
            "Notice", NetErrorCode::getDescription(NetErrorCode::TimeOut::TIMEOUT), again))
        again();
}

// Takes 1.3 s with both tap label and board present: 0.3 s for the label, a 0.1 s pause and 0.9 s
// of flight. Without a board the flight is left out and the popup just closes.
Routine QKMergeUseEquipController::Exit() {
    QKMergeMainController* board = _controller.Get();
    if (Node* tap = tapLabel.Get()) {
        DOScale(*tap, 1.2f, 0.12);
        co_await WaitForSeconds(0.12);
        if (Node* still = tapLabel.Get())
            DOScale(*still, 0.0f, 0.18);
        co_await WaitForSeconds(0.18);
    }
    co_await WaitForSeconds(0.1);
    // Looked up after the waits, as the board may have been closed during them.
    board = _controller.Get();
    if (board) {
        AudioManager::Instance().playEffectSound("equip_fly");
        Node* reward = rewardNode.Get();
        Image* header = board->weaponIcon.Get();
        if (reward && header && reward->parent()) {
            // The tween wants a position local to the reward's parent, so the parent's origin is
            // subtracted: header at (4, 6) and parent at (1, 2) give (3, 4). This takes the parent
            // to be neither scaled nor rotated.
            const Vector3 to = WorldPosition(header->node()),
                          origin = WorldPosition(*reward->parent());
            DOLocalMove(*reward, Vector3{to.x - origin.x, to.y - origin.y, 0}, 0.9, Ease::InQuad);
            DOScale(*reward, 1.0f, 0.9, Ease::InQuad);
        }
        if (Node* shine = light.Get())
            shine->SetActive(false);
        // As long as the flight's tweens, so that Close() does not cut them short.
        co_await WaitForSeconds(0.9);
    }
    Close();
}

void QKMergeUseEquipController::OnDestroy() {
    _isOpen = false;
    RunCloseCallback();
    UIPopupBase::OnDestroy();
}

void QKMergeUseEquipController::RunCloseCallback() {
    // The member is emptied before the call, so a callback that leads back here cannot run a
    // second time.
    if (Action cb = std::exchange(closeCallback, nullptr))
        cb();
}

}  // namespace tolvaro
