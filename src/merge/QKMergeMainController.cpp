/*
 * Runs the merge board screen, where pieces are dragged between cells and groups of three or more
 * are merged. MergeManager holds the board's data, while weaponDic maps a cell to the view drawn
 * there and has to follow each change of that data. A drag passes through OnBeginDrag, OnDrag and
 * OnEndDrag to exchangeGridItem, which moves, displaces or merges. For cool-downs, a one-second
 * timer asks the manager to confirm the pieces that are due, and its events come back to redraw
 * their cells. Init must run before Open, which relies on the nodes it binds.
 */
#include "merge/QKMergeMainController.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/DeviceHelper.h"
#include "core/EventManager.h"
#include "core/LocaleManager.h"
#include "core/LogManager.h"
#include "core/LogicSceneStack.h"
#include "core/SceneSwitcher.h"
#include "core/TimeUtil.h"
#include "core/Util.h"
#include "engine/Log.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/NodeTweens.h"
#include "engine/ui/ScreenTemplate.h"
#include "merge/BubbleItemController.h"
#include "merge/EquipLevelTexts.h"
#include "merge/FlashItem.h"
#include "merge/MergeManager.h"
#include "merge/QKMergeInfoController.h"
#include "merge/QKMergeSpeedUpController.h"
#include "merge/QKMergeTipController.h"
#include "merge/QKMergeUseEquipController.h"
#include "merge/WeaponItemController.h"
#include "model/ItemChangeEventParam.h"
#include "net/NetErrorCode.h"
#include "profile/HProfileManager.h"
#include "store/StoreController.h"
#include "ui/AudioManager.h"
#include "ui/EffectManager.h"
#include "ui/NoticeController.h"
#include "ui/UIManager.h"

namespace tolvaro {
namespace {

constexpr double kOpenBlock = 0.1;
constexpr double kSnapBack = 0.3;
constexpr int32_t kStoreEquipChests = 3;
const Vector3 kPadCentral{0, -448, 0};

MergeManager& Merge() {
    return MergeManager::Instance();
}

// Turns a world point into an offset from the parent's origin. Only the origin is taken off, the
// parent's scale is not applied, and z is set to 0.
Vector3 Local(const Node& parent, Vector2 worldPoint) {
    const Vector3 origin = WorldPosition(parent);
    return {worldPoint.x - origin.x, worldPoint.y - origin.y, 0};
}

// Counts the node itself as inside. A null ancestor gives false, so without a UIManager PieceUnder
// skips no hit.
bool IsWithin(const Node* node, const Node* ancestor) {
    for (; node && ancestor; node = node->parent())
        if (node == ancestor)
            return true;
    return false;
}

// The piece under the finger, looking through the tutorial's widgets: a drag guide hands on
// the drags that start in its hole.
WeaponItemController* PieceUnder(Vector2 point) {
    const Node* guides = UIManager::HasInstance() ? UIManager::Instance().GuideNode() : nullptr;
    for (Node* hit : Input::RaycastAllAt(point)) {
        if (IsWithin(hit, guides))
            continue;
        for (Node* n = hit; n; n = n->parent())
            if (auto* view = n->GetComponent<WeaponItemController>())
                return view;
        // Only the first hit outside the guides counts. If neither it nor its parents hold a piece
        // the search ends, so a piece covered by another widget cannot be picked up through it.
        return nullptr;
    }
    return nullptr;
}

}  // namespace

QKMergeMainController* QKMergeMainController::createAndPopup(Action closeCallback) {
    return UIManager::Instance().OpenPopup<QKMergeMainController>(Args{std::move(closeCallback)});
}

void QKMergeMainController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    central = bind.Find("Central");
    content = bind.Find("Central/Content");
    backLayer = bind.Find("Central/Content/BackLayer");
    dragLayer = bind.Find("Central/Content/DragLayer");
    animLayer = bind.Find("Central/Content/AnimLayer");
    guideTarget = bind.Find("Central/Content/GuideTarget");
    closeButton = bind.Find("CloseButton");
    bubbleStrip = bind.Find("Bubbles");
    weaponIcon = bind.Get<Image>("Header/WeaponIcon");
    levelLabel = bind.Get<Text>("Header/LevelLabel");
    bonusLabel = bind.Get<Text>("Header/BonusLabel");
    nextLabel = bind.Get<Text>("Header/NextLabel");
    starLabel = bind.Get<Text>("StarLabel");
    gemLabel = bind.Get<Text>("GemLabel");
    tipLabel = bind.Get<Text>("TipLabel");
    // refreshTab picks these nodes by their position in the array, so the order must stay as it
    // is.
    const char* tabs[] = {"Tabs/GunSelected", "Tabs/ShovelSelected", "Tabs/Gun", "Tabs/Shovel"};
    for (int i = 0; i < 4; ++i)
        tabBtns[i] = bind.Find(tabs[i]);
    tipButton = bind.Find("TipButton");
    Node& root = node();
    BindClick(root, "CloseButton", this, &QKMergeMainController::onClose);
    BindClick(root, "StoreButton", this, &QKMergeMainController::onClickStore);
    BindClick(root, "TipButton", this, &QKMergeMainController::onClickTip);
    BindClick(root, "InfoButton", this, &QKMergeMainController::onClickInfo);
    BindClick(root, "Tabs/Gun", this, &QKMergeMainController::onClickTabCannon);
    BindClick(root, "Tabs/Shovel", this, &QKMergeMainController::onClickTabShovel);
}

void QKMergeMainController::Open(const Args& args) {
    UIPopupBase::Open(args);
    // createAndPopup packs the callback as argument 0. Without one the member stays empty and
    // RunCloseCallback does nothing.
    closeCallback = ArgAt<Action>(args, 0).value_or(nullptr);
    EventManager& events = EventManager::Instance();
    using K = EventManager::Keys;
    _connections += events.AddListener(K::ItemChanged, this, &QKMergeMainController::OnItemChanged);
    _connections += events.AddListener(K::MergeError, this, &QKMergeMainController::OnMergeError);
    _connections +=
        events.AddListener(K::MergeSpeedEnd, this, &QKMergeMainController::OnMergeSpeedEnd);
    _connections +=
        events.AddListener(K::MergeUpgradeEnd, this, &QKMergeMainController::OnMergeUpgradeEnd);
    _connections +=
        events.AddListener(K::MergeGetNewEquip, this, &QKMergeMainController::OnMergeGetNewEquip);

    if (Node* board = content.Get())
        board->transform().size = {640, static_cast<float>(Merge().MAP_HEIGHT()) * 90};
    if (Node* middle = central.Get(); middle && DeviceHelper::Instance().IsPad())
        middle->transform().position = kPadCentral;
    _opening = true;
    refreshUI();

    UIManager::Instance().ForbidInteract(true);
    Handle<QKMergeMainController> self(this);
    // Posted, so that input comes back even when the screen is gone by then.
    Timer::Post(kOpenBlock, [self] {
        if (UIManager::HasInstance())
            UIManager::Instance().ForbidInteract(false);
        if (!self)
            return;
        Merge().clearUseEquipDic();
        std::vector<int32_t> occupied;
        for (const auto& [index, view] : self->weaponDic)
            occupied.push_back(index);
        Merge().checkNewEquip(occupied);
    });
    // Has to follow refreshUI: the step looks up cell nodes that are made there, and without them
    // it would be marked finished while showing nothing.
    checkMergeGuide();
    _opening = false;
    // Pieces already cooling get their countdown step once the merge step has had its turn.
    for (const auto& [index, view] : weaponDic)
        if (WeaponItemController* v = view.Get())
            v->CheckCountdownGuide();
    Merge().clearNewTip();

    HProfileManager& profile = HProfileManager::Instance();
    const SceneSwitcher* scenes = SceneSwitcher::Current();
    LogManager::logEquipMergeShow(TimeUtil::getTimeStamp(),
                                  scenes ? scenes->getShowSceneName() : std::string(),
                                  profile.IslandId(), profile.AttackWeapon(), profile.RaidWeapon());
    LogicSceneStack::Instance().pushLogicScene(LogicScene::merge);
    // Remembers the push, so that onClose or OnDestroy, whichever comes first, pops the scene and
    // the other leaves the stack alone.
    _logicScenePushed = true;
}

// The board is centred on its layer's origin, with 90 units to a cell and row 0 at the top. On a
// board 7 rows high, row 0 lies at (3.5 - 0 - 0.5) * 90 = 270 and row 6 at -270.
Vector3 QKMergeMainController::CellPosition(int32_t index) const {
    const WeaponTile tile = WeaponTile::FromIndex(index);
    const float rows = static_cast<float>(Merge().MAP_HEIGHT());
    return {(static_cast<float>(tile.col) - MergeManager::MAP_WIDTH / 2.0f + 0.5f) * 90,
            (rows / 2 - static_cast<float>(tile.row) - 0.5f) * 90, 0};
}

WeaponItemController* QKMergeMainController::ViewAt(int32_t index) const {
    auto it = weaponDic.find(index);
    return it == weaponDic.end() ? nullptr : it->second.Get();
}

// Builds the view of one cell from the board's data and enters it in weaponDic. Gives null and
// leaves weaponDic as it was when the layer is gone, the cell is empty, its item id is 0 or no
// view could be created, so a caller that uses the result must check it.
WeaponItemController* QKMergeMainController::MakeView(int32_t index) {
    Node* layer = dragLayer.Get();
    const std::optional<EquipInfo>& piece = Merge().getMapData().At(WeaponTile::FromIndex(index));
    if (!layer || !piece || piece->itemId == 0)
        return nullptr;
    WeaponItemController* view = WeaponItemController::Create(*layer);
    if (!view)
        return nullptr;
    const WeaponTile tile = WeaponTile::FromIndex(index);
    view->node().SetName(std::to_string(piece->itemId));
    view->board = Handle<QKMergeMainController>(this);
    view->setTile(tile.row, tile.col, tile.index);
    view->setPosition(CellPosition(index));
    view->setEquipInfo(*piece, false);
    if (auto* button = view->node().GetComponent<Button>()) {
        // The click holds a handle instead of a pointer, so one that arrives after the piece was
        // merged away does nothing.
        Handle<WeaponItemController> held(view);
        BindClick(button, this, [held](QKMergeMainController& owner) {
            if (held)
                owner.OnPointerClick(*held.Get());
        });
    }
    weaponDic[index] = Handle<WeaponItemController>(view);
    return view;
}

// Fills in what is missing: the grid pictures are made once, and a piece gets a view only where
// its cell has none. Views that exist are not brought up to date here, which is why OnMergeError
// runs ClearViews first.
void QKMergeMainController::refreshUI() {
    const MergeBoard& board = Merge().getMapData();
    Node* back = backLayer.Get();
    for (int32_t i = 0; i < board.cellCount(); ++i) {
        const WeaponTile tile = WeaponTile::FromIndex(i);
        const Vector3 pos = CellPosition(i);
        if (!isGridCreated && back) {
            auto image = [&](const char* format, const std::string& sprite) -> Node& {
                Node& n =
                    Node::Create(LocaleManager::FormatText(
                                     format, {std::to_string(tile.row), std::to_string(tile.col)}),
                                 back);
                n.transform().position = pos;
                n.transform().size = {90, 90};
                auto& picture = n.AddComponent<Image>();
                picture.sprite = sprite;
                picture.raycastTarget = false;
                return n;
            };
            // The parity of the running index picks the back. That gives a chequerboard on a board
            // with an odd number of columns; an even number would give vertical stripes.
            image("grid_{0}_{1}", i % 2 == 1 ? "merge_back_light" : "merge_back_dark");
            // The touch node is more than a picture: CellAt uses its rectangle to find the cell
            // under the finger, and the tutorial's arrows run between these nodes.
            gridItemLDic[i] = Handle<Node>(&image("touch_{0}_{1}", "merge_icon"));
            Node& flash = image("flash_{0}_{1}", "merge_flash");
            flashItemDic[i] = Handle<FlashItem>(&flash.AddComponent<FlashItem>());
            flash.SetActive(false);
        }
        if (!ViewAt(i))
            MakeView(i);
    }
    isGridCreated = true;
    // Checked once right away, after the views exist, so that pieces already due need not wait for
    // the timer.
    updateUpgradeTime();
    Handle<QKMergeMainController> self(this);
    timer = Timer::Repeat(1.0, [self] {
        if (self)
            self->updateUpgradeTime();
    });
    refreshTab();
    setStarNum(HProfileManager::Instance().Stars());
    refreshGemNum(HProfileManager::Instance().Gems(), false);
    createBubbles();
}

// Collects the pieces with status 1 that have not been asked for yet. upgradeDic keeps a guid from
// being sent again every second while the answer is outstanding: OnMergeUpgradeEnd takes it out,
// and OnMergeError empties the whole set.
void QKMergeMainController::updateUpgradeTime() {
    std::vector<int64_t> guids;
    for (const auto& [index, handle] : weaponDic) {
        const WeaponItemController* view = handle.Get();
        if (view && view->cdStatus == 1 && !upgradeDic.contains(view->equipInfo.guid)) {
            upgradeDic.insert(view->equipInfo.guid);
            guids.push_back(view->equipInfo.guid);
        }
    }
    // Everything that came due this second goes to the server in one confirmation.
    if (!guids.empty())
        Merge().equipUpgrade(guids);
}

void QKMergeMainController::refreshTab() {
    const int tab = Merge().weaponTab;
    // Two of the four nodes are shown, the chosen tab in its selected look and the other in its
    // plain one: tab 0 shows nodes 0 and 3, tab 1 shows nodes 1 and 2.
    for (int i = 0; i < 4; ++i)
        if (Node* n = tabBtns[i].Get())
            n->SetActive(i == tab || i == 3 - tab);
    HProfileManager& profile = HProfileManager::Instance();
    const int32_t worn = tab == 0 ? profile.AttackWeapon() : profile.RaidWeapon();
    const EquipLevelTexts texts = EquipLevelTexts::Of(worn);
    if (Image* picture = weaponIcon.Get()) {
        picture->node().SetActive(texts.found);
        picture->sprite = MergeManager::getWeaponBigIconName(worn);
    }
    if (Text* label = levelLabel.Get())
        label->text = texts.LevelText();
    if (Text* label = bonusLabel.Get())
        label->text = texts.BonusText();
    if (Text* label = nextLabel.Get())
        label->text = texts.NextLevelText();
}

void QKMergeMainController::onClickTabCannon() {
    if (Merge().weaponTab == 0)
        return;
    Merge().weaponTab = 0;
    refreshTab();
}

void QKMergeMainController::onClickTabShovel() {
    if (Merge().weaponTab == 1)
        return;
    Merge().weaponTab = 1;
    refreshTab();
}

void QKMergeMainController::setStarNum(int64_t star) {
    if (Text* label = starLabel.Get())
        label->text = Util::formatNumber(star);
}

// originGems is the amount last set and the start of the next animation: going from 120 to 100,
// the label is animated from 120 and 100 is kept. It is stored without an animation too, so that a
// later one starts from the right figure.
void QKMergeMainController::refreshGemNum(int32_t gems, bool anim) {
    Text* label = gemLabel.Get();
    if (label && anim)
        EffectManager::Instance().showNumChangeAnim(*label, originGems, gems);
    else if (label)
        label->text = Util::formatNumber(gems);
    originGems = gems;
}

// Rebuilds the strip from nothing, with the highest guid first, so it can be called again after
// the bubbles have changed.
void QKMergeMainController::createBubbles() {
    for (const Handle<BubbleItemController>& bubble : bubbles)
        if (BubbleItemController* b = bubble.Get())
            Node::Destroy(b->node());
    bubbles.clear();
    Node* strip = bubbleStrip.Get();
    if (!strip)
        return;
    std::vector<EquipInfo> entries;
    for (const auto& [guid, entry] : Merge().getBubbleDic())
        entries.push_back(entry);
    std::sort(entries.begin(), entries.end(),
              [](const EquipInfo& a, const EquipInfo& b) { return a.guid > b.guid; });
    int k = 0;
    for (const EquipInfo& entry : entries) {
        // Skipped before k advances, so an entry without an item leaves no gap: the bubbles shown
        // start at x 30, 100, 170 and so on.
        if (entry.itemId == 0)
            continue;
        BubbleItemController* bubble = BubbleItemController::Create(*strip);
        if (!bubble)
            return;
        bubble->node().SetName(std::to_string(entry.itemId));
        bubble->setEquipInfo(entry);
        Handle<QKMergeMainController> self(this);
        bubble->onClick = [self](BubbleItemController& b) {
            if (self)
                self->OnBubbleClick(b);
        };
        bubble->startDrift({30.0f + 70.0f * static_cast<float>(k++),
                            2.0f * static_cast<float>(Util::getRandomNum(-5, 5)), 0});
        bubbles.emplace_back(bubble);
    }
}

// useBubble changes the data and returns the cells it filled; the views are made from that
// afterwards. An empty result means nothing was placed, so only the tip is shown and the bubble
// stays as it is.
void QKMergeMainController::OnBubbleClick(BubbleItemController& bubble) {
    const std::vector<WeaponTile> placed = Merge().useBubble(bubble.equipInfo.guid);
    if (placed.empty()) {
        addMoveTips(kTipNoEmptyGrid);
        return;
    }
    // A bubble the manager still knows shows its new contents. Otherwise it is only hidden here,
    // and since its handle stays in bubbles, the next createBubbles destroys the node.
    if (const EquipInfo* left = Merge().getOneBubbleInfo(bubble.equipInfo.guid)) {
        bubble.setEquipInfo(*left);
    } else {
        bubble.stopDrift();
        bubble.node().SetActive(false);
    }
    UIManager::Instance().ForbidInteract(true);
    const Vector3 from = WorldPosition(bubble.node());
    for (const WeaponTile& tile : placed)
        if (WeaponItemController* view = MakeView(tile.index)) {
            // MakeView has already put the piece on its cell. It is set back to the bubble's
            // place, in the layer's coordinates, and slides to the cell from there.
            const Vector3 origin = dragLayer ? WorldPosition(*dragLayer) : Vector3{};
            view->node().transform().position = {from.x - origin.x, from.y - origin.y, 0};
            view->moveToPosition(CellPosition(tile.index), 0.3);
        }
    // The slide takes 0.3 seconds, so input comes back 0.2 seconds after the pieces have landed.
    // The action needs nothing from the screen, so closing it meanwhile does not leave input
    // blocked.
    Timer::Post(0.5, [] {
        if (UIManager::HasInstance())
            UIManager::Instance().ForbidInteract(false);
    });
}

// Shows one tip at a time: a text that comes while another is up is dropped, not queued. The tip
// rises for one second, stands for another and is then hidden, and only then does _isInTip let the
// next one in.
void QKMergeMainController::addMoveTips(const std::string& text) {
    Text* label = tipLabel.Get();
    if (_isInTip || !label)
        return;
    _isInTip = true;
    label->text = text;
    Node& tip = label->node();
    tip.SetActive(true);
    tip.transform().position = {};
    DOLocalMove(tip, Vector3{0, 100, 0}, 1.0, Ease::OutCubic);
    Handle<QKMergeMainController> self(this);
    _timers += Timer::Delay(2.0, [self] {
        if (!self)
            return;
        self->_isInTip = false;
        if (Text* shown = self->tipLabel.Get())
            shown->node().SetActive(false);
    });
}

// What a click does depends on cdStatus. Status 1 only plays the animation, because
// updateUpgradeTime sends those pieces by itself; status 2 needs the click to be sent; status 3
// offers the speed-up. Clicks during a drag are ignored.
void QKMergeMainController::OnPointerClick(WeaponItemController& controller) {
    if (dragFlag)
        return;
    switch (controller.cdStatus) {
        case 1:
            controller.showHourGlassAnim();
            break;
        case 2:
            OnClickItemFree(controller);
            break;
        case 3:
            QKMergeSpeedUpController::createAndPopup(controller.row, controller.col);
            break;
        default:
            break;
    }
}

// Shares upgradeDic with updateUpgradeTime. The guid goes in before the request, so a second click
// sends nothing more until the answer takes it out.
void QKMergeMainController::OnClickItemFree(WeaponItemController& controller) {
    const int64_t guid = controller.equipInfo.guid;
    if (upgradeDic.contains(guid))
        return;
    upgradeDic.insert(guid);
    Merge().equipUpgrade({guid});
    controller.showHourGlassAnim();
}

// Tests the point against each touch node's rectangle in world space, its size multiplied by its
// world scale: at scale 0.5 a 90-unit cell reaches 22.5 to either side of its centre. Edges count
// as inside, and a point on a shared edge goes to the cell met first. Outside the grid the result
// is -1, which exchangeGridItem refuses.
int32_t QKMergeMainController::CellAt(Vector2 worldPoint) const {
    for (const auto& [index, handle] : gridItemLDic) {
        const Node* touch = handle.Get();
        if (!touch)
            continue;
        const Vector3 center = WorldPosition(*touch), scale = WorldScale(*touch);
        const float halfW = touch->transform().size.x * scale.x / 2;
        const float halfH = touch->transform().size.y * scale.y / 2;
        if (worldPoint.x >= center.x - halfW && worldPoint.x <= center.x + halfW &&
            worldPoint.y >= center.y - halfH && worldPoint.y <= center.y + halfH)
            return index;
    }
    return -1;
}

// A drag starts only on a piece that the running tutorial step lets go. Otherwise dragFlag stays
// false, and OnDrag and OnEndDrag move nothing.
void QKMergeMainController::OnBeginDrag(Vector2 point) {
    dragFlag = false;
    dragGo = {};
    WeaponItemController* view = PieceUnder(point);
    if (!view || !GuideAllowsDrag(view->index))
        return;
    dragGo = Handle<WeaponItemController>(view);
    dragFlag = true;
    dragStayTime = 0;
    // Kept so that OnEndDrag can put the piece back when the drop is refused.
    dragBeginPos = view->tilePos;
    // As the last sibling the piece is drawn over the others in its layer while it is carried
    // across them.
    view->node().SetAsLastSibling();
    AudioManager::Instance().playEffectSound("equip_up");
}

void QKMergeMainController::OnDrag(Vector2 point) {
    WeaponItemController* view = dragGo.Get();
    if (!dragFlag || !view || !dragLayer)
        return;
    view->node().transform().position = Local(*dragLayer, point);
    const int32_t target = CellAt(point);
    // While the finger stays in the previewed cell its animations run on; restarting them at each
    // move would keep throwing them back to the beginning. With no preview mergeAnimIndex is -1,
    // the same value CellAt gives outside the grid, so nothing is done there either.
    if (target == mergeAnimIndex)
        return;
    StopPreview(false);
    ShowPreview(target);
}

// Asks getAccessNeighbor the same question as exchangeGridItem and uses the same limit of three,
// so what flashes is what a drop would merge, unless a tutorial step refuses the cell. The two
// must be changed together.
void QKMergeMainController::ShowPreview(int32_t target) {
    WeaponItemController* dragged = dragGo.Get();
    if (!dragged || target < 0 || target == dragged->index || !ViewAt(target))
        return;
    const std::vector<WeaponTile> group = Merge().getAccessNeighbor(
        WeaponTile::FromIndex(dragged->index), WeaponTile::FromIndex(target));
    if (group.size() < 3)
        return;
    mergeAnimIndex = target;
    const Vector3 targetPos = CellPosition(target);
    for (const WeaponTile& tile : group) {
        if (FlashItem* flash = flashItemDic[tile.index].Get())
            flash->showFlash(tile.index == target);
        WeaponItemController* view = ViewAt(tile.index);
        // The dragged piece is left out, because its position follows the finger.
        if (!view || view == dragged)
            continue;
        view->showCanMergeAnim(targetPos);
        canMergeWeaponItemList.emplace_back(view);
    }
}

// Ends the preview and sets mergeAnimIndex back to -1, on which OnDrag's comparison relies. snap
// is handed on to the pieces: false while the drag goes on, true once it ends or the views are
// cleared.
void QKMergeMainController::StopPreview(bool snap) {
    for (const Handle<WeaponItemController>& handle : canMergeWeaponItemList)
        if (WeaponItemController* view = handle.Get())
            view->stopCanMergeAnim(snap);
    canMergeWeaponItemList.clear();
    for (const auto& [index, flash] : flashItemDic)
        if (FlashItem* f = flash.Get(); f && f->flashing())
            f->stopFlash();
    mergeAnimIndex = -1;
}

void QKMergeMainController::OnEndDrag(Vector2 point) {
    // Comes before the drop is carried out, so that no piece is still in its preview animation
    // when AnimateMerge starts moving it.
    StopPreview(true);
    WeaponItemController* view = dragGo.Get();
    if (!dragFlag || !view) {
        dragFlag = false;
        return;
    }
    // A drop outside the grid, or outside the cells a tutorial step allows, arrives as -1 and is
    // refused, which sends the piece back to where the drag began.
    const int result = exchangeGridItem(view->index, GuidedDropCell(CellAt(point)));
    if (result == Refused)
        view->setPosition(dragBeginPos);
    AudioManager::Instance().playEffectSound(result == Merged ? "equip_merge" : "equip_down");
    dragFlag = false;
    dragStayTime = -1;
    dragGo = {};
}

// Carries out a drop and reports its outcome. An empty cell simply takes the piece, and a group of
// three or more merges. A smaller group pushes the occupant to a free cell; if there is none the
// drop is refused with nothing changed. The manager's data is changed first, then weaponDic and
// the views are brought into line with it.
int QKMergeMainController::exchangeGridItem(int32_t fromIndex, int32_t toIndex) {
    WeaponItemController* dragged = ViewAt(fromIndex);
    if (toIndex < 0 || toIndex == fromIndex || !dragged)
        return Refused;
    const WeaponTile from = WeaponTile::FromIndex(fromIndex), to = WeaponTile::FromIndex(toIndex);
    if (!Merge().getMapData().At(to)) {
        Merge().swapMapData(from, to);
        weaponDic.erase(fromIndex);
        weaponDic[toIndex] = Handle<WeaponItemController>(dragged);
        dragged->setTile(to.row, to.col, to.index);
        dragged->setPosition(CellPosition(toIndex));
        return Moved;
    }
    const std::vector<WeaponTile> group = Merge().getAccessNeighbor(from, to);
    if (group.size() < 3) {
        const std::optional<WeaponTile> free = Merge().getEmptyTile(from, to);
        if (!free)
            return Refused;
        // A pair is one piece short of a merge. The tip is shown, but the piece is still put down
        // and the occupant moved.
        if (group.size() == 2)
            addMoveTips(kTipMerge3);
        // Must be read before the target's entry is overwritten, or the occupant's view could no
        // longer be found. The old cell's entry is likewise erased before the free cell's is
        // written, so the map stays right even if both are the same cell.
        WeaponItemController* displaced = ViewAt(toIndex);
        Merge().swapMapData(from, to, *free);
        weaponDic.erase(fromIndex);
        weaponDic[toIndex] = Handle<WeaponItemController>(dragged);
        dragged->setTile(to.row, to.col, to.index);
        dragged->setPosition(CellPosition(toIndex));
        if (displaced) {
            weaponDic[free->index] = Handle<WeaponItemController>(displaced);
            displaced->setTile(free->row, free->col, free->index);
            displaced->moveToPosition(CellPosition(free->index), kSnapBack);
        }
        return Displaced;
    }
    const int64_t draggedGuid = dragged->equipInfo.guid;
    // Before the new pieces are made: their cool-down may start the next step.
    EndMergeGuides();
    const std::vector<WeaponTile> filled = Merge().mergeWeapon(group);
    AnimateMerge(group, filled, draggedGuid);
    return Merged;
}

// Plays a merge that the data has already been through. The old pieces slide for 0.3 seconds to
// the first tile of the group, swell for 0.15, shrink for 0.15 and are destroyed. At 0.3 + 0.15 +
// 0.15 = 0.6 seconds the new pieces begin to grow, which takes another 0.5. If a step of the chain
// changes, the 0.6 delay has to follow.
void QKMergeMainController::AnimateMerge(const std::vector<WeaponTile>& group,
                                         const std::vector<WeaponTile>& filled,
                                         int64_t draggedGuid) {
    const Vector3 target = CellPosition(group.front().index);
    std::vector<WeaponItemController*> old;
    // The old views leave weaponDic before MakeView runs below. A new piece may stand in one of
    // the same cells, and erasing afterwards would drop its entry.
    for (const WeaponTile& tile : group) {
        if (WeaponItemController* view = ViewAt(tile.index))
            old.push_back(view);
        weaponDic.erase(tile.index);
    }
    UIManager::Instance().ForbidInteract(true);
    for (WeaponItemController* view : old) {
        Node& n = view->node();
        Handle<Node> held(&n);
        DOLocalMove(n, target, 0.3, Ease::Linear, [held] {
            if (Node* a = held.Get())
                DOScale(*a, 1.2f, 0.15, Ease::Linear, [held] {
                    if (Node* b = held.Get())
                        DOScale(*b, 0.0f, 0.15, Ease::Linear, [held] {
                            if (Node* c = held.Get())
                                Node::Destroy(*c);
                        });
                });
        });
    }
    // The copies of unblock share this flag, so the block is lifted once however many pieces
    // finish. With three new pieces, the first to finish lifts it, and the calls of the other two
    // and of the fallback do nothing.
    auto unblocked = std::make_shared<bool>(false);
    auto unblock = [unblocked] {
        if (std::exchange(*unblocked, true) || !UIManager::HasInstance())
            return;
        UIManager::Instance().ForbidInteract(false);
    };
    if (filled.empty())
        unblock();
    for (const WeaponTile& tile : filled) {
        WeaponItemController* view = MakeView(tile.index);
        if (!view) {
            unblock();
            continue;
        }
        Node& n = view->node();
        n.transform().scale = {0, 0, 1};
        // The countdown stays hidden while the piece grows. It comes back at full size, and only
        // if the piece is still cooling and _timeAnim is not set.
        view->showCountdown(false);
        Handle<WeaponItemController> held(view);
        // The effect is kept for pieces with a guid other than the dragged one's; a piece that
        // carries that guid on just grows back.
        const bool newLevel = view->equipInfo.guid != draggedGuid;
        _timers += Timer::Delay(0.6, [held, newLevel, unblock] {
            WeaponItemController* v = held.Get();
            if (!v) {
                unblock();
                return;
            }
            if (newLevel)
                EffectManager::Instance().getEffectObject("Effect/Prefab/merge", &v->node());
            DOScale(v->node(), 1.0f, 0.5, Ease::Linear, [held, unblock] {
                if (WeaponItemController* grown = held.Get())
                    grown->showCountdown(grown->Cooling() && !grown->_timeAnim);
                unblock();
            });
        });
    }
    // A screen destroyed meanwhile still gives input back.
    Timer::Post(2.0, unblock);
}

// Redraws the given cells from the board's data once their cool-down is over. A cell that is empty
// by now is skipped, and one without a view gets a new one. The sound plays once for the whole
// call, not for each piece.
void QKMergeMainController::FinishPieces(const std::vector<int32_t>& cells) {
    for (int32_t index : cells) {
        const std::optional<EquipInfo>& piece =
            Merge().getMapData().At(WeaponTile::FromIndex(index));
        WeaponItemController* view = ViewAt(index);
        if (!piece)
            continue;
        if (view)
            view->setEquipInfo(*piece, true);
        else
            MakeView(index);
    }
    AudioManager::Instance().playEffectSound("equip_finish");
}

void QKMergeMainController::OnItemChanged(IEventParam* param) {
    auto* p = dynamic_cast<ItemChangeEventParam*>(param);
    if (!p)
        return;
    // The event only tells which amount has changed; the figure itself is read from the profile.
    if (p->ItemType == ItemType::Gem)
        refreshGemNum(HProfileManager::Instance().Gems(), true);
    else if (p->ItemType == ItemType::Star)
        setStarNum(HProfileManager::Instance().Stars());
}

void QKMergeMainController::OnMergeUpgradeEnd(IEventParam* param) {
    auto* p = dynamic_cast<mergeUpgradeParam*>(param);
    if (!p)
        return;
    // A guid left in the set would keep updateUpgradeTime and OnClickItemFree from asking for that
    // piece again when its next cool-down is over.
    for (int64_t guid : p->guidList)
        upgradeDic.erase(guid);
    FinishPieces(p->upgradeTileList);
}

void QKMergeMainController::OnMergeSpeedEnd(IEventParam* param) {
    if (auto* p = dynamic_cast<mergeSpeedUpParam*>(param))
        FinishPieces({p->tileIndex});
}

// The preview is stopped while its views still exist. The drag is dropped as well, so that a
// finger still down cannot carry or drop a piece that has been destroyed.
void QKMergeMainController::ClearViews() {
    StopPreview(true);
    for (const auto& [index, view] : weaponDic)
        if (WeaponItemController* v = view.Get())
            Node::Destroy(v->node());
    weaponDic.clear();
    dragGo = {};
    dragFlag = false;
}

void QKMergeMainController::OnMergeError(IEventParam* param) {
    auto* p = dynamic_cast<mergeErrorParam*>(param);
    // The notice must be in reach, and the rebuilt board may not hold what a guide points at.
    StopGuides();
    // The rebuilt board has none of the confirmations this screen asked for: a piece that
    // comes due again is asked for again.
    upgradeDic.clear();
    Handle<QKMergeMainController> self(this);
    auto redraw = [self] {
        if (!self)
            return;
        self->ClearViews();
        self->refreshUI();
    };
    // Normally the notice runs redraw; when it cannot be shown, redraw runs at once, so the board
    // is rebuilt either way. A parameter of another type is reported as error -1.
    if (!NoticeController::Show("", NetErrorCode::getDescription(p ? p->errorCode : -1), redraw))
        redraw();
}

void QKMergeMainController::OnMergeGetNewEquip(IEventParam* param) {
    auto* p = dynamic_cast<mergeNewEquipParam*>(param);
    if (!p)
        return;
    // The wear popup must be in reach.
    StopGuides();
    Merge().weaponTab = p->equipType == "raid" ? 1 : 0;
    refreshTab();
    // Hidden while the wear popup is up; refreshTab, called from worn, shows the picture again if
    // texts are found for the weapon.
    if (Image* picture = weaponIcon.Get())
        picture->node().SetActive(false);
    Handle<QKMergeMainController> self(this);
    auto worn = [self] {
        if (!self)
            return;
        AudioManager::Instance().playEffectSound("equip_change");
        self->refreshTab();
        // Makes listeners read the stars afresh, among them this screen, whose OnItemChanged
        // updates the star label.
        ItemChangeEventParam stars;
        stars.ItemType = ItemType::Star;
        EventManager::Instance().TriggerEvent(EventManager::Keys::ItemChanged, &stars);
        self->checkNewEquipGuide();
        // A better piece of the other line waiting is offered next.
        self->_timers += Timer::Delay(1.0, [] {
            if (MergeManager::HasInstance())
                MergeManager::Instance().checkNewEquip({});
        });
    };
    QKMergeUseEquipController::createAndPopup(p->itemId, p->equipType, p->index, this, worn);
}

void QKMergeMainController::onClickStore() {
    Handle<QKMergeMainController> self(this);
    StoreController::createAndPopup(
        kStoreEquipChests,
        [self] {
            if (self)
                self->onClose();
        },
        nullptr);
}

void QKMergeMainController::onClickTip() {
    // The handle is set as long as the last tip exists, so further clicks do not open a second
    // one.
    if (levelTip)
        return;
    HProfileManager& profile = HProfileManager::Instance();
    const int32_t worn = Merge().weaponTab == 0 ? profile.AttackWeapon() : profile.RaidWeapon();
    const Vector3 at = tipButton ? WorldPosition(*tipButton) : Vector3{};
    levelTip = Handle<QKMergeTipController>(QKMergeTipController::createAndPopup(worn, at));
}

void QKMergeMainController::onClickInfo() {
    QKMergeInfoController::createAndPopup();
}

void QKMergeMainController::onClose() {
    // The close button, the tutorial's hand on it and the store's return may each ask; the
    // first one closes.
    if (std::exchange(_closing, true))
        return;
    if (_logicScenePushed && LogicSceneStack::HasInstance()) {
        _logicScenePushed = false;
        LogicSceneStack::Instance().popLogicScene();
    }
    Close();
}

// Also runs when the screen goes away without onClose, so it pops the scene if that is still to be
// done. The listeners are dropped before the guides are stopped and the callback runs, so that
// events raised by either no longer reach this screen. The base comes last.
void QKMergeMainController::OnDestroy() {
    if (_logicScenePushed && LogicSceneStack::HasInstance())
        LogicSceneStack::Instance().popLogicScene();
    _logicScenePushed = false;
    _connections.Clear();
    StopGuides();
    RunCloseCallback();
    UIPopupBase::OnDestroy();
}

// The member is emptied before the call, so the action runs at most once, even if it leads back
// here.
void QKMergeMainController::RunCloseCallback() {
    if (Action cb = std::exchange(closeCallback, nullptr))
        cb();
}

}  // namespace tolvaro
