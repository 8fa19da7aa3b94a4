#pragma once

#include <boost/json.hpp>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/ResUtil.h"
#include "events/ActivityManager.h"
#include "model/ActivityData.h"
#include "support/BundleWriter.h"

namespace tolvaro::testing {

// An event configuration as the login reply carries it. `toIsland` -1: no last island.
inline boost::json::object EventConfig(int32_t id, int32_t type, const std::string& name,
                                       int64_t start = 0, int64_t end = -1, int32_t fromIsland = 1,
                                       int32_t toIsland = -1) {
    boost::json::object c;
    c["activityId"] = id;
    c["activityType"] = type;
    c["activityName"] = name;
    c["startTime"] = start;
    c["endTime"] = end;
    c["openCondition"] = {
        {"conditions", boost::json::array{boost::json::object{
                           {"conditionType", "islandRange"},
                           {"conditionParam", boost::json::array{fromIsland, toIsland}}}}}};
    return c;
}

// The player's record of an event: open, or closed when `open` is false.
inline ActivityData EventRecord(int32_t id, int32_t type, bool open = true, int64_t end = -1) {
    ActivityData d;
    d.activityId = id;
    d.activityType = type;
    d.isOpen = open;
    d.endTime = end;
    return d;
}

// An event of the registry with `config`'s keys added to its base configuration, given an
// open record (or `record` when set); the object the registry made for its type.
inline ActivityBase& OpenEvent(int32_t id, int32_t type, const std::string& name,
                               const boost::json::object& extra = {},
                               std::optional<ActivityData> record = std::nullopt) {
    boost::json::object config = EventConfig(id, type, name);
    for (const auto& [key, value] : extra)
        config[key] = value;
    ActivityManager& events = ActivityManager::Instance();
    // The registry keeps the record first, so later replies' records reach the event.
    events.updateOneActivity(record.value_or(EventRecord(id, type)), false);
    events.createOneActivity(config);
    return *events.getActivity(id);
}

// The event's record turns closed, as a later reply would say.
inline void CloseEvent(int32_t id) {
    ActivityBase* event = ActivityManager::Instance().getActivity(id);
    ActivityData closed =
        event->getActivityData().value_or(EventRecord(id, event->getActivityType()));
    closed.isOpen = false;
    event->updateActivityData(closed);
}

// The event's bundle in the download cache, with its icon template and atlas.
inline void WriteEventBundle(const std::string& name,
                             const std::vector<std::string>& sprites = {}) {
    boost::json::array list;
    for (const std::string& s : sprites)
        list.emplace_back(s);
    const std::string atlas = boost::json::serialize(boost::json::object{{"sprites", list}});
    const std::string icon = R"({"name":"EntranceIcon","size":[90,90],
        "components":[{"type":"Image","sprite":"activityIcon"},{"type":"Button"},
                      {"type":"ActivityEntranceHelper","timeNode":"Time","timeLabel":"Time/Label"}],
        "children":[{"name":"Time","children":[{"name":"Label","components":[{"type":"Text"}]}]},
                    {"name":"redDotImage","active":false}]})";
    std::string lower = name;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    WriteBundle(std::filesystem::path(ResUtil::PersistDataPath()) / "Activity" / (lower + ".bdl"),
                {{"EntranceIcon.json", icon}, {"activityAtlas.spriteatlas", atlas}});
}

// The event's bundle as the client ships it (res/Remote/Activity/<name>.bdl), in the download
// cache as the login download leaves it.
inline void WriteShippedEventBundle(const std::string& name) {
    const std::filesystem::path source =
        std::filesystem::path(TOLVARO_SOURCE_DIR) / "res" / "Remote" / "Activity" / (name + ".bdl");
    std::map<std::string, std::string> entries;
    for (const auto& file : std::filesystem::directory_iterator(source)) {
        std::ifstream in(file.path());
        entries[file.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(in), {});
    }
    WriteBundle(std::filesystem::path(ResUtil::PersistDataPath()) / "Activity" / (name + ".bdl"),
                entries);
}

}  // namespace tolvaro::testing
