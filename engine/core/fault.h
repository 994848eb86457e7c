#pragma once
// A step that reaches for something the scene lacks stops where it is: the engine catches the
// fault at the edge of the event, writes it to the log and goes on with the next event.
#include <stdexcept>
#include <string>

namespace lm {

class Fault : public std::runtime_error {
  public:
    Fault(std::string missing, std::string step)
        : std::runtime_error("missing " + missing + " in " + step), missing_(std::move(missing)),
          step_(std::move(step)) {}
    const std::string& missing() const { return missing_; }
    const std::string& step() const { return step_; }

  private:
    std::string missing_;
    std::string step_;
};

} // namespace lm
