#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace tolvaro::testing {

// Writes a bundle file (zip) holding the given entries; creates the folder when missing.
void WriteBundle(const std::filesystem::path& path,
                 const std::map<std::string, std::string>& entries);

// Overwrites the middle of a file with garbage, as a broken download leaves it.
void CorruptFile(const std::filesystem::path& path);

}  // namespace tolvaro::testing
