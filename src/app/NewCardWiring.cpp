/*
 * Fills the profile's new-card hook, marking the card's pack before the card.
 */
#include "app/NewCardWiring.h"

#include "cards/CardManager.h"
#include "profile/HProfileManager.h"

namespace tolvaro {

void InstallNewCardWiring() {
    HProfileManager::services().markNewCard = [](int32_t cardId) {
        CardManager& cards = CardManager::Instance();
        // Integer division gives the pack: card 1203 belongs to pack 12.
        cards.addCardPackNew(cardId / 100);
        cards.addCardNew(cardId);
    };
}

}  // namespace tolvaro
