/*
 * Draws one card set as an album tile, and fills rows of such tiles for a scrolling list. A tile
 * gets its set either through setDataSource, where the owning screen supplies the picture, or
 * through Init, where it loads the picture itself. Both work out the lock state first, because the
 * name, lock, progress and tint steps all read it. Afterwards events keep the tile current: a wild
 * card event redraws progress, a closed card popup the new count, and a move to the next island
 * the lock state and what hangs on it.
 */
#include "cards/CardPackItem.h"

#include <algorithm>

#include "cards/CardManager.h"
#include "cards/CardPackInterface.h"
#include "cards/QKCardPopupController.h"
#include "core/EventManager.h"
#include "core/LocaleManager.h"
#include "engine/ui/ClickBinding.h"
#include "profile/HProfileManager.h"
#include "ui/RedPointController.h"

namespace tolvaro {
namespace {

// Gives an empty handle when the path or the component is missing, so a template may lack a part;
// users test Get() before touching it.
template <class T>
Handle<T> PartOf(Node& root, std::string_view path) {
    Node* n = root.Find(path);
    return Handle<T>(n ? n->GetComponent<T>() : nullptr);
}

void Show(const Handle<Node>& node, bool active) {
    if (Node* n = node.Get())
        n->SetActive(active);
}

}  // namespace

void CardPackItem::Awake() {
    Bind();
    EventManager& events = EventManager::Instance();
    _connections += events.AddListener(EventManager::Keys::OnWildCardEvent, this,
                                       &CardPackItem::OnWildCardEvent);
    _connections +=
        events.AddListener(EventManager::Keys::OnCloseCardPop, this, &CardPackItem::OnCloseCardPop);
    _connections += events.AddListener(EventManager::Keys::OnGoToNextIsland, this,
                                       &CardPackItem::OnGoToNextIsland);
}

// Awake, setDataSource and Init all call this, so the parts are found whichever runs first. The
// flag keeps later calls from binding the click again.
void CardPackItem::Bind() {
    if (_bound)
        return;
    _bound = true;
    Node& root = node();
    iconImage = PartOf<Image>(root, "Icon");
    lockObj = root.Find("Lock");
    lockText = PartOf<Text>(root, "Lock/Text");
    nameText = PartOf<Text>(root, "Name");
    progressObj = root.Find("Progress");
    progressFg = PartOf<Image>(root, "Progress/Fill");
    progressText = PartOf<Text>(root, "Progress/Text");
    completeObj = root.Find("Complete");
    goldenTradeBack = root.Find("GoldenTradeBack");
    goldenTradeIcon = root.Find("GoldenTradeIcon");
    if (Node* red = root.Find("RedPoint")) {
        auto* point = red->GetComponent<RedPointController>();
        if (point == nullptr)
            point = &red->AddComponent<RedPointController>();
        redPoint = point;
    }
    BindClick(root, "", this, &CardPackItem::OnClick);
}

// A tile without data counts as locked. The comparison is inclusive: a set with unlockIslandId 5
// opens on island 5 itself.
void CardPackItem::ComputeUnlocked() {
    _unlocked = _data && HProfileManager::Instance().IslandId() >= _data->unlockIslandId;
}

void CardPackItem::setDataSource(CardPackInterface* controller, const TableCardPack& data) {
    Bind();
    _controller = controller;
    _data = data;
    ComputeUnlocked();
    RefreshName();
    RefreshLock();
    RefreshProgress();
    if (_controller != nullptr)
        if (Image* icon = iconImage.Get())
            _controller->loadCardPackIcon(*icon, data.id, _unlocked);
    refreshNewCount();
}

// Unlike setDataSource, this sets no controller and leaves the red point alone.
void CardPackItem::Init(const TableCardPack& data) {
    Bind();
    _data = data;
    Refresh();
}

void CardPackItem::Refresh() {
    ComputeUnlocked();
    RefreshIcon();
    RefreshName();
    RefreshLock();
    RefreshProgress();
}

void CardPackItem::RefreshName() {
    if (Text* name = nameText.Get()) {
        name->node().SetActive(_unlocked);
        if (_unlocked && _data)
            name->text = _data->name;
    }
}

void CardPackItem::RefreshLock() {
    Show(lockObj, !_unlocked);
    if (Text* text = lockText.Get(); text && !_unlocked && _data)
        text->text = LocaleManager::LFormat("card_unlock_island", _data->unlockIslandId);
}

int32_t CardPackItem::TotalCount() const {
    return _data && _data->cards ? static_cast<int32_t>(_data->cards->size()) : 0;
}

// A locked set reports 0 even if the player already holds some of its cards, so it can't show as
// complete. Needs ComputeUnlocked to have run for the current data.
int32_t CardPackItem::OwnedCount() const {
    if (!_unlocked || !_data || !_data->cards)
        return 0;
    const HProfileManager& profiles = HProfileManager::Instance();
    return static_cast<int32_t>(std::count_if(_data->cards->begin(), _data->cards->end(),
                                              [&](int32_t id) { return profiles.HasCard(id); }));
}

void CardPackItem::RefreshProgress() {
    const int32_t owned = OwnedCount();
    const int32_t total = TotalCount();
    // The total > 0 test keeps a set without cards from passing as complete, since 0 owned would
    // equal 0 in total.
    const bool complete = total > 0 && owned == total;
    Show(progressObj, !complete);
    Show(completeObj, complete);
    if (complete)
        return;
    // With 3 of 9 cards owned the bar fills to about 0.33 and the text reads "3/9"; an empty set
    // gives 0 without dividing.
    if (Image* fill = progressFg.Get())
        fill->fillAmount = total > 0 ? static_cast<float>(owned) / static_cast<float>(total) : 0;
    if (Text* text = progressText.Get())
        text->text = std::to_string(owned) + "/" + std::to_string(total);
}

void CardPackItem::RefreshIcon() {
    Image* icon = iconImage.Get();
    if (icon == nullptr || !_data)
        return;
    if (std::shared_ptr<Texture> texture = CardPackIcons::LoadSetTexture(_data->id)) {
        icon->picture = Sprite::Whole(texture);
        const float width = static_cast<float>(texture->width());
        // The icon is made square from the picture's width, whereas
        // CardPackIcons::refreshCardPackIcon uses both width and height.
        icon->node().transform().size = {width, width};
        _ownTexture = std::move(texture);
    }
    // Runs even when no picture was loaded, so the icon already there still shows the lock state.
    TintCardPackIcon(*icon, _unlocked);
}

void CardPackItem::refreshNewCount() {
    if (RedPointController* red = redPoint.Get(); red && _data)
        red->SetNum(CardManager::Instance().getCardPackNew(_data->id));
}

// A card belongs to the set given by its id divided by 100, rounded down: card 1207 marks the tile
// of set 12. Without an open event both marks are hidden, which also clears what a reused tile
// showed before.
void CardPackItem::setGoldenTradeActivity(
    const std::optional<std::vector<int32_t>>& tradableGoldenCards) {
    bool shown = false;
    if (tradableGoldenCards && _data)
        shown = std::any_of(tradableGoldenCards->begin(), tradableGoldenCards->end(),
                            [this](int32_t id) { return id / 100 == _data->id; });
    Show(goldenTradeBack, shown);
    Show(goldenTradeIcon, shown);
}

void CardPackItem::OnClick() {
    if (!_canClick || !_unlocked || !_data)
        return;
    // The count is cleared before the refresh, which reads it back from CardManager.
    CardManager::Instance().removeCardPackNew(_data->id);
    refreshNewCount();
    QKCardPopupController::createAndPopup(*_data);
}

// Holds until RefreshProgress next runs, which shows one of the two again.
void CardPackItem::HideProgress() {
    Show(progressObj, false);
    Show(completeObj, false);
}

void CardPackItem::OnWildCardEvent(IEventParam*) {
    RefreshProgress();
}

void CardPackItem::OnCloseCardPop(IEventParam*) {
    refreshNewCount();
}

// The picture itself does not depend on the island, so it is only tinted anew, not loaded again.
void CardPackItem::OnGoToNextIsland(IEventParam*) {
    ComputeUnlocked();
    RefreshName();
    RefreshLock();
    RefreshProgress();
    if (Image* icon = iconImage.Get())
        TintCardPackIcon(*icon, _unlocked);
}

void QKCardPackItemList::Awake() {
    for (int k = 0; k < kTilesPerRow; ++k) {
        Node* tile = node().Find("Item" + std::to_string(k));
        if (tile == nullptr)
            continue;
        auto* item = tile->GetComponent<CardPackItem>();
        cardPackItems.emplace_back(item ? item : &tile->AddComponent<CardPackItem>());
    }
}

// Only stores the inputs; tiles change when ScrollCellIndex next runs.
void QKCardPackItemList::setDataSource(
    CardPackInterface* controller, std::shared_ptr<const std::vector<TableCardPack>> cardPacks,
    std::optional<std::vector<int32_t>> goldenCardTradeActivity) {
    _controller = controller;
    _cardPacks = std::move(cardPacks);
    _goldenCardTradeActivity = std::move(goldenCardTradeActivity);
}

// Fills the row for list position idx, and can run again on the same tiles for another row. A null
// set list counts as empty, so every tile is hidden and the list is never dereferenced.
void QKCardPackItemList::ScrollCellIndex(int idx) {
    _idx = idx;
    const size_t sets = _cardPacks ? _cardPacks->size() : 0;
    for (size_t k = 0; k < cardPackItems.size(); ++k) {
        CardPackItem* tile = cardPackItems[k].Get();
        if (tile == nullptr)
            continue;
        // With 3 tiles per row, row 2 would start at set 6. A negative idx wraps to a huge number
        // in this cast, hence its own test below.
        const size_t index = static_cast<size_t>(idx) * kTilesPerRow + k;
        if (idx < 0 || index >= sets) {
            tile->node().SetActive(false);
            continue;
        }
        tile->node().SetActive(true);
        tile->setDataSource(_controller, (*_cardPacks)[index]);
        // Must follow setDataSource, as it compares against the id of the set just assigned.
        tile->setGoldenTradeActivity(_goldenCardTradeActivity);
    }
}

}  // namespace tolvaro
