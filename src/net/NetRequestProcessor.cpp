/*
 * Sends one query through NetManager and shows a waiting overlay until it ends. The state sits in
 * a shared Core that the callbacks hold only weakly, so they do nothing once the processor is
 * gone. Replies to the request and pushes of the same type both end in ReceiveResponse(), and
 * Release() undoes what Process() set up.
 */
#include "net/NetRequestProcessor.h"

#include "engine/ScopedConnection.h"
#include "engine/Timer.h"
#include "net/NetUi.h"

namespace tolvaro {

struct NetRequestProcessor::Core {
    std::shared_ptr<QKC2S> _QKC2S;
    std::string _s2cName;
    ResponseHandler _onResponse;
    TimeoutHandler _onTimeout;
    double _timeoutDuration = INTERVAL;
    WaitingOverlay _overlay = WaitingOverlay::None;
    TimerHandle _spareTimer;
    bool _spareFlag = false;
    // The pushes of the reply type, from the first send until the processor is released.
    ScopedConnection _registration;
    // Overlay shows not yet matched by a hide; a reply and a time-out of one send hide once.
    int _overlayShown = 0;

    // Takes down at most one overlay per call and none that was not shown. In the delayed mode
    // _spareFlag tells whether the overlay came up: a reply after 1 s finds it false and only
    // cancels the timer, so nothing ever appears.
    void HideOverlay() {
        if (_overlay == WaitingOverlay::AtOnce) {
            if (_overlayShown > 0) {
                --_overlayShown;
                NetUi::Current().HideNetWaiting();
            }
        } else if (_spareFlag) {
            _spareFlag = false;
            if (_overlayShown > 0) {
                --_overlayShown;
                NetUi::Current().HideNetWaiting();
            }
        }
        _spareTimer.Cancel();
    }
    void ReceiveResponse(const NetManager::S2CPtr& reply) {
        HideOverlay();
        // Called through a copy, because the callback may release the processor, which clears
        // _onResponse while it is running. The same holds for _onTimeout below.
        if (auto cb = _onResponse)
            cb(reply);
    }
    void Timeout() {
        HideOverlay();
        if (auto cb = _onTimeout)
            cb(_s2cName);
    }
};

std::unique_ptr<NetRequestProcessor> NetRequestProcessor::Create(
    std::shared_ptr<QKC2S> request, TimeoutHandler onTimeout, std::string s2cName,
    ResponseHandler onResponse, WaitingOverlay overlay, double timeoutDuration) {
    auto core = std::make_shared<Core>();
    core->_QKC2S = std::move(request);
    core->_onTimeout = std::move(onTimeout);
    core->_s2cName = std::move(s2cName);
    core->_onResponse = std::move(onResponse);
    core->_overlay = overlay;
    core->_timeoutDuration = timeoutDuration;
    return std::unique_ptr<NetRequestProcessor>(new NetRequestProcessor(std::move(core)));
}

NetRequestProcessor::NetRequestProcessor(std::shared_ptr<Core> core) : _core(std::move(core)) {}

NetRequestProcessor::~NetRequestProcessor() {
    Release();
}

void NetRequestProcessor::Process(std::shared_ptr<QKC2S> newQKC2S) {
    if (!NetManager::HasInstance())
        return;
    if (newQKC2S)
        _core->_QKC2S = std::move(newQKC2S);
    if (!_core->_QKC2S)
        return;
    NetManager& net = NetManager::Instance();
    std::weak_ptr<Core> weak = _core;
    // Registered once, however often Process() is called; a second registration would deliver each
    // push twice.
    if (!_core->_registration.Connected())
        _core->_registration =
            net.RegisterS2C(_core->_s2cName, [weak](const NetManager::S2CPtr& reply) {
                if (auto core = weak.lock())
                    core->ReceiveResponse(reply);
            });
    if (_core->_overlay == WaitingOverlay::AtOnce) {
        ++_core->_overlayShown;
        NetUi::Current().ShowNetWaiting();
    } else if (_core->_overlay == WaitingOverlay::AfterDelay &&
               _core->_timeoutDuration > WAITSECOND) {
        // A repeated send starts the delay afresh. A processor whose time-out is 2 s or less gets
        // no delayed overlay, as the request would be over before it came up.
        _core->_spareFlag = false;
        _core->_spareTimer.Cancel();
        _core->_spareTimer = Timer::Delay(WAITSECOND, [weak] {
            if (auto core = weak.lock()) {
                ++core->_overlayShown;
                NetUi::Current().ShowNetWaiting();
                core->_spareFlag = true;
            }
        });
    }
    // No late handler is given, so a reply after the time-out is dropped by NetManager.
    net.Request(
        *_core->_QKC2S, _core->_s2cName,
        [weak](const NetManager::S2CPtr& reply) {
            if (auto core = weak.lock())
                core->ReceiveResponse(reply);
        },
        [weak](NetManager::TimeoutReason) {
            if (auto core = weak.lock())
                core->Timeout();
        },
        _core->_timeoutDuration);
}

// Drops the registration and callbacks before the overlay, so nothing reaches the owner from here
// on. The destructor calls it again, which then finds nothing left to undo.
void NetRequestProcessor::Release() {
    if (!_core)
        return;
    _core->_registration.Disconnect();
    _core->_onResponse = nullptr;
    _core->_onTimeout = nullptr;
    _core->_spareTimer.Cancel();
    // An overlay this processor put up must not outlive it.
    while (_core->_overlayShown > 0) {
        --_core->_overlayShown;
        NetUi::Current().HideNetWaiting();
    }
    _core->_spareFlag = false;
}

}  // namespace tolvaro
