#include "platform/web/page.h"

#include <emscripten.h>

#include <climits>
#include <utility>

// Implemented in library.js, on the page's script.
extern "C" {
void lm_js_define_art(int id, const char* path);
void lm_js_draw(const float* data, int count);
void lm_js_define_sound(int cue, const float* pcm, int frames, int sample_rate);
void lm_js_play_sound(double voice, int cue, int loop, float volume);
void lm_js_stop_sound(double voice);
void lm_js_open_tab(const char* url);
void lm_js_want_fullscreen(int on);
void lm_js_want_landscape();
int lm_js_stored_int(const char* key, int* value);
int lm_js_query(const char* name, char* out, int capacity);
void lm_js_trace(const char* line);
void lm_js_game_ended(int why);
}

namespace lm::web {

namespace {
// Made on first use, so a call that comes in before serve_page finds empty handlers instead of an
// object not yet constructed.
PageHandlers& handlers() {
    static PageHandlers h;
    return h;
}
} // namespace

void serve_page(PageHandlers h) { handlers() = std::move(h); }

void draw(const CanvasFrame& frame, ArtIds& art) {
    // New art is announced before the frame that refers to it by number. take_new() empties its
    // list, so a path is sent once.
    for (const auto& [id, path] : art.take_new())
        lm_js_define_art(id, path.c_str());
    // The count is in floats, header included, not in records.
    lm_js_draw(frame.data.data(), static_cast<int>(frame.data.size()));
}

void define_sound(int cue, const std::vector<float>& pcm, int sample_rate) {
    lm_js_define_sound(cue, pcm.data(), static_cast<int>(pcm.size()), sample_rate);
}

void play_sound(std::uint64_t voice, int cue, bool loop, float volume) {
    // A double holds whole numbers exactly up to 2^53, so voice ids must stay below that to remain
    // distinct. stop_sound converts the same way, so both name the same voice.
    lm_js_play_sound(static_cast<double>(voice), cue, loop ? 1 : 0, volume);
}

void stop_sound(std::uint64_t voice) { lm_js_stop_sound(static_cast<double>(voice)); }

void open_in_new_tab(const std::string& url) { lm_js_open_tab(url.c_str()); }

void want_fullscreen(bool on) { lm_js_want_fullscreen(on ? 1 : 0); }

void want_landscape() { lm_js_want_landscape(); }

std::optional<int> stored_int(std::string_view key) {
    // A string_view need not end in a zero byte, which the script's side needs to find the end;
    // the copy adds one.
    const std::string k(key);
    int value = 0;
    if (!lm_js_stored_int(k.c_str(), &value)) return std::nullopt;
    return value;
}

std::string query(std::string_view name) {
    const std::string n(name);
    char buffer[256];
    const int size = lm_js_query(n.c_str(), buffer, sizeof buffer);
    // The returned size sets the length, not a terminator in the buffer; zero or less gives an
    // empty string.
    return size > 0 ? std::string(buffer, static_cast<std::size_t>(size)) : std::string();
}

bool trace_wanted() { return query("trace") == "1"; }

void trace_line(std::string_view line) {
    const std::string l(line);
    lm_js_trace(l.c_str());
}

// The script gets the bare number, so Ending's values are part of the agreement with it.
void game_ended(Ending why) { lm_js_game_ended(static_cast<int>(why)); }

} // namespace lm::web

// --- called by the page's script ---
extern "C" {

// EMSCRIPTEN_KEEPALIVE keeps these functions through linking even though no C++ code calls them.
EMSCRIPTEN_KEEPALIVE void lm_web_frame(double dt, int canvas_w, int canvas_h) {
    if (auto& f = lm::web::handlers().frame) f(dt, canvas_w, canvas_h);
}

// `id` is the event's pointerId; a page that leaves it out passes 0.
EMSCRIPTEN_KEEPALIVE void lm_web_pointer(int phase, float px, float py, int id) {
    if (phase < 0 || phase > 2) return;
    if (auto& f = lm::web::handlers().pointer)
        f(static_cast<lm::web::PointerPhase>(phase), px, py, id);
}

// Held keys and the held pointer will not report their release (the page lost focus).
EMSCRIPTEN_KEEPALIVE void lm_web_input_lost() {
    if (auto& f = lm::web::handlers().input_lost) f();
}

EMSCRIPTEN_KEEPALIVE void lm_web_back() {
    if (auto& f = lm::web::handlers().back) f();
}

// The arrow keys by number: 0 left, 1 right, 2 up, 3 down.
EMSCRIPTEN_KEEPALIVE void lm_web_key(int key, int down) {
    static const char* const kNames[] = {"left", "right", "up", "down"};
    if (key < 0 || key > 3) return;
    if (auto& f = lm::web::handlers().key) f(kNames[key], down != 0);
}

EMSCRIPTEN_KEEPALIVE double lm_web_time() {
    auto& f = lm::web::handlers().time;
    return f ? f() : 0;
}

// Writes the object's canvas pixel position to out[0], out[1]; 0 when there is no such object.
EMSCRIPTEN_KEEPALIVE int lm_web_locate(const char* name, float* out) {
    auto& h = lm::web::handlers();
    lm::Vec2 world;
    // Tested in this order so that locate fills in the world point before to_canvas uses it. On a
    // 0 return, out is left untouched.
    if (!name || !h.locate || !h.to_canvas || !h.locate(name, world)) return 0;
    const lm::Vec2 px = h.to_canvas(world);
    out[0] = px.x;
    out[1] = px.y;
    return 1;
}

// The object's world position to out[0], out[1]; 0 when there is no such object.
EMSCRIPTEN_KEEPALIVE int lm_web_object_world(const char* name, float* out) {
    auto& h = lm::web::handlers();
    lm::Vec2 world;
    if (!name || !h.locate || !h.locate(name, world)) return 0;
    out[0] = world.x;
    out[1] = world.y;
    return 1;
}

// A world point to canvas pixels, out[0] and out[1].
EMSCRIPTEN_KEEPALIVE void lm_web_to_canvas(float x, float y, float* out) {
    auto& h = lm::web::handlers();
    const lm::Vec2 px = h.to_canvas ? h.to_canvas({x, y}) : lm::Vec2{};
    out[0] = px.x;
    out[1] = px.y;
}
}
