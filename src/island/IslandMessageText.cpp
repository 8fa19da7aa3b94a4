/*
 * Picks the localised line by message type and, for an attack, by how it ended; the player's name
 * is escaped on its own for the rich text around it.
 */
#include "island/IslandMessageText.h"

#include "core/LocaleManager.h"
#include "core/Util.h"
#include "ui/RichText.h"

namespace tolvaro {

std::string IslandMessageText(const IslandMessage& msg) {
    switch (static_cast<IslandMessage::Type>(msg.type)) {
        case IslandMessage::Type::FriendJoined:
            return LocaleManager::L(EnumTextKey::message_join);
        case IslandMessage::Type::Raid:
            return LocaleManager::LFormat(EnumTextKey::message_raid,
                                          Util::toThreeParts(msg.raidCoins));
        case IslandMessage::Type::Attack:
            if (msg.attackResult == 1)
                return LocaleManager::L(EnumTextKey::message_attack);
            // Reached only when attackResult is not 1. Without a skill record, or with skillUsed
            // other than 1, the attack is put down to the shield.
            if (msg.petSkillRet && msg.petSkillRet->skillUsed == 1)
                return LocaleManager::L(EnumTextKey::message_turtle);
            return LocaleManager::L(EnumTextKey::message_shield);
    }
    return {};
}

std::string IslandMessagePlayerName(const IslandMessage& msg) {
    return RichText::Escape(msg.player ? msg.player->name : std::string());
}

}  // namespace tolvaro
