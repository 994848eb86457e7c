#pragma once
// Stage 10, decoration and finale: five bars of option buttons restyle the finished house
// (wall colour, roof, door, borders, front), each bar giving way to the next through its "next"
// button; then the sign "S" is dragged onto the house and "home", "reply" and "Rate" come in.
//
// The option table, the places things move to and the sign's placement rule are the scene's,
// written by tools/art/stage10.py with the art they fit, and read here in configure().
#include "core/drag_frame.h"
#include "core/script.h"

#include <array>
#include <string>
#include <vector>

namespace lm::game {

class Scene10 final : public ScriptBehaviour<Scene10> {
  public:
    static constexpr std::string_view kType = "Scene10";
    static std::span<const Step> steps();

    void configure(const FieldReader& fields) override;
    void start() override;

    // The sign's placement rule, as the scene gives it.
    std::span<const PlacementRule> sign_rules() const { return sign_rule_; }

    // clickDown1 .. clickDown30 (the fifteenth is spelled clickdown15): option N of the table.
    template <int N> void clickDown();

    void clickDownUp();
    void clickDownD();
    void clickDownNext();
    void clickDownNext2();
    void clickDownUp2();
    void clickDownD2();
    void clickDown2ndLast();
    void clickDownNxt();
    void clickDownL();
    void clickDownH();
    void clickDownR();
    void clickDownRate();

    void onComplt1();
    void onComplt2();
    void onComplt23();
    void Move1();
    void onComplt24();
    void onComplt3();
    void onComplt4();
    void onComplt5();
    void onComplt44();
    void onComplt6();
    void onComp11();
    void onComplt66();
    void End();
    void Enter();
    void Enter2();
    void AddDrag();
    void AllCome();

  private:
    // One phase of the decoration: the house parts its options restyle, and the option that
    // also asks for the phase's "next" button (its step runs half a second later).
    struct Phase {
        std::vector<std::string> targets;
        int advancing = 0;
        std::string delayed_step;
    };
    // Where the moving things go.
    struct Places {
        Vec2 bar_in, bar_out, next_in, next_out;
        Vec2 page1_up, page1_back, page2_in, page2_out; // phase 1's pages
        Vec2 page3_up, page3_back, page4_in, page4_out; // phase 3's pages
        Vec2 sign_supply, sign_arrow;
        std::array<Vec2, 3> end_buttons; // "home", "reply", "Rate"
        Vec2 house_shown;                // where the house goes as they come, at this scale
        float house_shown_scale = 1;
    };

    void pick(int option);
    void next_in(std::string_view button, float seconds);
    void next_out(std::string_view button, float seconds);
    void swap_bars(std::string_view out, std::string_view in, float seconds, std::string then);
    void rock_range(int first, int last);
    void cheer();

    std::array<std::string, 30> option_sprites_; // the sprite option N gives (index N - 1)
    std::array<Phase, 5> phases_;
    Places at_{};
    std::array<PlacementRule, 1> sign_rule_{};
};

// The sign's drag component: its one rule is the controller's, found on "Scene10".
class Scene10Drag final : public DragFrame {
  public:
    static constexpr std::string_view kType = "Scene10Drag";
    static const DragSettings kSettings;
    std::string_view type_name() const override { return kType; }

  protected:
    std::span<const PlacementRule> rules() const override;
    const DragSettings& settings() const override { return kSettings; }
};

} // namespace lm::game
