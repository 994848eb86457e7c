#pragma once
// Stage 3, frame boards and cement pours: eight boards fly in one after another and are
// dragged round the plot; then the bucket "R1" is carried to eight pouring points. The first
// four pours fill the corner boxes where the bucket stands; the last four pour as the bucket
// travels along a side, and the side's board comes off when it arrives. Then "next" comes in.
#include "core/drag_frame.h"
#include "core/script.h"

#include <string>

namespace lm::game {

// Where the parts wait and where the arrow's tip goes over them, for the controller's steps and
// its placement rules alike.
namespace stage3 {
inline constexpr Vec2 kBoardSupply{-0.42006f, -1.6f};
inline constexpr Vec2 kBoardArrow{-0.3511f, -1.25f}; // on the waiting board's top
inline constexpr Vec2 kBucketWait{3.06f, 0.36f};     // pours 1 and 2
inline constexpr Vec2 kMiddle{-0.4244f, -0.06558f};  // pours 3 to 8
// On the top of the waiting bucket's handle: at kBucketWait, then at kMiddle.
inline constexpr Vec2 kOnTheBucketRight{2.644f, 1.31f};
inline constexpr Vec2 kOnTheBucketMiddle{-0.42f, 1.4f};
} // namespace stage3

class Scene3 final : public ScriptBehaviour<Scene3> {
  public:
    static constexpr std::string_view kType = "Scene3";
    static std::span<const Step> steps();

    // The objects the tweens move; each names the scene object of the same name.
    std::string CF1 = "CF1", CF2 = "CF2", CB1 = "CB1", CB2 = "CB2", Top = "Top", Btm = "Btm",
                Left = "Left", Right = "Right", R1 = "R1", next = "next";

    void configure(const FieldReader& fields) override;
    void start() override;

    // Board phase.
    void AddDrag1();
    void AddDrag2();
    void AddDrag3();
    void AddDrag4();
    void AddDrag5();
    void AddDrag6();
    void AddDrag7();
    void AddDrag8();
    void P2Come();
    void P3Come();
    void P4Come();
    void P5Come();
    void P6Come();
    void P7Come();
    void P8Come();
    void P9Come();

    // Pour phase: the bucket made draggable for pours 1 to 8.
    void AddDrag9();
    void AddDrag10();
    void AddDrag11();
    void AddDrag12();
    void AddDrag13();
    void AddDrag33();
    void AddDrag34();
    void AddDrag35();
    // Stationary pours 1 to 4 and the bucket's returns.
    void RChange1();
    void RChange2();
    void RChange3();
    void RChange4();
    void RepositionR1();
    void RepositionR2();
    void RepositionR3();
    void ROut();
    void Again();
    void Again2();
    void Again3();
    void Again2Last();
    void Again3Last();
    void Again4Last();
    void AgainLast();
    // Travelling pours 5 to 8.
    void MoveR();
    void MoveR2();
    void MoveR3();
    void MoveR4();
    void Change();
    void Change1();
    void Change2();
    void Change3();
    void MoveNext();
    void clickDown();

    // The fade-in sequences of the pillars "pilr1" ... "pilr8".
    void A();
    void B();
    void C();
    void D();
    void E();
    void F();
    void G();
    void H();

  private:
    void board_in(const std::string& board, float delay, std::string then);
    void let_board_drag(std::string_view board);
    void let_bucket_drag(Vec2 arrow);
    void hide_fillings();
    void start_pour(); // the pouring sprite, the fillings hidden, the cement heard
    void show_fillings();
    void back_to_middle(std::string then);
    void back_to_middle_turning(float scale_x, std::string then);
    void travel(Vec2 to, float speed, std::string then);
    Sequence fade_in(std::string pillar, double first_wait);
};

class Scene3Drag final : public DragComponent<Scene3Drag> {
  public:
    static constexpr std::string_view kType = "Scene3Drag";
    static const DragSettings kSettings;
    static const std::array<PlacementRule, 16> kRules;

    // After a turn the bucket may be taken while its move back is still under way; the finger
    // takes it from that move, which would otherwise pull it away from the finger and then off
    // the slot it is dropped on.
    void on_pointer_down() override;
};

} // namespace lm::game
