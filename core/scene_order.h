#pragma once
// Build indices the game starts from; the stages name their own next scene.
namespace lm::game::scene {

inline constexpr int kTitle = 0;
inline constexpr int kStage1 = 1;

} // namespace lm::game::scene
