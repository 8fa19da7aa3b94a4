/*
 * Supplies avatar pictures and keeps the player's own avatar and name in step with the server.
 * Game avatars and frames are sprite names looked up in the avatar atlas, and robots get a social
 * id from a table. Social pictures are sought in memory, then in a file, then by download, with
 * requests for the same picture sharing one download. A change of avatar or name is applied
 * locally at once and sent; the reply confirms it, or the values kept in _pending are put back.
 */
#include "social/AvatarAndNameHelper.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "data/AtlasLoader.h"
#include "data/DownloadHelper.h"
#include "data/ResUtil.h"
#include "data/TableManager.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "net/NetUi.h"
#include "net/messages/SocialMessages.h"
#include "profile/HProfileManager.h"
#include "social/FacebookManager.h"
#include "social/PictureHeader.h"
#include "social/SocialIds.h"

namespace tolvaro {
namespace {
constexpr const char* kTag = "AvatarAndNameHelper";

RequestRules SetRules() {
    RequestRules rules;
    rules.tries = AvatarAndNameHelper::kMaxSendAttempts;
    rules.reloginResends = 1;
    return rules;
}
namespace fs = std::filesystem;

// Null until the atlas loader exists; the sprite getters then return no name instead of creating
// the loader.
SpriteAtlasPtr AvatarAtlas() {
    return AtlasLoader::HasInstance() ? AtlasLoader::Instance().GetAtlas(AtlasName::Avatar)
                                      : nullptr;
}

std::optional<std::string> ReadSmallFile(const fs::path& path, size_t maxBytes) {
    std::error_code ec;
    // The size is checked before anything is read, so an oversized file is never loaded. If the
    // size cannot be read, file_size returns the largest possible value, which is refused here as
    // well.
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) > maxBytes)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The oldest picture files go once the folder holds more than the bound.
void TrimPictureFolder(const fs::path& folder) {
    std::error_code ec;
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec))
            files.emplace_back(entry.last_write_time(ec), entry.path());
    if (files.size() <= AvatarAndNameHelper::kMaxPictureFiles)
        return;
    // Pairs sort by time first, so the oldest files lead. With a bound of 100 and 103 files, the
    // loop removes indexes 0, 1 and 2.
    std::sort(files.begin(), files.end());
    for (size_t i = 0; i + AvatarAndNameHelper::kMaxPictureFiles < files.size(); ++i)
        fs::remove(files[i].second, ec);
}

// The bytes count as a picture only if a size can be read from their header; otherwise the result
// is null, and both callers check for that.
AvatarPicturePtr MakePicture(const std::string& key, std::string bytes) {
    auto size = ReadPictureSize(bytes);
    if (!size)
        return nullptr;
    return std::make_shared<const AvatarPicture>(
        AvatarPicture{key, std::move(bytes), size->width, size->height});
}

}  // namespace

AvatarAndNameHelper::AvatarAndNameHelper() : _setRequest("QKS2CSetAvatarName", SetRules()) {
    // Pushes of the server arrive here as well as the replies of this service's own requests.
    _serverHandlers += NetManager::Instance().RegisterS2C(
        "QKS2CSetAvatarName",
        [this](const NetManager::S2CPtr& reply) { ResponseSetAvatarAndName(reply); });
}

AvatarAndNameHelper::~AvatarAndNameHelper() {
    // Stops the downloads still under way, whose completions refer to this object.
    for (auto& [key, handle] : _downloadHandles)
        handle.Stop();
}

void AvatarAndNameHelper::Release() {
    Singleton<AvatarAndNameHelper>::Release();
}

// ---- game avatars and frames -------------------------------------------------------------------

std::optional<std::string> AvatarAndNameHelper::GetGameAvatarSprite(int avatarId) const {
    SpriteAtlasPtr atlas = AvatarAtlas();
    if (!atlas)
        return std::nullopt;
    std::string name = "avatar_" + std::to_string(avatarId);
    // An id the atlas does not know falls back to the default avatar, so a loaded atlas always
    // yields a name.
    return atlas->HasSprite(name) ? name : std::string("avatar_0");
}

// Finds the last entry not above the island. The list must be ascending, as the search stops at
// the first larger entry: with {1, 5, 10}, island 7 gives badge 1. An empty list or an island
// below the first entry gives 0, and the result is capped at kMaxBadge.
int AvatarAndNameHelper::getIslandBadge(int islandId, const std::vector<int>& list) {
    int badge = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] > islandId)
            break;
        badge = static_cast<int>(i);
    }
    return std::min(badge, kMaxBadge);
}

std::optional<std::string> AvatarAndNameHelper::getAvatarFrame(int islandId) const {
    SpriteAtlasPtr atlas = AvatarAtlas();
    if (!atlas)
        return std::nullopt;
    const int badge = getIslandBadge(islandId);
    // Badge 0 uses the plain name without a number. Unlike the avatars, a frame the atlas lacks
    // has no fallback.
    std::string name = badge == 0 ? "avatar_frame" : "avatar_frame_" + std::to_string(badge);
    if (!atlas->HasSprite(name))
        return std::nullopt;
    return name;
}

// ---- robots ------------------------------------------------------------------------------------

std::optional<size_t> AvatarAndNameHelper::RobotIndex(const std::string& playerId,
                                                      size_t listSize) {
    // Maps an id of the form robot_A_B to a place in the list. For robot_3_12 the index is 12 + 2
    // * 50 = 112, or the last entry if the list is shorter. A repeats after 7, so 8 picks the same
    // block as 1.
    if (listSize == 0 || playerId.find("robot") == std::string::npos)
        return std::nullopt;
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t sep = playerId.find('_', start);
        // At the last part sep is npos, and the huge length makes substr take the rest of the
        // text.
        parts.push_back(playerId.substr(start, sep - start));
        if (sep == std::string::npos)
            break;
        start = sep + 1;
    }
    if (parts.size() != 3)
        return std::nullopt;
    long long a = 0, b = 0;
    try {
        size_t usedA = 0, usedB = 0;
        a = std::stoll(parts[1], &usedA);
        b = std::stoll(parts[2], &usedB);
        // stoll stops quietly at the first character that is not part of a number, so a part like
        // "3x" is caught by comparing the characters used with its length.
        if (usedA != parts[1].size() || usedB != parts[2].size())
            return std::nullopt;
    } catch (const std::exception&) {
        // Reached when a part does not begin with a number or does not fit in a long long.
        return std::nullopt;
    }
    // A robot with A below 1 or a negative B has no picture.
    if (a < 1 || b < 0 || b > 1'000'000)
        return std::nullopt;
    // The bounds just checked keep this sum non-negative and far from overflow, which makes the
    // cast to size_t valid.
    const long long index = b + ((a - 1) % 7) * 50;
    return std::min(static_cast<size_t>(index), listSize - 1);
}

std::string AvatarAndNameHelper::RobotFbId(const std::string& playerId) {
    // No table, no list or an id that is not a robot's gives an empty string, and
    // GetFBAvatarSprite ignores an empty id.
    const TableFBIDs* table = TableManager::getFBIDCfg();
    if (!table || !table->fbIds)
        return {};
    auto index = RobotIndex(playerId, table->fbIds->size());
    if (!index)
        return {};
    const std::string& id = (*table->fbIds)[*index];
    Log::Info(kTag, "robot fbId : " + id);
    return id;
}

// ---- social-network pictures -------------------------------------------------------------------

std::string AvatarAndNameHelper::CacheKey(const std::string& fbId, int size) {
    // The size is part of the key, so the same person's picture at 100 and at 200 is kept as two
    // entries, in memory and on disk.
    return "fb_" + fbId + "_" + std::to_string(size);
}

fs::path AvatarAndNameHelper::PictureFile(const std::string& key) {
    // The name ends in .png whatever the format; the reader goes by the header of the bytes, not
    // by the extension.
    return DataFolder::File(fs::path("tmp") / "FB" / (key + ".png"));
}

void AvatarAndNameHelper::AddToCache(const std::string& key, AvatarPicturePtr picture) {
    cache.Set(key, std::move(picture));
}

// The callback may run before this returns, when memory or the file has the picture, or later,
// after a download. It does not run for an id or size that is refused, nor when the download
// fails.
void AvatarAndNameHelper::GetFBAvatarSprite(const std::string& fbId, PictureCallback onComplete,
                                            int size) {
    if (fbId.empty())
        return;
    // The id becomes a file name and part of a URL: only a bounded decimal id does.
    if (!social::IsSocialId(fbId) || size <= 0 || size > 1024) {
        Log::Warning(kTag, "GetFBAvatarSprite(): not a social-network id; no picture");
        return;
    }
    const std::string key = CacheKey(fbId, size);
    AvatarPicturePtr picture;
    if (cache.TryGet(key, picture)) {
        if (onComplete)
            onComplete(picture);
        return;
    }
    if (auto bytes = ReadSmallFile(PictureFile(key), kMaxPictureBytes)) {
        if (auto fromFile = MakePicture(key, std::move(*bytes))) {
            // Put in memory so that the next request for this key does not touch the disk.
            AddToCache(key, fromFile);
            if (onComplete)
                onComplete(fromFile);
            return;
        }
        Log::Warning(kTag, "GetFBAvatarSprite(): the picture file is not a picture; fetched again");
    }
    // The first request for a key starts the download and later ones only join the list. An empty
    // callback is added too, since the length of the list tells whether a download is under way.
    auto& waiting = _downloads[key];
    waiting.push_back(std::move(onComplete));
    if (waiting.size() > 1)
        return;
    const std::string url = FacebookManager::Instance().getFacebookAvatarUrl(fbId, size, size);
    _downloadHandles[key] = DownloadHelper::DownloadImage(
        url, {},
        [this, alive = std::weak_ptr<int>(_alive), key](DownloadResult result, TexturePtr texture) {
            // Tested before any member is touched, because the completion may arrive after this
            // object is gone.
            if (alive.expired())
                return;
            _downloadHandles.erase(key);
            if (result != DownloadResult::Succeed || !texture) {
                _downloads.erase(key);
                return;
            }
            OnPictureDownloaded(key, texture->bytes);
        },
        false);
}

void AvatarAndNameHelper::OnPictureDownloaded(const std::string& key, const std::string& bytes) {
    // The list is taken out before any callback runs, so one that asks for the same key again
    // cannot change the list being walked.
    std::vector<PictureCallback> waiting = std::move(_downloads[key]);
    _downloads.erase(key);
    if (bytes.size() > kMaxPictureBytes) {
        Log::Warning(kTag, "a downloaded picture is too large; not kept");
        return;
    }
    // Checked before saving, so bytes that are not a picture never reach the folder.
    AvatarPicturePtr picture = MakePicture(key, bytes);
    if (!picture) {
        Log::Warning(kTag, "a downloaded picture is not a PNG or JPEG file; not kept");
        return;
    }
    // Written whole under a temporary name and renamed, so a crash leaves no half picture.
    const fs::path file = PictureFile(key);
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    ResUtil::SaveFileReplacing(file, bytes);
    // Trimming after each save keeps the folder within its bound without a separate clean-up pass.
    TrimPictureFolder(file.parent_path());
    if (picture->width != picture->height)
        return;
    AddToCache(key, picture);
    for (auto& callback : waiting)
        if (callback)
            callback(picture);
}

void AvatarAndNameHelper::GetFBAvatarSprite(const HPlayer& player, PictureCallback onComplete) {
    GetFBAvatarSprite(player.fbId, std::move(onComplete), FB_AVATAR_SIZE);
}

void AvatarAndNameHelper::GetSelfFBAvatarSprite(PictureCallback onComplete) {
    auto& pm = HProfileManager::Instance();
    if (pm.HasProfile())
        GetFBAvatarSprite(pm.Profile().fbId, std::move(onComplete), FB_AVATAR_SIZE);
}

// ---- the player's own avatar and name ----------------------------------------------------------

std::string AvatarAndNameHelper::GetSelfName() const {
    auto& pm = HProfileManager::Instance();
    return pm.Profile().name;
}

int AvatarAndNameHelper::GetAvatarId() const {
    auto& pm = HProfileManager::Instance();
    return pm.Profile().avatarId;
}

void AvatarAndNameHelper::SetSelfAvatarAndName(int avatarId, const std::string& name) {
    auto& pm = HProfileManager::Instance();
    if (!pm.HasProfile())
        return;
    // The values the server last accepted, to go back to when it refuses.
    if (!_pending)
        _pending = std::make_pair(pm.Profile().avatarId, pm.Profile().name);
    // Shown at once, before the server answers. If avatar 1 was accepted and the player picks 2
    // and then 3 with neither answered, _pending still holds 1, so a refusal goes back to 1 and
    // not to 2.
    pm.SetAvatarAndName(avatarId, name);
    auto request = std::make_shared<QKC2SSetAvatarName>();
    request->avatarId = avatarId;
    request->name = name;
    const std::string change = std::to_string(avatarId) + " " + name;
    // Remembers which change is the newest, so that the failure of an older one does not undo it.
    _latestChange = change;
    _setRequest.Send(
        change, std::move(request),
        [this, change](const StateRequest::Result& result) { OnAvatarAndNameDone(change, result); },
        [this](const NetManager::S2CPtr& reply) { ResponseSetAvatarAndName(reply); });
}

void AvatarAndNameHelper::OnAvatarAndNameDone(const std::string& change,
                                              const StateRequest::Result& result) {
    // Any reply, accepted or refused, is settled in one place; what follows deals only with a
    // request that got none.
    if (result.reply) {
        ResponseSetAvatarAndName(result.reply);
        return;
    }
    // The same change asked again while under way: the first send answers for both.
    if (result.outcome == StateRequest::Outcome::Busy || change != _latestChange)
        return;
    Log::Error(kTag, "SetSelfAvatarAndName(): not answered; the old values stay");
    auto& pm = HProfileManager::Instance();
    if (_pending)
        pm.SetAvatarAndName(_pending->first, _pending->second);
    _pending.reset();
    // The player is told only after the old values are back in the profile.
    NetUi::Current().ShowNotice(result.ErrorCode(), nullptr, 0);
}

void AvatarAndNameHelper::ResponseSetAvatarAndName(const NetManager::S2CPtr& reply) {
    auto answer = std::dynamic_pointer_cast<QKS2CSetAvatarName>(reply);
    // A null reply or one of another type fails the cast and leaves the profile and _pending as
    // they are.
    if (!answer)
        return;
    auto& pm = HProfileManager::Instance();
    if (!answer->Succeed()) {
        Log::Error(kTag, "[AvatarAndNameHelper] ResponseSetAvatarAndName(): error code=" +
                             std::to_string(answer->errorCode));
        // A refusal can come with nothing pending, for instance after an earlier reply has settled
        // the change; the profile then stays as it is.
        if (_pending)
            pm.SetAvatarAndName(_pending->first, _pending->second);
        _pending.reset();
        NetUi::Current().ShowNoticeText(answer->showErrorMsg(), nullptr, 0);
        return;
    }
    // The server's values win over the ones shown early, which also covers pushes the player did
    // not ask for. A reply without a name keeps the current one.
    pm.SetAvatarAndName(answer->avatarId, answer->name.value_or(pm.Profile().name));
    _pending.reset();
}

}  // namespace tolvaro
