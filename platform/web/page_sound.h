#pragma once
// Sound cues through the page's Web Audio: the engine's synthesizer renders each cue once, the
// page keeps it as a buffer and plays one voice per audio source, as the window's mixer does.
#include "engine/engine.h"

#include <map>
#include <set>
#include <string>

namespace lm::web {

class PageSound final : public EngineObserver {
  public:
    static constexpr int kSampleRate = 48000; // the page resamples to its own output

    explicit PageSound(Content& content) : content_(content) {}
    void on_sound(const GameObject& obj, const AudioSource& src, bool play) override;
    // End of frame: voices whose source went away or fell silent stop.
    void sync(const Engine& engine);

  private:
    Content& content_;
    std::map<std::string, int, std::less<>> cues_; // name -> the page's buffer number
    std::set<std::uint64_t> voices_;
};

} // namespace lm::web
