#pragma once
// Process-wide record of placement flags. A flag is true exactly while one particular placement
// of one part is awaited; the step that brings the part in sets it, the drop clears it.
namespace lm::game {

class GameManager {
  public:
    // The one instance, made on first use and kept for the whole run.
    static GameManager& Instance();

    // Stage 2: pegs, hammer, string.
    bool R1 = false, R2 = false, R3 = false, R4 = false, R5 = false, R6 = false;
    bool R7 = false, R8 = false, R9 = false, R10 = false, R11 = false, R12 = false;
    // Stage 3: the pourer's eight pours.
    bool R13 = false, R14 = false, R15 = false, R16 = false, R17 = false, R18 = false;
    bool R19 = false, R20 = false;
    // Stage 5: the tub.
    bool A1 = false;
    // Stage 9: trowel passes and the first window.
    bool T1 = false, T2 = false, T3 = false, T4 = false, T5 = false, T7 = false, T8 = false;
    bool T9 = false, T11 = false, T12 = false, T14 = false, T15 = false, T16 = false;
    bool T17 = false, T19 = false, T20 = false;

    // Tests start from a fresh record; the game itself never calls this.
    static void ResetForTests();

  private:
    GameManager() = default;
};

using Flag = bool GameManager::*;

} // namespace lm::game
