/*
 * Fills the boosts' introduce popups and handles their buttons. Fixed texts are set in initLocale,
 * and the figures that depend on the event mostly in fillContent, which casts activity() to the
 * boost's class and leaves the popup as it is when that fails. Buttons with a destination ask the
 * HUD or the event bus to open it and then close the popup. Popups without an onClick of their own
 * keep the inherited button behaviour.
 */
#include "events/BoostIntroduceControllers.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/LocaleManager.h"
#include "core/SceneSwitcher.h"
#include "events/BoostActivities.h"
#include "ui/Hud.h"
#include "ui/PanelEnum.h"

namespace tolvaro {
namespace {

bool Has(const std::vector<int32_t>& list, int32_t v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

// From the daily wheel the player goes back to the scene before it first.
void LeaveDailyWheel() {
    SceneSwitcher* switcher = SceneSwitcher::Current();
    // The current scene can be null, so it is tested before its type is read. In other scenes
    // nothing happens.
    if (switcher && switcher->GetCurrScene() &&
        switcher->GetCurrScene()->Type() == SceneType::DailyWheel)
        switcher->SwitchBack();
}

}  // namespace

void CoinBoomIntroduceController::initLocale() {
    SetText("RaidLabel", LocaleManager::L("slot_result_raid"));
    SetText("AttackLabel", LocaleManager::L("slot_result_attack"));
    SetText("SlotsLabel", LocaleManager::L("slot_spin_button"));
    SetText("Button/Label", LocaleManager::L("common_got_it"));
}

void CoinBoomIntroduceController::fillContent() {
    const auto* event = dynamic_cast<const CoinBoomActivity*>(activity());
    if (!event)
        return;
    const std::vector<int32_t>& kinds = event->getBoomTypes();
    // Each pair ties a template node to the result kind that must be boosted for it to show.
    const std::pair<const char*, int32_t> rows[] = {
        {"SlotsNode", 0}, {"AttackNode", 4}, {"RaidNode", 5}};
    // Rows are switched off as well as on. With kinds 0 and 5, the slots and raid nodes show and
    // the attack node is hidden. A node the template lacks is skipped.
    for (const auto& [path, kind] : rows)
        if (Node* n = Part(path))
            n->SetActive(Has(kinds, kind));
    // The label shows the total payout rather than the extra: a boost of 50 reads "150%".
    SetText("ValueLabel",
            LocaleManager::LFormat("coinboom_popup_desc_win",
                                   std::to_string(event->getBoomPercent() + 100) + "%"));
}

void CardSetBoostIntroduceController::initLocale() {
    SetText("Button/Label", LocaleManager::L("set_boost_button"));
    // The figure is part of the translated sentence, so it is set here with the text. If the event
    // is gone or of another class, the sentence shows 0.
    const auto* event = dynamic_cast<const CardSetBoostActivity*>(activity());
    SetText("TipLabel",
            LocaleManager::LFormat("set_boost_desc", event ? event->getExtraPercent() : 0));
}

// Without a HUD no panel opens, but the popup still closes. Close() stays last so that nothing
// runs on the popup after it.
void CardSetBoostIntroduceController::onClick() {
    if (Hud* hud = Hud::Current())
        hud->onClickBottomButton(static_cast<int>(PanelEnum::Card));
    LeaveDailyWheel();
    Close();
}

void CardsBoomIntroduceController::initLocale() {
    SetText("Button/Label", LocaleManager::L("cards_boom_buy"));
    SetText("TipLabel", LocaleManager::L("cards_boom_desc"));
}

// The request goes over the event bus, so this popup needs no pointer to the store.
void CardsBoomIntroduceController::onClick() {
    EventManager::Instance().TriggerEvent(EventManager::Keys::OpenStoreCardChests);
    Close();
}

void IslandManiaIntroduceController::initLocale() {
    SetText("TipLabel", LocaleManager::L("island_mania_desc_hurry"));
    SetText("Button/Label", LocaleManager::L("island_mania_button_build"));
    SetText("BuildingLabel", LocaleManager::L("island_mania_entire_island"));
}

void IslandManiaIntroduceController::fillContent() {
    const auto* event = dynamic_cast<const IslandManiaActivity*>(activity());
    if (!event)
        return;
    SetText("DiscountLabel",
            LocaleManager::LFormat("island_mania_discount",
                                   std::to_string(event->getDiscountPercent()) + "%"));
    // Compares the number of listed types with the buildings of an island: five entries show the
    // node, three hide it.
    if (Node* n = Part("EntireNode"))
        n->SetActive(event->getBuildingTypes().size() == kBuildingsPerIsland);
    SetText("TipLabel2", LocaleManager::LFormat("island_mania_desc_from", event->getStartIsland()));
}

void IslandManiaIntroduceController::onClick() {
    if (Hud* hud = Hud::Current())
        hud->onClickBottomButton(static_cast<int>(PanelEnum::Island));
    LeaveDailyWheel();
    Close();
}

void BetBlastIntroduceController::initLocale() {
    SetText("TextLabel1", LocaleManager::L("bet_blast_desc1"));
    SetText("TextLabel2", LocaleManager::L("bet_balst_desc2"));
    SetText("Button/Label", LocaleManager::L("common_got_it"));
}

}  // namespace tolvaro
