#pragma once
// The browser page around the game: what the page's script calls in the game (a frame per
// animation frame, the pointer, the back key) and what the game asks of the page (drawing,
// sound, opening a tab, full screen, stored preferences). Only this folder knows emscripten.
#include "platform/web/canvas_frame.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lm::web {

enum class PointerPhase { Down = 0, Move = 1, Up = 2 };

struct PageHandlers {
    // One animation frame: the real time since the last one (the page leaves out time it was
    // hidden) and the canvas's size in device pixels.
    std::function<void(double dt, int canvas_w, int canvas_h)> frame;
    // Every pointer (each touch, pen and the mouse, told apart by the page's pointerId), in
    // canvas device pixels; which one the game follows is the engine's rule.
    std::function<void(PointerPhase phase, float px, float py, int id)> pointer;
    // The page lost the keyboard and pointers (hidden, or another window in front).
    std::function<void()> input_lost;
    std::function<void()> back;
    // A named key the scenes may bind to buttons ("left", "right", "up", "down").
    std::function<void(const char* name, bool down)> key;
    // For the page's tests: the game's clock, where an object is, and world to canvas pixels.
    std::function<double()> time;
    std::function<bool(const std::string& name, Vec2& world)> locate;
    std::function<Vec2(Vec2 world)> to_canvas;
};

// Keeps the handlers; the page's script starts calling them once its art is loaded.
void serve_page(PageHandlers handlers);

// --- what the game asks of the page ---
void draw(const CanvasFrame& frame, ArtIds& art);
void define_sound(int cue, const std::vector<float>& pcm, int sample_rate);
void play_sound(std::uint64_t voice, int cue, bool loop, float volume);
void stop_sound(std::uint64_t voice);
// A new tab, with no way back to this page (noopener).
void open_in_new_tab(const std::string& url);
// Full screen (and landscape, when asked) need a touch: the page does it on the next one.
void want_fullscreen(bool on);
void want_landscape();
// An integer from the page's local storage; nothing when absent or not a number.
std::optional<int> stored_int(std::string_view key);
// A parameter of the page's address (?scene=4), empty when absent.
std::string query(std::string_view name);
bool trace_wanted();
void trace_line(std::string_view line);
// The game has ended: the page says so and offers to play again.
enum class Ending { NotBuiltYet = 0, Quit = 1, Broken = 2 }; // Broken: content unreadable
void game_ended(Ending why);

} // namespace lm::web
