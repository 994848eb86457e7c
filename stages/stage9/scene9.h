#pragma once
// Stage 9, cement coat, windows and door: the trowel "K" takes cement from the tub five times
// and lays five strips on the walls, then rubs four coats on; trowel and tub fly out, four
// windows and the door are dragged into their openings, and "next" swings in.
#include "core/drag_frame.h"
#include "core/script.h"

#include <string>

namespace lm::game {

// Where the parts wait and where the arrow's tip goes over them (on the top of what it points
// at), for the controller's steps and its placement rules alike.
namespace stage9 {
// Low enough that a touch on the waiting trowel does not already lay the second strip (rule
// 4's zone begins at y -1.4).
inline constexpr Vec2 kTrowelSupply{2.09f, -1.5f};
inline constexpr Vec2 kTrowelArrow{2.05f, -1.2f}; // on its handle
// Where rule 2 leaves the trowel on the wall, and the arrow over it there.
inline constexpr Vec2 kOnTheWall{-0.6339f, -0.23f};
inline constexpr Vec2 kOnTheWallArrow{-0.8f, 0.12f};
inline constexpr Vec2 kWindowSupply{0.03f, -0.38f};
inline constexpr Vec2 kWindowArrow{0.03f, 0.23f};
inline constexpr Vec2 kDoorSupply{0.09103f, 1.21f};
inline constexpr Vec2 kDoorArrow{0.09f, 2.19f};
} // namespace stage9

class Scene9 final : public ScriptBehaviour<Scene9> {
  public:
    static constexpr std::string_view kType = "Scene9";
    static std::span<const Step> steps();

    // The objects the stage moves through fields; each names the scene object of that name.
    std::string tub = "tub", K = "K", cmtL = "cmtL", cmtL2 = "cmtL2";

    void configure(const FieldReader& fields) override;
    void start() override;

    // Trowel passes, in the order the stage runs them.
    void k1();
    void AddDrag1();
    void KMove1();
    void AddDrag2();
    void L1Move();
    void AddDrag3();
    void k2();
    void L2Move();
    void RepositionK();
    void AddDrag5();
    void K3();
    void AddDrag6();
    void KMove2Last();
    void AddDrag7();
    void L3Move();
    void RepositionK2();
    void AddDrag8();
    void KMoveLast();
    void AddDrag9();
    void L4Move();
    void ReK();
    void AddDrag10();
    void ReK1();
    void AddDrag11();
    void ReK2();
    void AddDrag12();
    void KMoveEnd();
    void AddDrag13();
    void L5Move();
    void ReKLast();
    void AddDrag14();
    // The closing sequence.
    void KOut();
    void Win1Come();
    void AddDragW1();
    void Win2Come();
    void AddDragW2();
    void Win3Come();
    void AddDragW3();
    void Win4Come();
    void AddDragW4();
    void DoorCome();
    void AddDragW5();
    void NextCome();
    void clickDown();

  private:
    // The trowel back to its supply spot; the completion calls `then`.
    void trowel_back(float time, float delay, std::string then);
    void let_drag(std::string_view part, Vec2 arrow);
    void trowel_drag();
    // A strip flies onto the wall and joins "Scene9".
    void lay_strip(std::string_view strip, Vec2 to, float time, std::string_view sparkle,
                   std::string then);
    void part_in(std::string_view part, Vec2 to, float time, std::string then);
};

class Scene9Drag final : public DragComponent<Scene9Drag> {
  public:
    static constexpr std::string_view kType = "Scene9Drag";
    static const DragSettings kSettings;
    static const std::array<PlacementRule, 19> kRules;
};

} // namespace lm::game
