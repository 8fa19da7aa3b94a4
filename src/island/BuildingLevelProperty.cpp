/*
 * Fills a level picture's settings from its template's JSON fields, with true as the default
 * handed over for DownloadTexture.
 */
#include "island/BuildingLevelProperty.h"

#include <boost/json/object.hpp>

#include "engine/Json.h"

namespace tolvaro {

void BuildingLevelProperty::ReadTemplate(const boost::json::object& fields) {
    json::Reader r(fields, "BuildingLevelProperty");
    ImageUrlSuffix = r.String("ImageUrlSuffix");
    DownloadTexture = r.Bool("DownloadTexture", true);
    damaged = r.Bool("damaged");
}

}  // namespace tolvaro
