// What a child's finger can take is big enough and never shares its place: every button and
// every part the finger takes is at least 0.9 units across both ways (about 1.2 cm on a 6-inch
// phone held sideways, a little more than a small child's fingertip), and no two touch areas
// that answer a touch at the same time overlap, so a tap near the edge of one never presses its
// neighbour. Sizes are read from every scene file as it loads; the overlaps are watched
// through every play script, where the areas stand where the child meets them.
#include "app/game.h"
#include "app/session.h"
#include "core/drag_frame.h"
#include "core/effects.h"
#include "engine/content/content.h"
#include "engine/engine.h"
#include "engine/input/buttons.h"
#include "engine/sprite/sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace lm::testing {
namespace {

namespace fs = std::filesystem;

constexpr float kSmallest = 0.9f; // world units, both ways
constexpr float kSlack = 1e-3f;   // what a float's rounding may leave off an exact 0.9
constexpr int kScenes = 11;       // the title and ten stages

// A collider's box as the object shows it: its corners in the world and its two sides.
struct Area {
    std::array<Vec2, 4> corners;
    float across = 0, high = 0;
};

Area area_of(const GameObject& obj, const BoxCollider& col) {
    const Affine m = obj.local_to_world();
    const Vec2 c = col.box.center, h = {col.box.size.x / 2, col.box.size.y / 2};
    Area a;
    const Vec2 local[4] = {{c.x - h.x, c.y - h.y},
                           {c.x + h.x, c.y - h.y},
                           {c.x + h.x, c.y + h.y},
                           {c.x - h.x, c.y + h.y}};
    for (int i = 0; i < 4; ++i) {
        const Vec3 w = m.apply({local[i].x, local[i].y, 0});
        a.corners[i] = {w.x, w.y};
    }
    a.across = std::hypot(m.a, m.b) * std::abs(col.box.size.x);
    a.high = std::hypot(m.c, m.d) * std::abs(col.box.size.y);
    return a;
}

bool inside(const Area& a, Vec2 p) {
    // On the inner side of all four edges (the corners go round one way or the other).
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        const Vec2 u = a.corners[i], v = a.corners[(i + 1) % 4];
        const float cross = (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x);
        const int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
        if (s && sign && s != sign) return false;
        if (s) sign = s;
    }
    return true;
}

// Two boxes (turned or not) share more than an edge: no side of either separates them.
bool overlap(const Area& p, const Area& q) {
    for (const Area* box : {&p, &q}) {
        for (int i = 0; i < 2; ++i) {
            const Vec2 e = {box->corners[i + 1].x - box->corners[i].x,
                            box->corners[i + 1].y - box->corners[i].y};
            const Vec2 axis = {-e.y, e.x};
            auto span = [&](const Area& a) {
                float lo = 1e30f, hi = -1e30f;
                for (const Vec2& c : a.corners) {
                    const float d = c.x * axis.x + c.y * axis.y;
                    lo = std::min(lo, d);
                    hi = std::max(hi, d);
                }
                return std::pair{lo, hi};
            };
            const auto [plo, phi] = span(p);
            const auto [qlo, qhi] = span(q);
            const float length = std::hypot(axis.x, axis.y);
            if (length == 0 || std::min(phi, qhi) - std::max(plo, qlo) <= kSlack * length)
                return false;
        }
    }
    return true;
}

bool moved_by_finger(const Component& c) {
    return dynamic_cast<const game::DragFrame*>(&c) || dynamic_cast<const game::Drag*>(&c) ||
           dynamic_cast<const game::RotateAxix*>(&c);
}

// A button, or a part the finger takes (now, or once its stage lets it: a rule places it).
bool is_target(const GameObject& obj, const Component* stage_drag) {
    if (obj.get<TouchButton>() || obj.get<UiButton>()) return true;
    for (const auto& c : obj.components())
        if (moved_by_finger(*c)) return true;
    return stage_drag && stage_drag->content_problem(obj.name(), true).empty();
}

TEST(TouchTargets, EveryButtonAndPartInEverySceneFileIsBigEnoughBothWays) {
    Content content(LM_ASSET_DIR);
    app::register_game(content.registry());
    std::vector<std::string> small;
    int targets = 0;
    for (int scene = 0; scene < kScenes; ++scene) {
        ASSERT_TRUE(content.scene_file(scene)) << scene;
        Engine engine(content);
        engine.load_scene(scene);
        engine.frame(1.0 / 60); // loads it; tweens (a button's pulse) move from the next frame
        ASSERT_EQ(engine.scene_index(), scene);
        // The stage's drag component knows which parts the finger takes; it asks its scene,
        // so it joins an object of the scene's own to answer.
        const Component* stage_drag = nullptr;
        GameObject& asker = engine.world().create("which parts are taken");
        if (auto made = content.registry().make("Scene" + std::to_string(scene) + "Drag"))
            stage_drag = &asker.add_component(std::move(made));
        for (const GameObject* obj : engine.world().objects()) {
            const BoxCollider* col = obj->get<BoxCollider>();
            if (!col || col->trigger || !is_target(*obj, stage_drag)) continue;
            ++targets;
            const Area a = area_of(*obj, *col);
            if (a.across + kSlack < kSmallest || a.high + kSlack < kSmallest) {
                std::ostringstream line;
                line << "scene " << scene << " \"" << obj->name() << "\": " << a.across << " x "
                     << a.high;
                small.push_back(line.str());
            }
        }
    }
    EXPECT_GT(targets, 100) << "every scene's buttons and parts were found";
    EXPECT_EQ(small, std::vector<std::string>{});
}

// The areas that answer a touch now: switched on, in the view, and a button that is enabled
// or a part that a finger-moved component holds.
std::vector<std::pair<const GameObject*, Area>> live_areas(const Engine& engine) {
    std::vector<std::pair<const GameObject*, Area>> out;
    const Camera& cam = engine.camera();
    for (const GameObject* obj : engine.world().objects()) {
        if (obj->destroyed() || !obj->active()) continue;
        const BoxCollider* col = obj->get<BoxCollider>();
        if (!col || !col->enabled || col->trigger) continue;
        bool live = false;
        if (const auto* b = obj->get<TouchButton>()) live = live || b->enabled;
        if (const auto* b = obj->get<UiButton>()) live = live || b->interactable;
        for (const auto& c : obj->components())
            live = live || (!c->removed() && moved_by_finger(*c));
        if (!live) continue;
        const Area a = area_of(*obj, *col);
        bool seen = false;
        for (const Vec2& c : a.corners)
            seen = seen || cam.sees(c);
        if (seen) out.emplace_back(obj, a);
    }
    return out;
}

// Where two live areas overlap, a touch goes to the one in front. That is a fault where the
// one behind would have had it: somewhere in the overlap the press goes to one of the two, and
// without that one it would go to the other (not to a cover laid over it on purpose).
std::optional<Vec2> contested(Engine& e, const std::pair<const GameObject*, Area>& p,
                              const std::pair<const GameObject*, Area>& q) {
    // Over the overlap of the two boxes' bounds, a little finer than a finger can tell apart.
    Vec2 lo{-1e30f, -1e30f}, hi{1e30f, 1e30f};
    for (const Area* a : {&p.second, &q.second}) {
        Vec2 alo{1e30f, 1e30f}, ahi{-1e30f, -1e30f};
        for (const Vec2& c : a->corners) {
            alo = {std::min(alo.x, c.x), std::min(alo.y, c.y)};
            ahi = {std::max(ahi.x, c.x), std::max(ahi.y, c.y)};
        }
        lo = {std::max(lo.x, alo.x), std::max(lo.y, alo.y)};
        hi = {std::min(hi.x, ahi.x), std::min(hi.y, ahi.y)};
    }
    constexpr float kStep = 0.02f;
    for (float y = lo.y; y <= hi.y; y += kStep)
        for (float x = lo.x; x <= hi.x; x += kStep) {
            const Vec2 at{x, y};
            if (!inside(p.second, at) || !inside(q.second, at) || !e.camera().sees(at)) continue;
            GameObject* front = e.pick(at);
            if (front != p.first && front != q.first) continue;
            const GameObject* behind = front == p.first ? q.first : p.first;
            BoxCollider& col = front->require<BoxCollider>();
            col.enabled = false; // what the finger would reach there without the one in front
            const bool reached = e.pick(at) == behind;
            col.enabled = true;
            if (reached) return at;
        }
    return std::nullopt;
}

// Overlaps the stages make on purpose. Stage 7 keeps its arrows answering after the roof is
// set (stage 8 switches its own off then), and flies "Down" out into "Right"'s row, so the
// arrows cross as they leave with nothing left to steer.
bool meant(const Engine& e, const std::string& a, const std::string& b) {
    // The names come in alphabetical order.
    if (e.scene_index() != 7 || a != "Down" || (b != "Left" && b != "Right")) return false;
    const GameObject* hook = e.try_find("C3");
    return hook && hook->parent() == e.try_find("C2");
}

struct Play {
    int scene;
    fs::path script;
};

std::vector<Play> every_play() {
    std::vector<Play> out{{0, fs::path(LM_TESTS_DIR) / "chain/data/title_to_stage1.txt"}};
    for (int stage = 1; stage < kScenes; ++stage) {
        const fs::path dir = fs::path(LM_TESTS_DIR) / ("stage" + std::to_string(stage)) / "data";
        std::vector<fs::path> scripts;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".txt") scripts.push_back(e.path());
        std::sort(scripts.begin(), scripts.end());
        for (const fs::path& s : scripts)
            out.push_back({stage, s});
    }
    return out;
}

TEST(TouchTargets, NoTwoAreasThatAnswerATouchTogetherOverlapThroughEveryPlay) {
    const std::vector<Play> plays = every_play();
    ASSERT_GE(plays.size(), 11u);
    std::set<std::string> found;                 // each pair once, with where it was first seen
    std::map<std::string, std::uint64_t> looked; // when an overlapping pair was last looked at
    for (const Play& play : plays) {
        SCOPED_TRACE(play.script.string());
        app::Options options;
        options.headless = true;
        options.scene = play.scene;
        options.script_file = play.script.string();
        app::Session session(options, LM_ASSET_DIR);
        ASSERT_EQ(session.open(), 0);
        Engine& engine = session.engine();
        engine.load_scene(session.first_scene());
        headless::RunOptions run = session.run_options();
        const auto before = run.after_frame;
        run.after_frame = [&](Engine& e) {
            if (before) before(e);
            const auto live = live_areas(e);
            for (std::size_t i = 0; i < live.size(); ++i)
                for (std::size_t j = i + 1; j < live.size(); ++j) {
                    if (!overlap(live[i].second, live[j].second)) continue;
                    std::string a = live[i].first->name(), b = live[j].first->name();
                    if (b < a) std::swap(a, b);
                    if (meant(e, a, b)) continue;
                    const std::string pair = "scene " + std::to_string(e.scene_index()) + ": \"" +
                                             a + "\" and \"" + b + "\"";
                    // Found once is enough; and in a tenth of a second a pair moves little.
                    auto [last, first_look] = looked.try_emplace(pair, e.frame_count());
                    if (!first_look && (last->second == 0 || e.frame_count() < last->second + 6))
                        continue;
                    last->second = e.frame_count();
                    const std::optional<Vec2> point = contested(e, live[i], live[j]);
                    if (!point) continue;
                    last->second = 0;
                    std::ostringstream at;
                    at.precision(3);
                    at << pair << " at (" << point->x << ", " << point->y << "), " << e.time()
                       << " s into " << play.script.filename().string();
                    found.insert(at.str());
                }
        };
        const headless::RunResult result = headless::run(engine, run, session.trace());
        EXPECT_EQ(result.status, 0) << result.message;
    }
    EXPECT_EQ(found, std::set<std::string>{});
}

} // namespace
} // namespace lm::testing
