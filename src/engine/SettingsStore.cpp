/*
 * Keeps settings in a sorted map in memory and carries them to and from one JSON file. Setters go
 * through Put, which raises _dirty only when a value really changes; Save and AutoSave both end in
 * Write, and the flag falls only once the file is replaced or the text proves equal to the last
 * one written. A failed write so leaves the changes pending for a later AutoSave. Loading happens
 * in the constructor and does not raise the flag. The shared store sits behind Shared(), is built
 * by the first Instance() call and again after ReloadInstance().
 */
#include "engine/SettingsStore.h"

#include <fcntl.h>
#include <unistd.h>
#include <boost/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/DataFolder.h"
#include "engine/FrameCosts.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/StorageFault.h"
#include "engine/Time.h"

namespace tolvaro {
namespace {

constexpr const char* kTag = "SettingsStore";

// Holds null until Instance() fills it and again after ReloadInstance(), so a caller must be ready
// for an empty pointer. As a function-local static it is built on first use, whatever the order in
// which other globals start.
std::unique_ptr<SettingsStore>& Shared() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

// Reads errno, so it must run before another call can overwrite the value left by the failure.
std::string ErrnoText(const char* what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// A folder that takes no writes is told as the folder's fault, at most once a minute; another
// failure is this file's own.
void ReportFailure(const char* what, const std::filesystem::path& path) {
    // Taken first, because the calls below could change errno before it is used.
    const int error = errno;
    if (StorageFault::IsFolderFault(error))
        StorageFault::Report(path, error);
    else
        Log::Error(kTag, "Save(): " + ErrnoText(what, path));
}

// write() may take only part of the data, so the loop goes on from where it stopped: with 10 bytes
// and a first write of 4, the next starts at offset 4 and asks for 6. On false, errno still tells
// why and the file may hold a part of the data.
bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            // A signal came before any byte was written; nothing is lost by trying again.
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The rename itself is only durable once the folder's entry is on disk.
bool SyncFolder(const std::filesystem::path& folder) {
    // A folder can be opened for reading only, which is enough for fsync; O_DIRECTORY makes the
    // open fail if the path is something else.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

SettingsStore& SettingsStore::Instance() {
    auto& store = Shared();
    if (!store)
        store = std::make_unique<SettingsStore>(DataFolder::File(kFileName));
    return *store;
}

// Destroys the store, so a reference taken from Instance() earlier must not be used afterwards.
void SettingsStore::ReloadInstance() {
    Shared().reset();
}

void SettingsStore::AutoSave(bool force) {
    // Asks Shared() rather than Instance(), so that a run which never touched the settings does
    // not load them here.
    SettingsStore* store = Shared().get();
    if (store == nullptr || !store->_dirty)
        return;
    // With the last save at 10.0, a change at 10.4 waits until 11.0. The initial _lastSaveTime of
    // -1e300 lets the first save through at once.
    double now = Time::time();
    // The engine clock restarts at zero on a reset; a save "in the future" is no reason to wait.
    if (!force && now >= store->_lastSaveTime && now - store->_lastSaveTime < kAutoSaveSeconds)
        return;
    // Set before the write and whatever its result, so a failing disk is tried once per interval
    // and not on every frame.
    store->_lastSaveTime = now;
    store->Write(WriteWhen::Changed);
}

SettingsStore::SettingsStore(std::filesystem::path file) : _file(std::move(file)) {
    Load();
}

// The map's std::less<> lets find() take the string_view without building a string. The getters do
// not convert: a key stored as float 5 gives defaultValue here, since get_if returns null for
// another kind.
int64_t SettingsStore::GetInt(std::string_view key, int64_t defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end())
        return defaultValue;
    const auto* v = std::get_if<int64_t>(&it->second);
    return v ? *v : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end())
        return defaultValue;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end())
        return std::string(defaultValue);
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

// Setting a key to another kind replaces the old value. Variants of different kinds compare
// unequal, so int 5 over float 5 counts as a change and marks the store dirty.
void SettingsStore::Put(std::string_view key, Value value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        _values.emplace(std::string(key), std::move(value));
    } else {
        // The same value again changes nothing that the file holds.
        if (it->second == value)
            return;
        it->second = std::move(value);
    }
    _dirty = true;
}

void SettingsStore::SetInt(std::string_view key, int64_t value) {
    Put(key, value);
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    // Besides having no form in the file, a NaN is unequal to itself, so Put would see a change
    // each time it was set.
    if (!std::isfinite(value)) {
        Log::Error(kTag, "SetFloat(): refused a non-finite value for " + std::string(key));
        return;
    }
    Put(key, value);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

bool SettingsStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it != _values.end()) {
        _values.erase(it);
        _dirty = true;
    }
}

void SettingsStore::DeleteAll() {
    // Worked out before the clear, while the map still shows whether there was anything to remove.
    // An earlier unsaved change keeps the flag up even if the map is already empty.
    _dirty = _dirty || !_values.empty();
    _values.clear();
}

// Writes even when nothing changed, so it also restores a file that was altered or removed from
// outside.
bool SettingsStore::Save() {
    return Write(WriteWhen::Always);
}

// File format: {"key": {"i": 5}, "other": {"f": 0.5}, "name": {"s": "text"}}.
bool SettingsStore::Write(WriteWhen when) {
    json::object root;
    // The map yields its keys in sorted order, so equal contents build the same object whatever
    // order they were set in; the comparison with _savedText below relies on that.
    for (const auto& [key, value] : _values) {
        json::object entry;
        if (const auto* i = std::get_if<int64_t>(&value))
            entry["i"] = *i;
        else if (const auto* f = std::get_if<float>(&value))
            entry["f"] = static_cast<double>(*f);
        else
            entry["s"] = std::get<std::string>(value);
        root[key] = std::move(entry);
    }
    std::string text = json::Serialize(root);
    // Changes undone before the auto-save leave the file as this store last wrote it.
    if (when == WriteWhen::Changed && text == _savedText) {
        _dirty = false;
        return true;
    }
    FrameCosts::MarkWork();

    std::filesystem::path folder = _file.parent_path();
    std::error_code ec;
    // The error code is not looked at: if the folder could not be made, the open below fails and
    // reports it. A bare file name has an empty parent and needs no folder.
    std::filesystem::create_directories(folder, ec);
    std::filesystem::path temp = _file;
    temp += ".tmp";
    // O_TRUNC empties a temporary file left behind by an interrupted save, and 0600 gives a newly
    // created one to its owner alone.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        ReportFailure("cannot create", temp);
        return false;
    }
    // The data must be on disk before the rename, or a crash could leave the new name on an
    // incomplete file. A failure is reported before close(), which may change errno.
    bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    if (!written)
        ReportFailure("cannot write", temp);
    ::close(fd);
    if (!written) {
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), _file.c_str()) != 0) {
        Log::Error(kTag, "Save(): " + ErrnoText("cannot replace", _file));
        ::unlink(temp.c_str());
        return false;
    }
    // The new file is already in place by now, so a failed flush is only warned about and the save
    // still counts as done.
    if (!SyncFolder(folder.empty() ? std::filesystem::path(".") : folder))
        Log::Warning(kTag, "Save(): " + ErrnoText("cannot flush folder of", _file));
    StorageFault::Cleared();
    // Reached only after the rename, so that on the failures above both fields keep describing the
    // old file.
    _dirty = false;
    _savedText = std::move(text);
    return true;
}

void SettingsStore::Load() {
    _values.clear();
    std::error_code ec;
    // A missing file is the normal first start: the store is empty and nothing is logged.
    if (!std::filesystem::exists(_file, ec))
        return;
    std::ifstream in(_file, std::ios::binary);
    std::stringstream buffer;
    if (in.is_open())
        buffer << in.rdbuf();
    if (!in.is_open() || in.bad()) {
        MoveAside("cannot be read");
        return;
    }
    auto doc = json::Parse(buffer.str(), kTag);
    if (!doc || !doc->is_object()) {
        MoveAside(doc ? "is not a JSON object" : "is not valid JSON");
        return;
    }
    // One broken entry does not cost the others; it is dropped with a logged error, and the
    // file as found is kept aside so that nothing is lost for good.
    bool broken = false;
    for (const auto& [key, entry] : doc->as_object()) {
        const json::object* obj = entry.if_object();
        // An entry is accepted only with exactly one member whose name and value type agree; each
        // accepted one leaves by `continue`. {"i": 5, "f": 1} has two members and {"f": 1e39}
        // exceeds the float range, so both fall through to the error below.
        if (obj != nullptr && obj->size() == 1) {
            const auto& [kind, v] = *obj->begin();
            if (kind == "i") {
                if (auto i = json::AsInt(v)) {
                    _values.emplace(std::string(key), *i);
                    continue;
                }
            } else if (kind == "f") {
                // A number beyond the float range would load as infinity, which no save can
                // write back: it is malformed like any other entry. The bound is the midpoint
                // between the largest float and the next power of two: below it a number rounds
                // to a finite float.
                if (auto d = json::AsDouble(v);
                    d && std::isfinite(*d) && std::fabs(*d) < 0x1.ffffffp127) {
                    _values.emplace(std::string(key), static_cast<float>(*d));
                    continue;
                }
            } else if (kind == "s") {
                if (const auto* s = v.if_string()) {
                    _values.emplace(std::string(key), std::string(*s));
                    continue;
                }
            }
        }
        Log::Error(kTag, "Load(): dropped the malformed entry " + std::string(key) + " (" +
                             std::string(json::KindName(entry)) + ")");
        broken = true;
    }
    if (broken) {
        // Copied rather than moved, as the file still holds the good entries. Loading does not
        // mark the store dirty, so the original stays until the next save writes it without the
        // broken ones.
        std::filesystem::path copy = _file;
        copy += ".bad-" + std::to_string(Time::nowMs());
        std::filesystem::copy_file(_file, copy, std::filesystem::copy_options::overwrite_existing,
                                   ec);
        if (ec)
            Log::Error(kTag,
                       "Load(): cannot keep a copy at " + copy.string() + ": " + ec.message());
    }
}

// Only renames and logs; the caller has already cleared _values, so the store is empty whether or
// not the rename succeeds.
void SettingsStore::MoveAside(std::string_view why) {
    std::filesystem::path aside = _file;
    aside += ".corrupt-" + std::to_string(Time::nowMs());
    std::error_code ec;
    std::filesystem::rename(_file, aside, ec);
    if (ec) {
        Log::Error(kTag, "Load(): " + _file.string() + " " + std::string(why) +
                             " and cannot be moved aside: " + ec.message() + "; starting empty");
    } else {
        Log::Error(kTag, "Load(): " + _file.string() + " " + std::string(why) + "; moved to " +
                             aside.string() + ", starting empty");
    }
}

}  // namespace tolvaro
