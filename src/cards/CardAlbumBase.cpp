/*
 * Runs the parts of the card album that its screens share: it binds the template's nodes, feeds
 * the set tiles to a scroll list and opens the popups reached from the album. BindAlbum comes
 * first, since the list, the badge, the red dot and the guide work through the handles it fills
 * and are skipped when unbound. InitItems then copies the pack table and installs the callbacks
 * that make and bind rows. The wild-card delay and the recycle guide can outlast the screen, so
 * their callbacks hold small shared flags, not the album.
 */
#include "cards/CardAlbumBase.h"

#include <utility>

#include "cards/CardManager.h"
#include "cards/CardPackItem.h"
#include "cards/QKCardForChestBuyController.h"
#include "cards/QKCardInfoPopupController.h"
#include "cards/QKWildCardController.h"
#include "core/EventManager.h"
#include "core/LocaleManager.h"
#include "data/ResManager.h"
#include "data/TableManager.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/Timer.h"
#include "engine/ui/ScreenTemplate.h"
#include "ui/GuideUtil.h"
#include "ui/RedPointController.h"
#include "ui/UIGuider.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {
constexpr double kWildCardDelay = 0.5;
constexpr float kRecycleGuideSize = 1.2f;
constexpr float kRecycleGuideScale = 0.7f;
}  // namespace

void CardAlbumBase::BindAlbum(Node& root) {
    if (Node* list = root.Find("List")) {
        auto* view = list->GetComponent<ScrollList>();
        tableView = view ? view : &list->AddComponent<ScrollList>();
    }
    cardSetBoostNode = root.Find("Boost");
    if (Node* label = root.Find("Boost/Label"))
        cardSetExtraLabel = label->GetComponent<Text>();
    cardForChestNode = root.Find("Chest");
    if (Node* red = root.Find("Chest/RedPoint")) {
        auto* point = red->GetComponent<RedPointController>();
        chestRedDot = point ? point : &red->AddComponent<RedPointController>();
    }
}

Node& CardAlbumBase::CreateRow(Node& parent) {
    TemplatePtr prefab = ResManager::Instance().LoadScenePrefab("Card", "CardPackItemList");
    Node& row = prefab ? ScreenTemplate::Instantiate(*prefab, &parent)
                       : Node::Create("CardPackItemList", &parent);
    // Added for the prefab and the bare fallback node alike, because BindRow leaves a cell without
    // this component blank.
    if (!row.GetComponent<QKCardPackItemList>())
        row.AddComponent<QKCardPackItemList>();
    return row;
}

void CardAlbumBase::BindRow(int row, Node& cell) {
    auto* list = cell.GetComponent<QKCardPackItemList>();
    if (list == nullptr)
        return;
    cell.transform().scale = {1, 1, 1};
    list->setDataSource(this, _cardPacks, CardManager::Instance().getTradableGoldenCards());
    list->ScrollCellIndex(row);
}

int CardAlbumBase::RowCount() const {
    const size_t sets = _cardPacks ? _cardPacks->size() : 0;
    // Rounds up so that a part-filled last row counts: at three tiles to a row, 7 sets give (7 +
    // 2) / 3 = 3 rows, and no sets give 0.
    return static_cast<int>((sets + QKCardPackItemList::kTilesPerRow - 1) /
                            QKCardPackItemList::kTilesPerRow);
}

void CardAlbumBase::InitItems() {
    const auto* packs = TableManager::GetCardPacks();
    ScrollList* list = tableView.Get();
    if (packs == nullptr) {
        Log::Error(AlbumTag(), "Cannot get card pack config.");
        _cardPacks.reset();
        if (list != nullptr)
            list->SetCount(0);
        return;
    }
    // The album keeps its own copy, so RowCount and the rows work from the same sets until the
    // next InitItems.
    _cardPacks = std::make_shared<const std::vector<TableCardPack>>(*packs);
    if (list == nullptr)
        return;
    // Both callbacks are in place before SetCount, so they are ready when the list first needs a
    // row.
    list->createCell = [this](Node& parent) -> Node& { return CreateRow(parent); };
    list->onBindCell = [this](int row, Node& cell) { BindRow(row, cell); };
    list->SetCount(RowCount());
    list->ScrollTo(0);
}

void CardAlbumBase::checkCardSetBoost() {
    const int32_t percent = CardManager::Instance().getCardSetBoostPercent();
    if (Node* badge = cardSetBoostNode.Get())
        badge->SetActive(percent > 0);
    if (Text* label = cardSetExtraLabel.Get(); label && percent > 0)
        label->text = LocaleManager::LFormat("set_boost_icon", percent);
}

void CardAlbumBase::checkWildCard() {
    const std::vector<Item> wild = CardManager::Instance().getWildCardList();
    if (wild.empty())
        return;
    // Input stays blocked until the posted step releases it. Only the first waiting wild card is
    // taken, and it is copied before the delay, so later changes to the list do not affect which
    // one opens.
    UIManager::Instance().ForbidInteract(true);
    // Input comes back even when the screen closes within the delay.
    Timer::Post(kWildCardDelay, [alive = std::weak_ptr<bool>(_alive), first = wild.front()] {
        if (UIManager::HasInstance())
            UIManager::Instance().ForbidInteract(false);
        // The lock fails once the album and its flag are gone; the value test covers a flag that
        // the destructor has cleared while something else still holds it.
        const auto screen = alive.lock();
        if (!screen || !*screen)
            return;
        QKWildCardController::createAndPopup(first);
    });
}

void CardAlbumBase::loadCardPackIcon(Image& iconImage, int32_t cardPackId, bool unlock) {
    cardPackTextureDic.loadCardPackIcon(iconImage, cardPackId, unlock);
}

void CardAlbumBase::RefreshChestRedDot() {
    CardManager& cards = CardManager::Instance();
    if (RedPointController* red = chestRedDot.Get())
        red->SetNum(cards.getCardChestRedDot());
    // The event must follow this call: CardEntrance refreshes on it and leaves the chests out only
    // once they count as seen. Fired earlier, it would leave the HUD dot on the old sum.
    cards.markChestsSeen();
    EventManager::Instance().TriggerEvent(EventManager::Keys::EnterCardPack);
}

void CardAlbumBase::onClickChest() {
    QKCardForChestBuyController::createAndPopup();
}

void CardAlbumBase::OnInfo() {
    QKCardInfoPopupController::createAndPopup();
}

void CardAlbumBase::showRecycleGuide() {
    const Node* entrance = cardForChestNode.Get();
    if (entrance == nullptr || !entrance->activeInHierarchy() ||
        !CardManager::Instance().getWildCardList().empty())
        return;
    GuideUtil::SetGuideFinished(GuideStep::CardForChestEntrance);
    const Vector3 at = WorldPosition(*entrance);
    // The tap callback captures this flag and not the album, so a tap reads no album member.
    // Whichever side ends the guide first clears it for the other.
    auto up = std::make_shared<bool>(true);
    _recycleGuideUp = up;
    // Only a tap inside the circle answers; one elsewhere leaves the guide up.
    UIGuider::Instance().GuideCircle(Vector2{at.x, at.y}, kRecycleGuideSize, kRecycleGuideSize,
                                     [up] {
                                         *up = false;
                                         UIGuider::Instance().Hide();
                                         QKCardForChestBuyController::createAndPopup();
                                     },
                                     {.showHand = true, .scale = kRecycleGuideScale});
}

void CardAlbumBase::dropRecycleGuide() {
    // Emptying the member makes a second call return at once. A flag that is already false means
    // the tap took the guide down, and hiding again could remove a guide put up since by something
    // else.
    const std::shared_ptr<bool> up = std::exchange(_recycleGuideUp, nullptr);
    if (!up || !*up)
        return;
    *up = false;
    if (!UIGuider::HasInstance())
        return;
    // The step stays finished: the player saw the guide.
    UIGuider::Instance().Hide();
    UIGuider::SetGuideFlag(false);
}

}  // namespace tolvaro
