/*
 * Lets the player pick an avatar and a name. Open builds one clickable cell for each avatar, each
 * cell reports its index to the popup, and OnClickItem keeps the choice in currAvatarIdx. Nothing
 * is stored until SaveAndClose, which checks the name, saves both values, marks the guide step
 * finished and closes after a short delay.
 */
#include "social/QKSetAvatarController.h"

#include "core/LogManager.h"
#include "core/TrimSpace.h"
#include "core/Util.h"
#include "engine/Timer.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/ScreenTemplate.h"
#include "net/NetErrorCode.h"
#include "net/NetUi.h"
#include "social/AvatarAndNameHelper.h"
#include "social/SocialWidgets.h"
#include "ui/GuideUtil.h"
#include "ui/Hud.h"
#include "ui/UIGuider.h"
#include "ui/UIManager.h"

namespace tolvaro {

// Uses both images, so avatar and selectedImage must be assigned before the call. The mark starts
// hidden and is shown by the popup's OnClickItem.
void QKSetAvatarItem::Init(int avatarIdx, QKSetAvatarController* parent) {
    idx = avatarIdx;
    parentCtrl = parent;
    social::SetSprite(avatar, "avatar_" + std::to_string(idx));
    social::Show(selectedImage, false);
}

void QKSetAvatarItem::OnClick() {
    if (QKSetAvatarController* parent = parentCtrl.Get())
        parent->OnClickItem(idx);
}

QKSetAvatarController* QKSetAvatarController::createAndPopup() {
    return UIManager::Instance().OpenPopup<QKSetAvatarController>();
}

void QKSetAvatarController::Init(const Args& args) {
    UIPopupBase::Init(args);
    NodeBinder bind(node(), loader().PrefabName);
    nameInput = bind.Get<InputField>("NameInput");
    placeholder = bind.Get<Text>("NameInput/Placeholder");
    avatar = bind.Get<Image>("Avatar");
    content = bind.Find("Scroll/Content");
    itemTemplate = bind.Find("Scroll/Item");
    // Save and close do the same thing, so leaving by the close button also stores the choice and
    // is held back by an invalid name.
    for (const char* path : {"SaveButton", "CloseButton"})
        BindClick(bind.Get<Button>(path), this, &QKSetAvatarController::SaveAndClose);
}

void QKSetAvatarController::Open(const Args& args) {
    UIPopupBase::Open(args);
    AvatarAndNameHelper& helper = AvatarAndNameHelper::Instance();
    if (Text* t = placeholder.Get())
        t->text = helper.GetSelfName();
    currAvatarIdx = helper.GetAvatarId();
    social::SetSprite(avatar, "avatar_" + std::to_string(currAvatarIdx));
    Node* parent = content.Get();
    Node* item = itemTemplate.Get();
    if (!parent || !item)
        return;
    for (int i = 0; i < AvatarAndNameHelper::AvatarNum; ++i) {
        Node& n = Node::Create("Item" + std::to_string(i), parent);
        n.transform().size = item->transform().size;
        // Five columns 110 apart, centred on 0, in two rows: index 7 is column 2, so x is 0 and y
        // is -60. Every index from 5 up lands in the lower row, so the grid has room for ten.
        n.transform().position = {static_cast<float>((i % 5) - 2) * 110,
                                  static_cast<float>(i < 5 ? 60 : -60), 0};
        auto& cell = n.AddComponent<QKSetAvatarItem>();
        cell.avatar = &n.AddComponent<Image>();
        Node& mark = Node::Create("Selected", &n);
        cell.selectedImage = &mark.AddComponent<Image>();
        BindClick(n.AddComponent<Button>(), &cell, &QKSetAvatarItem::OnClick);
        cell.Init(i, this);
        items.emplace_back(&cell);
    }
    // Done after the cells exist, so that the current one gets its mark. An id outside the range
    // marks no cell but stays in currAvatarIdx, and is saved again unless the player picks
    // another.
    if (currAvatarIdx >= 0 && currAvatarIdx < AvatarAndNameHelper::AvatarNum)
        OnClickItem(currAvatarIdx);
    item->SetActive(false);
}

void QKSetAvatarController::OnClickItem(int avatarIdx) {
    currAvatarIdx = avatarIdx;
    social::SetSprite(avatar, "avatar_" + std::to_string(currAvatarIdx));
    for (auto& item : items)
        if (item)
            social::Show(item->selectedImage, item->idx == currAvatarIdx);
}

void QKSetAvatarController::SaveAndClose() {
    // Stays set through the close delay, so a second tap on either button does not save and log
    // again.
    if (closing)
        return;
    closing = true;
    AvatarAndNameHelper& helper = AvatarAndNameHelper::Instance();
    const std::string before = helper.GetSelfName();
    std::string input = nameInput ? nameInput->text() : std::string();
    // An untouched field keeps the current name. Input of spaces alone is not empty here; it is
    // trimmed to nothing below and gets the invalid-name notice.
    if (input.empty())
        input = before;
    const std::string name(TrimSpace(input));
    if (name.empty() || !Util::isValidName(name)) {
        NetUi::Current().ShowNotice(kInvalidNameCode, nullptr, 0);
        // Released so that the player can correct the name and try again.
        closing = false;
        return;
    }
    helper.SetSelfAvatarAndName(currAvatarIdx, name);
    GuideUtil::SetGuideFinished(GuideStep::AvatarAndName);
    // The comparison is with the name from before the save, so typing the same name again is also
    // logged as "random".
    LogManager::LogNewGuideName(std::to_string(currAvatarIdx), name,
                                name != before ? "customize" : "random");
    LogManager::LogNewbie("name", "");
    Handle<QKSetAvatarController> self(this);
    Timer::Post(kCloseDelaySeconds, [self] {
        if (QKSetAvatarController* c = self.Get())
            c->Close();
    });
}

void QKSetAvatarController::OnDestroy() {
    // The guider is touched only if one already exists, and the HUD may be absent too, so both are
    // tested before use.
    if (UIGuider::HasInstance())
        UIGuider::Instance().Hide();
    if (Hud* hud = Hud::Current())
        hud->GuideToSlot();
    UIPopupBase::OnDestroy();
}

}  // namespace tolvaro
