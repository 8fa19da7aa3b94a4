#include "island/IslandServices.h"

namespace tolvaro {

IslandServices& islandServices() {
    static IslandServices services;
    return services;
}

namespace island {
void ForbidInteract(bool forbid) {
    if (islandServices().forbidInteract)
        islandServices().forbidInteract(forbid);
}
void PlaySound(const std::string& name) {
    if (islandServices().playSound)
        islandServices().playSound(name);
}
void LogEvent(const std::string& name,
              const std::vector<std::pair<std::string, std::string>>& fields) {
    if (islandServices().logEvent)
        islandServices().logEvent(name, fields);
}
}  // namespace island

}  // namespace tolvaro
