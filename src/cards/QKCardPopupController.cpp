/*
 * Shows one card set with its cards, title colours, reward and boost, and lets the player page
 * through the unlocked sets. Whatever changes the set, be it Open, Step or a card refresh, first
 * replaces _data and then calls Init() without arguments, which redraws everything from it. Each
 * set drawn is noted in shownCardPackDic, and Close uses that record to clear the "new" marks of
 * exactly those sets.
 */
#include "cards/QKCardPopupController.h"

#include <charconv>

#include "cards/CardItem.h"
#include "cards/CardManager.h"
#include "cards/QKCardItemPopupController.h"
#include "core/EventManager.h"
#include "data/AtlasLoader.h"
#include "data/TableManager.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "profile/HProfileManager.h"
#include "ui/RewardItemController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr float kRewardItemScale = 0.6f;
constexpr int kMaxCards = 9;

// The hex values carry no "#"; Init() adds it before parsing. The table is built on first use and
// then shared.
const std::map<std::string, CardPackColor>& ColourTable() {
    static const std::map<std::string, CardPackColor> table = {
        {"rose", {"rose", "ba2209", "7b1404"}},     {"blue", {"blue", "0083ce", "033689"}},
        {"green", {"green", "26b100", "1e5f01"}},   {"purple", {"purple", "7801aa", "500488"}},
        {"red", {"red", "8619b2", "560aa1"}},       {"yellow", {"yellow", "c48001", "711106"}},
        {"orange", {"orange", "ca4500", "841b06"}},
    };
    return table;
}

}  // namespace

// Accepts exactly "#" and six hex digits and returns an opaque colour with channels from 0 to 1.
// "#0083ce" gives 0, 131 / 255 = 0.514 and 206 / 255 = 0.808.
std::optional<Color> ParseHtmlColor(std::string_view text) {
    if (text.size() != 7 || text.front() != '#')
        return std::nullopt;
    float channels[3];
    for (int i = 0; i < 3; ++i) {
        unsigned value = 0;
        const char* first = text.data() + 1 + 2 * i;
        auto [end, ec] = std::from_chars(first, first + 2, value, 16);
        // The end must be checked too: for "1g" from_chars stops after one digit and still reports
        // success.
        if (ec != std::errc() || end != first + 2)
            return std::nullopt;
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], 1};
}

QKCardPopupController* QKCardPopupController::createAndPopup(const TableCardPack& cardPack) {
    return UIManager::Instance().OpenPopup<QKCardPopupController>(Args{cardPack});
}

void QKCardPopupController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    titleBg = bind.Get<Image>("TitleBg");
    titleText = bind.Get<Text>("Title");
    completeText = bind.Find("Complete");
    tipText = bind.Find("Tip");
    cardSetBoostNode = bind.Find("Boost");
    cardSetPercent = bind.Get<Text>("Boost/Label");
    rewardNode = bind.Find("Rewards");
    // Collects Card0, Card1 and so on up to the first gap, so a slot's place in items equals the
    // number in its node's name.
    for (int i = 0; i < kMaxCards; ++i) {
        Node* card = node().Find("Cards/Card" + std::to_string(i));
        if (card == nullptr)
            break;
        auto* item = card->GetComponent<CardItem>();
        items.emplace_back(item ? item : &card->AddComponent<CardItem>());
        if (CardItem* added = items.back().Get())
            added->openDetail = [](const TableCard& row) {
                QKCardItemPopupController::createAndPopup(row);
            };
    }
    using Self = QKCardPopupController;
    BindClick<Self>(node(), "LeftButton", this, &Self::OnLeft);
    BindClick<Self>(node(), "RightButton", this, &Self::OnRight);
    BindClick<Self>(node(), "CloseButton", this, &Self::Close);
}

void QKCardPopupController::Open(const Args& args) {
    UIPopupBase::Open(args);
    if (AtlasLoader::HasInstance())
        atlas = AtlasLoader::Instance().GetAtlas(AtlasName::Card);
    auto cardPack = ArgAt<TableCardPack>(args, 0);
    if (!cardPack)
        return;
    cardPackColorDic = ColourTable();
    _connections += EventManager::Instance().AddListener(EventManager::Keys::CardRefresh, this,
                                                         &QKCardPopupController::OnCardRefresh);
    // Starts the record afresh, so Close deals only with sets seen since this opening.
    shownCardPackDic.clear();
    _data = std::move(*cardPack);
    Init();
}

void QKCardPopupController::Init() {
    if (!_data)
        return;
    const std::vector<int32_t> cards = _data->cards.value_or(std::vector<int32_t>{});
    // The slots must match the set's cards one for one, since both are read with the same index
    // below. On a mismatch the set is not recorded as shown, so its new marks survive Close.
    if (items.size() != cards.size()) {
        Log::Error(ClassName, "items.Length does not match _data.cars.Length.");
        return;
    }
    shownCardPackDic.insert(_data->id);
    CardManager& manager = CardManager::Instance();
    size_t owned = 0;
    for (size_t i = 0; i < cards.size(); ++i) {
        CardItem* item = items[i].Get();
        if (item == nullptr)
            continue;
        item->Init(cards[i]);
        if (Node* mark = item->newObj.Get())
            mark->SetActive(manager.isCardNew(cards[i]));
        if (HProfileManager::Instance().HasCard(cards[i]))
            ++owned;
    }
    if (Text* title = titleText.Get()) {
        title->text = _data->name;
        // A colour name that is not in the table leaves the title's outline and shadow as they
        // were.
        if (auto colour = cardPackColorDic.find(_data->color); colour != cardPackColorDic.end()) {
            auto shadow = ParseHtmlColor("#" + colour->second.shadowColor);
            auto outline = ParseHtmlColor("#" + colour->second.outLineColor);
            if (Outline* effect = title->outline(); effect && outline)
                effect->effectColor = *outline;
            if (Shadow* effect = title->shadow(); effect && shadow)
                effect->effectColor = *shadow;
        }
    }
    // A complete set shows its completion text; an incomplete one shows the tip and the rewards
    // instead.
    const bool complete = owned == cards.size();
    if (Node* n = completeText.Get())
        n->SetActive(complete);
    if (Node* n = tipText.Get())
        n->SetActive(!complete);
    if (Node* rewards = rewardNode.Get()) {
        rewards->SetActive(!complete);
        if (!complete) {
            // Init() runs again for each step and refresh, so the old cells go first or they would
            // pile up. Going from the last child to the first keeps the remaining indices valid
            // even if a child leaves the list at once.
            for (size_t i = rewards->childCount(); i > 0; --i)
                Node::Destroy(*rewards->GetChild(i - 1));
            for (const Item& reward : _data->rewardItems.value_or(std::vector<Item>{}))
                if (auto* cell = RewardItemController::createRewardItem(*rewards, reward))
                    cell->node().transform().scale = {kRewardItemScale, kRewardItemScale, 1};
        }
    }
    const std::string bg = "title_bg_" + _data->color;
    // The sprite is changed only if the atlas has it, so an unknown colour keeps the current
    // background.
    if (Image* image = titleBg.Get(); image && atlas && atlas->HasSprite(bg))
        image->sprite = bg;
    checkCardSetBoost();
}

void QKCardPopupController::checkCardSetBoost() {
    const int32_t percent = CardManager::Instance().getCardSetBoostPercent();
    if (Node* n = cardSetBoostNode.Get())
        n->SetActive(percent > 0);
    if (Text* label = cardSetPercent.Get())
        label->text = "+" + std::to_string(percent) + "%";
}

void QKCardPopupController::OnLeft() {
    Step(-1);
}

void QKCardPopupController::OnRight() {
    Step(1);
}

void QKCardPopupController::Step(int delta) {
    if (!_data)
        return;
    // The list is built on the first step and kept for the life of the popup, in table order. A
    // set unlocked after that does not join it.
    if (!_cardPacks) {
        _cardPacks.emplace();
        const int32_t island = HProfileManager::Instance().IslandId();
        if (const auto* packs = TableManager::GetCardPacks())
            for (const TableCardPack& pack : *packs)
                if (pack.unlockIslandId <= island)
                    _cardPacks->push_back(pack);
    }
    const int n = static_cast<int>(_cardPacks->size());
    int p = -1;
    for (int i = 0; i < n; ++i)
        if ((*_cardPacks)[static_cast<size_t>(i)].id == _data->id)
            p = i;
    // A set that is not among the unlocked ones has no neighbours, so the arrows do nothing. This
    // also catches an empty list before the division by n below.
    if (p < 0)
        return;
    // Adding n keeps the sum from going negative and lets the ends wrap. With five sets, left from
    // 0 gives (0 + 5 - 1) % 5 = 4, and right from 4 gives 10 % 5 = 0.
    _data = (*_cardPacks)[static_cast<size_t>((p + n + delta) % n)];
    Init();
}

void QKCardPopupController::OnCardRefresh(IEventParam*) {
    if (!_data)
        return;
    // Takes the current table row if there is one and otherwise redraws from the copy held; either
    // way ownership and new marks are read again.
    if (const TableCardPack* fresh = TableManager::GetCardPackById(_data->id))
        _data = *fresh;
    Init();
}

// New marks are cleared here and not while drawing, so they stay visible when the player pages
// away and back.
void QKCardPopupController::Close() {
    UIPopupBase::Close();
    CardManager& manager = CardManager::Instance();
    // The record is moved out before any event is sent, so a listener that leads back into Close
    // finds it empty and cannot disturb the loop. The clear that follows is needed because a
    // moved-from set has no guaranteed content.
    const std::set<int32_t> shown = std::move(shownCardPackDic);
    shownCardPackDic.clear();
    for (int32_t id : shown) {
        manager.removeCardPackNew(id);
        manager.clearCardNew(id);
        // Sent once per set shown, after that set's marks are cleared, so listeners see the
        // updated state.
        EventManager::Instance().TriggerEvent(EventManager::Keys::OnCloseCardPop);
    }
}

}  // namespace tolvaro
