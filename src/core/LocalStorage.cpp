/*
 * Turns a key and its scope into the stored key, then forwards the call to the one SettingsStore
 * instance. Reads go through ReadKey, writes and deletes through WriteKey; both rest on GetKey and
 * differ only in what they log. The player id held by CurrentPlayer is the only state kept here,
 * so a per-player call made while no id is set stops before the store. DeleteAll and Save skip the
 * key mapping and act on the whole store.
 */
#include "core/LocalStorage.h"

#include "engine/Log.h"
#include "engine/SettingsStore.h"

namespace tolvaro {
namespace {

// The static is built on first use, so a call made while other globals are still being constructed
// finds a valid, empty optional.
std::optional<std::string>& CurrentPlayer() {
    static std::optional<std::string> id;
    return id;
}

// The stored key for a read; nullopt (logged) when a per-player key has no player yet.
std::optional<std::string> ReadKey(std::string_view key, LocalStorage::Scope scope) {
    auto stored = LocalStorage::GetKey(key, scope);
    if (!stored)
        Log::Error("LocalStorage",
                   "Profile not inited!!!! read of " + std::string(key) + " gives the default");
    return stored;
}

std::optional<std::string> WriteKey(std::string_view key, LocalStorage::Scope scope) {
    auto stored = LocalStorage::GetKey(key, scope);
    if (!stored)
        Log::Error("LocalStorage",
                   "Profile not inited!!!! write of " + std::string(key) + " refused");
    return stored;
}

}  // namespace

void LocalStorage::SetPlayerId(std::string playerId) {
    if (playerId.empty()) {
        Log::Error("LocalStorage", "SetPlayerId(): empty player id ignored");
        // The previous player is dropped too: keeping it would file the new account's values under
        // the old id, and an empty id would turn "Bet" into "_Bet" for whoever has none.
        CurrentPlayer().reset();
        return;
    }
    CurrentPlayer() = std::move(playerId);
}

void LocalStorage::ClearPlayerId() {
    CurrentPlayer().reset();
}

// The reference shows live state, so a later SetPlayerId or ClearPlayerId changes what the holder
// sees; copy the value to keep it.
const std::optional<std::string>& LocalStorage::PlayerId() {
    return CurrentPlayer();
}

std::optional<std::string> LocalStorage::GetKey(std::string_view key, Scope scope) {
    if (scope == Scope::Device)
        return std::string(key);
    const auto& player = CurrentPlayer();
    if (!player)
        return std::nullopt;
    // Player "42" and key "Bet" give "42_Bet".
    return *player + "_" + std::string(key);
}

int64_t LocalStorage::GetInt(std::string_view key, int64_t defaultValue, Scope scope) {
    auto stored = ReadKey(key, scope);
    return stored ? SettingsStore::Instance().GetInt(*stored, defaultValue) : defaultValue;
}

void LocalStorage::SetInt(std::string_view key, int64_t value, Scope scope) {
    if (auto stored = WriteKey(key, scope))
        SettingsStore::Instance().SetInt(*stored, value);
}

bool LocalStorage::GetBool(std::string_view key, bool defaultValue, Scope scope) {
    // The default travels as 1 or 0, so a missing key gives it back unchanged, while a stored 2
    // reads as false even when the default is true.
    return GetInt(key, defaultValue ? 1 : 0, scope) == 1;
}

void LocalStorage::SetBool(std::string_view key, bool value, Scope scope) {
    SetInt(key, value ? 1 : 0, scope);
}

float LocalStorage::GetFloat(std::string_view key, float defaultValue, Scope scope) {
    auto stored = ReadKey(key, scope);
    return stored ? SettingsStore::Instance().GetFloat(*stored, defaultValue) : defaultValue;
}

void LocalStorage::SetFloat(std::string_view key, float value, Scope scope) {
    if (auto stored = WriteKey(key, scope))
        SettingsStore::Instance().SetFloat(*stored, value);
}

std::string LocalStorage::GetString(std::string_view key, std::string_view defaultValue,
                                    Scope scope) {
    auto stored = ReadKey(key, scope);
    return stored ? SettingsStore::Instance().GetString(*stored, defaultValue)
                  : std::string(defaultValue);
}

void LocalStorage::SetString(std::string_view key, std::string_view value, Scope scope) {
    if (auto stored = WriteKey(key, scope))
        SettingsStore::Instance().SetString(*stored, value);
}

bool LocalStorage::HasKey(std::string_view key, Scope scope) {
    auto stored = ReadKey(key, scope);
    // For a per-player key, false can also mean that no player is set.
    return stored && SettingsStore::Instance().HasKey(*stored);
}

void LocalStorage::DeleteKey(std::string_view key, Scope scope) {
    if (auto stored = WriteKey(key, scope))
        SettingsStore::Instance().DeleteKey(*stored);
}

void LocalStorage::DeleteAll() {
    SettingsStore::Instance().DeleteAll();
}

bool LocalStorage::Save() {
    return SettingsStore::Instance().Save();
}

}  // namespace tolvaro
