/*
 * Shows the slot's pay table as a popup of numbered pages, one visible at a time. Init() wires the
 * buttons, Open() fills in the localised texts and picks the first page, and ShowPage() keeps
 * pages and arrows in step with infoType. Closing ends in DestroySelf(), which runs the caller's
 * callback.
 */
#include "viking/VikingQuestPayTableController.h"

#include <utility>

#include "core/LocaleManager.h"
#include "engine/ui/ClickBinding.h"
#include "engine/ui/Widgets.h"
#include "ui/UIManager.h"
#include "ui/UIPathHelper.h"

namespace tolvaro {
namespace {

// The position matters: entry 0 goes to "TitleLabel" and entry 7 to "TitleLabel7". A key inserted
// in the middle shifts the text of every label after it.
constexpr const char* kTitleKeys[] = {"pirate_quest_title",
                                      "pirate_quest_info_1",
                                      "pirate_quest_info_2",
                                      "pirate_quest_info_3",
                                      "pirate_quest_info_4",
                                      "pirate_quest_info_5",
                                      "pirate_quest_info_paytable",
                                      "pirate_quest_info_paytable_any2",
                                      "pirate_quest_info_paytable_any1",
                                      "pirate_quest_raid_protection",
                                      "pirate_quest_bonus_wheel_desc1",
                                      "pirate_quest_bonus_wheel_desc2"};

}  // namespace

VikingQuestPayTableController* VikingQuestPayTableController::createAndPopup(
    const std::string& templatePath, std::function<void()> callback) {
    // An empty path returns null without running the callback.
    if (templatePath.empty())
        return nullptr;
    UIPathHelper::setUIPath(ClassName, templatePath);
    return UIManager::Instance().OpenPopup<VikingQuestPayTableController>(
        Args{std::move(callback)});
}

void VikingQuestPayTableController::Init(const Args& args) {
    UIPopupBase::Init(args);
    auto bind = [&](const char* path, void (VikingQuestPayTableController::*handler)()) {
        // A button missing from the template is skipped and the others are still bound.
        if (Node* n = node().Find(path))
            BindClick(n->GetComponent<Button>(), this, handler);
    };
    bind("BtnLeft", &VikingQuestPayTableController::onLeft);
    bind("BtnRight", &VikingQuestPayTableController::onRight);
    bind("BtnClose", &VikingQuestPayTableController::Close);
}

void VikingQuestPayTableController::Open(const Args& args) {
    // A missing argument becomes an empty function, which DestroySelf() passes over.
    closeCallback = ArgAt<std::function<void()>>(args, 0).value_or(nullptr);
    backAlpha = 145;
    UIPopupBase::Open(args);
    for (size_t i = 0; i < std::size(kTitleKeys); ++i) {
        const std::string path = i == 0 ? "TitleLabel" : "TitleLabel" + std::to_string(i);
        if (Node* n = node().Find(path))
            if (auto* t = n->GetComponent<Text>())
                t->text = LocaleManager::L(kTitleKeys[i]);
    }
    // Opens on the second page, as pages count from 0, so the left arrow starts out visible.
    ShowPage(1);
}

void VikingQuestPayTableController::ShowPage(int next) {
    // Both ends are valid pages, 0 and maxType. A request beyond them leaves the current page in
    // place.
    if (next < 0 || next > maxType)
        return;
    infoType = next;
    for (int i = 0; i <= maxType; ++i)
        if (Node* n = node().Find("Page" + std::to_string(i)))
            n->SetActive(i == infoType);
    if (Node* left = node().Find("BtnLeft"))
        left->SetActive(infoType != 0);
    if (Node* right = node().Find("BtnRight"))
        right->SetActive(infoType != maxType);
}

void VikingQuestPayTableController::DestroySelf() {
    // Taken before the base call alters the state, so that a second call cannot run the callback
    // again.
    const bool once = !IsDestroyed();
    UIPopupBase::DestroySelf();
    if (!once)
        return;
    if (auto callback = std::move(closeCallback))
        callback();
}

}  // namespace tolvaro
