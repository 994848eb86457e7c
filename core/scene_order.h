#pragma once
// The fixed order of the eleven scenes, by build index.
namespace lm::game::scene {

inline constexpr int kTitle = 0;
inline constexpr int kStage1 = 1;
inline constexpr int kLastStage = 10;

// The scene a stage's "next" button loads (stage 10 offers home and replay instead).
constexpr int after(int stage) { return stage < kLastStage ? stage + 1 : kTitle; }

} // namespace lm::game::scene
