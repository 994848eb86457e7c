#pragma once
// The advertising SDK as the game sees it. OfflineSdk is our own implementation and the
// game's default; a store build could put a real network behind the same interface.
//
// Everything here is called from the game's main thread. Handlers (the init completion and
// every ad event) are called from the SDK's own thread: move them to the main thread with a
// MainThreadQueue before touching game state.
#include "ads/ad_core.h"
#include "ads/ad_request.h"
#include "ads/types.h"

#include <functional>
#include <memory>

namespace lm::ads {

namespace detail {
class AdObject;
}

using InitCallback = std::function<void(const InitStatus&)>;

class Sdk {
  public:
    virtual ~Sdk() = default;

    // `done` is called once, from the SDK thread, when the SDK is ready.
    virtual void initialize(InitCallback done) = 0;
    // Kept for the iOS build; the offline SDK only stores it.
    virtual void set_ios_app_pause_on_background(bool pause) = 0;
    virtual bool ios_app_pause_on_background() const = 0;

  private:
    // The ad objects drive the SDK through these; the game uses the ad classes instead.
    friend class detail::AdObject;
    virtual void ad_created(const std::shared_ptr<detail::AdCore>& ad) = 0;
    virtual void ad_load(const std::shared_ptr<detail::AdCore>& ad, const AdRequest& request) = 0;
    virtual void ad_show(const std::shared_ptr<detail::AdCore>& ad) = 0;
    virtual void ad_hide(const std::shared_ptr<detail::AdCore>& ad) = 0;
    virtual void ad_destroyed(const std::shared_ptr<detail::AdCore>& ad) = 0;
};

} // namespace lm::ads
