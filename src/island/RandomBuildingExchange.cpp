/*
 * Sends the exchange of a bag item and makes sure its building is booked once, whoever is there to
 * show it. Answers in time and late ones both pass Placement, which checks them, and then
 * BookOnce, which lets the first one per item through. An answer in time is offered to the asker;
 * if it is not taken, or comes late, PlaceQuietly puts the building on the island or in the
 * profile.
 */
#include "island/RandomBuildingExchange.h"

#include <memory>
#include <string>
#include <utility>

#include "core/EventManager.h"
#include "core/LocalStorage.h"
#include "engine/Log.h"
#include "island/IslandWheelController.h"
#include "island/PlayerIslandManager.h"
#include "net/messages/IslandMessages.h"
#include "profile/HProfileManager.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "RandomBuildingExchange";
}  // namespace

RequestRules RandomBuildingExchange::Rules() {
    RequestRules rules;
    rules.timeoutSec = IslandWheelController::kRequestTimeout;
    return rules;
}

void RandomBuildingExchange::Exchange(int64_t guid, int attempt, Done done) {
    auto request = std::make_shared<QKC2SExchangeRandomBuilding>();
    request->guid = guid;
    // Each send has its own key: the wheel may send the item again after a time-out, and the
    // item's own record keeps any answer from being booked twice.
    const std::string key = std::to_string(guid) + "#" + std::to_string(attempt);
    // The first callback handles the end of the send, the second a reply that comes after it. For
    // item 7, attempts 1 and 2 use the keys 7#1 and 7#2, and whichever valid answer arrives first
    // is booked.
    _request.Send(
        key, std::move(request),
        [this, guid, done = std::move(done)](const StateRequest::Result& result) {
            const QKS2CExchangeRandomBuilding* placed =
                result.Succeeded() ? Placement(result.reply) : nullptr;
            // Booking comes before the asker is told, so a second answer is already a duplicate
            // while the first is being presented.
            const bool fresh = placed && BookOnce(guid, *placed);
            // The asker is told in every case, also on failure or a duplicate, but then gets a
            // null placement. The pointer leads into the reply and is no copy.
            const bool taken = done && done(result, fresh ? placed : nullptr);
            if (fresh && !taken)
                PlaceQuietly(*placed);
        },
        [this, guid](const NetManager::S2CPtr& reply) {
            // The asker has had its one call by now, so a late placement goes straight to the
            // island.
            const QKS2CExchangeRandomBuilding* placed =
                reply->Succeed() ? Placement(reply) : nullptr;
            if (placed && BookOnce(guid, *placed))
                PlaceQuietly(*placed);
        });
}

// Runs before BookOnce, so a rejected reply does not use up the item's one booking and a later
// valid answer still counts. Types run from 0 to gridCount - 1, levels from 1 to kMaxLevel.
const QKS2CExchangeRandomBuilding* RandomBuildingExchange::Placement(
    const NetManager::S2CPtr& reply) {
    const auto* placed = dynamic_cast<const QKS2CExchangeRandomBuilding*>(reply.get());
    if (!placed) {
        Log::Error(kTag, "the reply is not an exchange reply");
        return nullptr;
    }
    if (placed->buildingType < 0 || placed->buildingType >= IslandWheelController::gridCount ||
        placed->buildingLevel < 1 || placed->buildingLevel > IslandWheelController::kMaxLevel) {
        Log::Error(kTag, "building " + std::to_string(placed->buildingType) + " at level " +
                             std::to_string(placed->buildingLevel) +
                             " is not on the wheel; nothing is built");
        return nullptr;
    }
    return placed;
}

bool RandomBuildingExchange::BookOnce(int64_t guid, const QKS2CExchangeRandomBuilding& placed) {
    // The insert both tests and marks the item, so there is no gap between the two. The set is in
    // memory and lasts as long as this singleton.
    if (!_booked.insert(guid).second) {
        Log::Warning(kTag, "item " + std::to_string(guid) + " was booked already; answer dropped");
        return false;
    }
    LocalStorage::SetString(LocalStorage::Key::attackProtectionTime,
                            std::to_string(placed.attackProtectionTime),
                            LocalStorage::Scope::Player);
    // Triggered before the building is placed, so a listener must not rely on finding it on the
    // island yet.
    EventManager::Instance().TriggerEvent(EventManager::Keys::BuildRandomBuilding);
    return true;
}

void RandomBuildingExchange::PlaceQuietly(const QKS2CExchangeRandomBuilding& placed) {
    Log::Info(kTag, "building " + std::to_string(placed.buildingType) + " placed at level " +
                        std::to_string(placed.buildingLevel) + " without the wheel");
    // Exactly one branch books the stars: the island manager when there is one, otherwise the
    // profile directly. Running both would hand over addedStars twice.
    if (PlayerIslandManager* island = PlayerIslandManager::Find()) {
        island->PlaceBuilding(placed.buildingType, placed.buildingLevel, placed.addedStars);
        return;
    }
    HProfileManager& profile = HProfileManager::Instance();
    profile.SetIslandBuilding(placed.buildingType, placed.buildingLevel);
    profile.AddStars(placed.addedStars, HProfileManager::Notify::Screens);
}

}  // namespace tolvaro
