#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/Texture.h"
#include "engine/Timer.h"
#include "engine/Tween.h"
#include "model/TableRows.h"
#include "ui/UIPopupBase.h"

namespace tolvaro {

class QKMapScrollView;

// The island map: every island from island 1 at the bottom up to a "coming soon" entry, seven
// cells reused as the list scrolls. From the side menu it waits for its close button; after a
// completed island the ship sails from the finished island to the new one and the map closes
// by itself, with touches forbidden meanwhile.
class QKMapController : public UIPopupBase {
  public:
    static constexpr std::string_view ClassName = "QKMapController";
    using Action = std::function<void()>;
    static constexpr double kSailDelay = 1.0;
    static constexpr double kSailSeconds = 3.0;
    static constexpr double kCloseAfterSail = 1.0;

    int ShowingItemNum = 7;
    int totalCount = 20;
    bool isFromMenu = true;
    Action onClose;
    Action onShowOver;
    std::vector<TableIslandExtra> islandExtras;

    // Menu mode.
    static QKMapController* createAndPopup(bool fromMenu);
    // Completion mode: `shown` once the map is on screen, `closed` once it has gone (both at
    // once when it cannot open).
    static QKMapController* createAndPopup(bool fromMenu, Action shown, Action closed);
    // Fetches the pictures of the islands near the player's ahead of time.
    static void DownloadIslandMapIconsNearBy();

    void Init(const Args& args) override;
    void Open(const Args& args) override;
    void ShowOver() override;
    void HideOver() override;

    int GetCurrIslandIdx() const;
    // The entry at idx, with isMax for the last (coming-soon) entry; null outside the list.
    const TableIslandExtra* GetData(int idx, bool& isMax) const;
    // A loaded picture by its path suffix, or null; the map keeps what it is given.
    std::shared_ptr<Texture> CachedTexture(const std::string& suffix) const;
    void CacheTexture(const std::string& suffix, std::shared_ptr<Texture> texture);
    size_t CachedTextureCount() const { return mapTextureDic.size(); }

    QKMapScrollView* scrollView() const { return _scrollView.Get(); }
    bool Sailing() const { return _sail.IsActive(); }

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void Sail();

    Handle<QKMapScrollView> _scrollView;
    Handle<Node> _cellTemplate;
    Handle<Node> closeButton;
    std::map<std::string, std::shared_ptr<Texture>> mapTextureDic;
    TimerHandle _sailTimer;
    TimerHandle _closeTimer;
    TweenHandle _sail;
    bool _forbidden = false;
};

}  // namespace tolvaro
