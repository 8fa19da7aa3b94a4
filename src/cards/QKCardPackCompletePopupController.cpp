/*
 * Presents a finished set's reward and claims it when the player collects. Open stores the reward,
 * Init() without arguments draws it, and OnCollect sends the claim, whose answer ends in OnReply
 * or OnTimeout. _requesting and the global input lock go together: both are set when a claim
 * starts, and both are released first thing when the answer arrives. When goods were granted, the
 * popup is only hidden and a second callback of the claim closes it later.
 */
#include "cards/QKCardPackCompletePopupController.h"

#include "cards/CardManager.h"
#include "cards/CardPackItem.h"
#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "data/AtlasLoader.h"
#include "data/TableManager.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "net/NetErrorCode.h"
#include "net/messages/GeneralMessages.h"
#include "ui/AudioManager.h"
#include "ui/NoticeController.h"
#include "ui/UIManager.h"
#include "ui/UIUtil.h"

namespace tolvaro {
namespace {

// Used only to look up the message shown when a claim ends without a reply.
constexpr int kTimeoutCode = -200;

// The line of an item and the key its text is written with.
struct RewardLine {
    std::optional<Item> item;
    const char* key = "";
};

// The count is passed apart from the item so that one line can be written twice, with the granted
// amount and with the amount before the boost. A line without an item gives an empty text.
std::string LineText(const RewardLine& line, int64_t count) {
    if (!line.item)
        return {};
    return LocaleManager::LFormat(
        line.key, UIUtil::getItemCountValue(line.item->itemType, count, line.item->itemId, true));
}

}  // namespace

QKCardPackCompletePopupController* QKCardPackCompletePopupController::createAndPopup(
    const Reward& reward, std::function<void()> onClosed) {
    return UIManager::Instance().OpenPopup<QKCardPackCompletePopupController>(
        Args{reward, std::move(onClosed)});
}

// Multiplies before dividing so that whole-number division loses only the final fraction: 150 at
// 50 percent gives 15000 / 150 = 100, while 7 at 50 percent gives 700 / 150 = 4. Returning early
// for zero or less also keeps the divisor above 100.
int64_t QKCardPackCompletePopupController::AmountBeforeBoost(int64_t count, int32_t percent) {
    if (percent <= 0)
        return count;
    return count * 100 / (100 + static_cast<int64_t>(percent));
}

void QKCardPackCompletePopupController::Init(const Args& args) {
    CardPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    // Uses the tile's component if the template has one and adds it otherwise, so cardPackItem is
    // empty only when the node itself is missing.
    if (Node* tile = bind.Find("CardPack")) {
        auto* item = tile->GetComponent<CardPackItem>();
        cardPackItem = item ? item : &tile->AddComponent<CardPackItem>();
    }
    spinNode = bind.Find("Spin");
    rewardText = bind.Get<Text>("Spin/Label");
    otherImage = bind.Get<Image>("Other");
    otherRewardLabel = bind.Get<Text>("Other/Label");
    cardSetNode1 = bind.Find("Boost1");
    cardSetPercent1 = bind.Get<Text>("Boost1/Percent");
    cardSetOrigin1 = bind.Get<Text>("Boost1/Origin");
    cardSetNode2 = bind.Find("Boost2");
    cardSetPercent2 = bind.Get<Text>("Boost2/Percent");
    cardSetOrigin2 = bind.Get<Text>("Boost2/Origin");
    BindClick(node(), "CollectButton", this, &QKCardPackCompletePopupController::OnCollect);
}

void QKCardPackCompletePopupController::Open(const Args& args) {
    CardPopupBase::Open(args);
    if (AtlasLoader::HasInstance()) {
        petAtlas = AtlasLoader::Instance().GetAtlas(AtlasName::Pet);
        cardAtlas = AtlasLoader::Instance().GetAtlas(AtlasName::Card);
    }
    auto reward = ArgAt<Reward>(args, 0);
    if (!reward)
        return;
    _cardPackReward = std::move(*reward);
    closeCallback = ArgAt<std::function<void()>>(args, 1).value_or(nullptr);
    Init();
}

// Fills the widgets from the stored reward, so both Init(args), which binds them, and the copy
// made in Open have to come first.
void QKCardPackCompletePopupController::Init() {
    RefreshRewardText();
    // The set's id travels in the reward's extra data. If it is absent or unreadable, _cardPackId
    // stays 0 and the tile is not filled, but the tile is still made unclickable and the sound
    // still plays.
    if (_cardPackReward.data)
        if (const auto* id = _cardPackReward.data->if_contains("cardPackId"))
            if (auto packId = json::ReadInt32(*id)) {
                // Kept even if the table has no such pack, since OnReply logs this id.
                _cardPackId = *packId;
                if (const TableCardPack* pack = TableManager::GetCardPackById(_cardPackId))
                    if (CardPackItem* tile = cardPackItem.Get())
                        tile->Init(*pack);
            }
    if (CardPackItem* tile = cardPackItem.Get()) {
        tile->SetCanClick(false);
        tile->HideProgress();
    }
    AudioManager::Instance().playSound("cardpack_reward");
}

void QKCardPackCompletePopupController::RefreshRewardText() {
    RewardLine spin{std::nullopt, "common_count_spins1"};
    RewardLine other;
    std::optional<int32_t> petId;
    // Items may come in any order, and a later item of the same kind overwrites an earlier one.
    // Types not listed are passed over without a line of their own.
    for (const Item& item : _cardPackReward.items.value_or(std::vector<Item>{})) {
        switch (item.itemType) {
            case ItemType::Spins:
                spin.item = item;
                if (Text* text = rewardText.Get())
                    text->text = LineText(spin, item.itemCount);
                break;
            // Only the id is remembered here; other.item stays empty, and the checks after the
            // loop treat a pet as a case of its own.
            case ItemType::Pet:
                petId = item.itemId;
                if (Text* label = otherRewardLabel.Get())
                    label->text =
                        UIUtil::getItemCountValue(item.itemType, item.itemCount, item.itemId, true);
                break;
            case ItemType::PetExp:
            case ItemType::PetFoodComm: {
                const bool exp = item.itemType == ItemType::PetExp;
                other = {item, exp ? "card_set_win_xp" : "card_set_win_food"};
                if (Text* label = otherRewardLabel.Get())
                    label->text = LineText(other, item.itemCount);
                if (Image* image = otherImage.Get())
                    image->sprite = exp ? "get_card_pack_pet_exp" : "get_card_pack_pet_food";
                break;
            }
            default:
                break;
        }
    }
    const bool showOther = petId || other.item;
    if (Image* image = otherImage.Get()) {
        image->node().SetActive(showOther);
        // Set after the loop so that the egg wins over an experience or food picture wherever the
        // pet stood in the list. Pet 12 gives "pet_egg_icon12".
        if (petId)
            image->sprite = "pet_egg_icon" + std::to_string(*petId);
    }
    // The spin line moves aside only when a second line shares the row; alone it sits at 0.
    if (Node* line = spinNode.Get())
        line->transform().position.x = showOther ? kSpinLineShiftedX : 0;

    const int32_t percent = CardManager::Instance().getCardSetBoostPercent();
    // Without a boost there is no earlier amount to compare with, so both boost lines are hidden
    // and their texts left alone.
    if (percent <= 0) {
        for (const Handle<Node>& n : {cardSetNode1, cardSetNode2})
            if (Node* node = n.Get())
                node->SetActive(false);
        return;
    }
    const std::string percentText = "+" + std::to_string(percent) + "%";
    for (const Handle<Text>& label : {cardSetPercent1, cardSetPercent2})
        if (Text* text = label.Get())
            text->text = percentText;
    // The item counts are treated as already boosted, so the original is worked back from them:
    // 150 spins at 50 percent show 100 here.
    auto before = [percent](const RewardLine& line) {
        return line.item ? LineText(line, AmountBeforeBoost(line.item->itemCount, percent))
                         : std::string();
    };
    if (Node* n = cardSetNode1.Get())
        n->SetActive(true);
    if (Text* text = cardSetOrigin1.Get())
        text->text = before(spin);
    // A pet gets no second boost line, as its count is not worked back.
    if (Node* n = cardSetNode2.Get())
        n->SetActive(!petId);
    if (Text* text = cardSetOrigin2.Get(); text && !petId)
        text->text = before(other);
}

void QKCardPackCompletePopupController::OnCollect() {
    if (_requesting)
        return;
    Handle<QKCardPackCompletePopupController> self(this);
    // The result tells whether a claim was started. If not, the flag stays false, input is not
    // locked and the button can be pressed again.
    _requesting = CardManager::Instance().ClaimCardPackReward(
        _cardPackReward.id,
        [self](const std::shared_ptr<QKS2CClaimRewards>& reply) {
            if (!self) {
                // Gone mid-claim: the input it held back is given back all the same.
                if (UIManager::HasInstance())
                    UIManager::Instance().ForbidInteract(false);
                return;
            }
            // A null reply means that no answer came, which is handled apart from an answer that
            // reports an error.
            if (reply)
                self->OnReply(reply);
            else
                self->OnTimeout();
        },
        [self] {
            if (self)
                self->Close();
        });
    if (_requesting)
        UIManager::Instance().ForbidInteract(true);
}

// Input is freed before the outcome is looked at, so no branch can leave it locked. A refused
// claim and one whose reply lacks this reward both fall through to Close.
void QKCardPackCompletePopupController::OnReply(const std::shared_ptr<QKS2CClaimRewards>& claim) {
    _requesting = false;
    UIManager::Instance().ForbidInteract(false);
    if (claim->Succeed()) {
        // The card service presents the goods and closes this popup after them.
        if (claim->ItemsOf(_cardPackReward.id)) {
            LogManager::LogCardPackReward(_cardPackId);
            // Hidden rather than closed, because the claim's second callback still needs the popup
            // alive to call Close on it.
            FakeHide(true);
            return;
        }
        Log::Error(ClassName, "OnReply(): reward " + std::to_string(_cardPackReward.id) +
                                  " is not in the claim reply");
    } else {
        NoticeController::Show("", claim->showErrorMsg());
    }
    Close();
}

// Unlike a refusal, a timeout leaves the popup open, and with the flag cleared the player can
// collect again.
void QKCardPackCompletePopupController::OnTimeout() {
    _requesting = false;
    UIManager::Instance().ForbidInteract(false);
    NoticeController::Show("", NetErrorCode::getDescription(kTimeoutCode));
}

}  // namespace tolvaro
