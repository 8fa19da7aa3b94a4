/*
 * Shows small cards face up: createCardItem puts a copy of the template under a parent and Init
 * fills it from the card table and the player's copy count, while JokeCardItemController just
 * writes the wild-card chance line.
 */
#include "cards/CardItemShow.h"

#include "core/LocaleManager.h"
#include "data/ResManager.h"
#include "data/TableManager.h"
#include "engine/Template.h"
#include "engine/ui/ScreenTemplate.h"
#include "profile/HProfileManager.h"
#include "ui/UIManager.h"

namespace tolvaro {

CardItemShow* CardItemShow::createCardItem(int32_t cardId, Node& parent) {
    UIManager::Instance();  // registers the UI's widgets the template uses
    TemplatePtr prefab = ResManager::Instance().LoadScenePrefab("Card", "CardItemShow");
    if (!prefab)
        return nullptr;
    Node& card = ScreenTemplate::Instantiate(*prefab, &parent);
    auto& item = card.AddComponent<CardItemShow>();
    item.Init(cardId);
    return &item;
}

void CardItemShow::Bind() {
    CardItemBase::Bind();
    newObj = Part("New");
}

void CardItemShow::Init(int32_t cardId) {
    // The base Init would show the back of an ordinary card the player lacks, so it isn't called
    // here. The face is switched on directly, without RefreshIcon, and the copy count decides
    // nothing but the new mark.
    EnsureBound();
    const TableCard* row = TableManager::GetCardById(cardId);
    if (row == nullptr)
        return;
    _data = *row;
    _ownCount = HProfileManager::Instance().GetCardCount(cardId);
    if (Text* name = nameText.Get())
        name->text = row->name;
    ShowStars(row->starLevel, true);
    SetActive(cardBackImage, false);
    SetActive(iconImage, true);
    InitCardImage(cardId);
    SetActive(newObj, _ownCount <= 0);
}

void JokeCardItemController::setInCount(int count) {
    if (Text* label = percentLabel.Get())
        label->text = LocaleManager::LFormat("reward_wildcard_chance", count);
}

}  // namespace tolvaro
