#pragma once
// Stage 10, decoration and finale: five bars of option buttons restyle the finished house
// (wall colour, roof, door, borders, front), each bar giving way to the next through its "next"
// button; then the sign "S" is dragged onto the house and "home", "reply" and "Rate" come in.
#include "core/drag_frame.h"
#include "core/script.h"

namespace lm::game {

class Scene10 final : public ScriptBehaviour<Scene10> {
  public:
    static constexpr std::string_view kType = "Scene10";
    static std::span<const Step> steps();

    void start() override;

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
    void pick(int option);
    void next_in(std::string_view button, float seconds);
    void next_out(std::string_view button, float seconds);
    void swap_bars(std::string_view out, std::string_view in, float seconds, std::string then);
    void rock_range(int first, int last);
    void cheer();
};

class Scene10Drag final : public DragComponent<Scene10Drag> {
  public:
    static constexpr std::string_view kType = "Scene10Drag";
    static const DragSettings kSettings;
    static const std::array<PlacementRule, 1> kRules;
};

} // namespace lm::game
