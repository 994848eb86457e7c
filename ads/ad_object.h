#pragma once
// What the three ad classes share: a handle on the ad's shared core and the calls into the
// SDK. Ad objects can't be copied or moved (keep them in a std::optional or unique_ptr);
// the SDK must outlive them, or at least their last call.
#include "ads/ad_core.h"
#include "ads/ad_request.h"
#include "ads/types.h"

#include <memory>
#include <string>
#include <string_view>

namespace lm::ads {

class Sdk;

namespace detail {

class AdObject {
  public:
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;

    const std::string& unit_id() const { return core_->unit; }
    bool is_destroyed() const { return core_->destroyed; }

    void load(const AdRequest& request);
    void show();
    // Detaches every handler and tells the SDK; later calls do nothing. Safe to repeat.
    void destroy();

    Event<>& on_loaded() { return events().loaded; }
    Event<std::string>& on_failed_to_load() { return events().failed_to_load; }
    Event<>& on_opening() { return events().opening; }
    Event<>& on_closed() { return events().closed; }

  protected:
    AdObject(Sdk& sdk, AdKind kind, std::string_view unit_id, BannerSize size,
             BannerPosition position);
    // Destroys the ad, so nothing queued for it is ever delivered.
    ~AdObject();

    void hide();
    bool is_loaded() const { return !core_->destroyed && core_->loaded; }
    AdEvents& events() { return core_->events; }

  private:
    Sdk* sdk() const;

    std::shared_ptr<AdCore> core_;
};

} // namespace detail
} // namespace lm::ads
