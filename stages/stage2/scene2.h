#pragma once
// Stage 2, pegs and string line: four pegs are placed at the corners of the plot, the hammer
// drives each in with two bouts, then the spool is carried from peg to peg around the four
// sides; then "Next" comes in.
#include "core/drag_frame.h"
#include "core/script.h"

#include <string>

namespace lm::game {

// Where the parts wait and where the arrow's tip goes over them, for the controller's steps and
// its placement rules alike.
namespace stage2 {
inline constexpr Vec2 kSupply{-0.12f, -0.37f}; // every part flies in to here
inline constexpr Vec2 kPegArrow{-0.06f, 0.5068f};
inline constexpr Vec2 kHammerArrow{-0.47f, 1.00999f};
inline constexpr Vec2 kThreadArrow{-0.12f, 0.13f}; // on the waiting spool
} // namespace stage2

class Scene2 final : public ScriptBehaviour<Scene2> {
  public:
    static constexpr std::string_view kType = "Scene2";
    static std::span<const Step> steps();

    // The objects the tweens move; each names the scene object of the same name.
    std::string S1 = "S1", S2 = "S2", S3 = "S3", S4 = "S4", Hmmr = "Hmmr", thread = "thread";

    void configure(const FieldReader& fields) override;
    void start() override;

    void S2Come();
    void S3Come();
    void S4Come();
    void HammrCome();
    void RotateHmmr();
    void RotateHmmr2();
    void RotateHmmr4();
    void RotateHmmr6();
    void TMove1();
    void TMove2();
    void TMove3();
    void TMove4();

  private:
    void S1Come();
    void AddDrag();
    void AddDrag2();
    void AddDrag3();
    void AddDrag4();
    void AddDrag5();
    void AddDrag6();
    void AddDrag7();
    void AddDrag8();
    void Stop();
    void Stop2();
    void Stop22();
    void Stop24();
    void SChange();
    void SChange2();
    void SChange22();
    void SChange24();
    void HmmrDown();
    void HmmrDown2();
    void HmmrDown22();
    void HmmrDown24();
    void RotateHmmr1();
    void RotateHmmr3();
    void RotateHmmr5();
    void RotateHmmr7();
    void Stop1();
    void Stop3();
    void Stop23();
    void Stop25();
    void SChange1();
    void SChange3();
    void SChange23();
    void SChange25();
    void HmmrReposition();
    void HmmrReposition2();
    void HmmrReposition3();
    void HmmrMoveOut();
    void ThreadCome();
    void AddDragT1();
    void AddDragT2();
    void AddDragT3();
    void AddDragT4();
    void RepositionT1();
    void RepositionT2();
    void RepositionT3();
    void pr();
    void clickdownN();

    void peg_in(const std::string& peg, float delay, std::string then);
    void let_drag(std::string_view part, Vec2 arrow);
    // Hammer cycles by number, 0 to 3.
    void swing(std::size_t cycle, std::string stop_step);
    void end_bout();
    void hammer_down(std::size_t cycle);
    void carry(std::string_view carrier, Vec2 to, std::string then);
    void spool_back(Flag next, std::string then);
};

class Scene2Drag final : public DragComponent<Scene2Drag> {
  public:
    static constexpr std::string_view kType = "Scene2Drag";
    static const DragSettings kSettings;
    static const std::array<PlacementRule, 12> kRules;

    // After cycle 2 the hammer may be taken before its move back has begun; the finger takes it
    // from that move, which would otherwise carry it off the peg it is dropped on.
    void on_pointer_down() override;
};

} // namespace lm::game
