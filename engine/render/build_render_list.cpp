/*
 * Walks the world's objects in scene order, turns what is visible into draw items and sorts them
 * back to front. Sprites become quads placed by the object's world transform, while a playing
 * particle system is sampled at its current time into one item per spark. Each item travels in an
 * Entry beside its sort keys, which are dropped once the order is settled. The item list is
 * rebuilt on each call.
 */
#include "engine/render/build_render_list.h"

#include "engine/camera.h"
#include "engine/content/content.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/particles/particle_burst.h"
#include "engine/particles/particle_system.h"
#include "engine/render/material.h"
#include "engine/sprite/sprite.h"

#include <algorithm>

namespace lm {

namespace {

struct Entry {
    int order;
    float z;
    std::size_t index;
    DrawItem item;
};

Rgba rgba(Color c) { return {c.r, c.g, c.b, c.a}; }

// The object's world scale is multiplied into the size here, while the pivot is passed on as
// given: a 2 x 1 size under a scale of 3 x 3 becomes 6 x 3.
DrawSprite quad(const GameObject& obj, const std::string& art, Vec2 size, Vec2 pivot, Color color) {
    const Affine m = obj.local_to_world();
    const Vec2 s = m.scale();
    DrawSprite d;
    d.art = art;
    d.x = m.tx;
    d.y = m.ty;
    d.width = size.x * s.x;
    d.height = size.y * s.y;
    d.pivot_x = pivot.x;
    d.pivot_y = pivot.y;
    d.rotation_deg = m.rotation_deg();
    d.color = rgba(color);
    return d;
}

} // namespace

void build_render_list(Engine& engine, RenderList& out) {
    out.items.clear();
    out.camera.center_x = engine.camera().center.x;
    out.camera.center_y = engine.camera().center.y;
    out.camera.half_height = engine.camera().half_height;
    out.camera.aspect = engine.camera().aspect;
    out.ground = engine.ground();

    std::vector<Entry> entries;
    std::vector<Spark> sparks;
    std::size_t index = 0;
    for (GameObject* obj : engine.world().objects()) {
        ++index;
        if (obj->destroyed() || !obj->active()) continue;
        const Vec3 at = obj->position();
        std::uint64_t slot = 0;
        for (const auto& c : obj->components()) {
            // Counted before the type and visibility checks, so a component that hides does not
            // shift the ids of those after it.
            ++slot;
            Entry e{0, at.z, index, {}};
            // The second component of object 5 gets (5 << 16) | 2 = 327682. Slots start at 1, so
            // the id is never 0, which FrameChanges::key reads as having no id.
            e.item.id = (std::uint64_t{obj->id()} << 16) | slot;
            std::string_view material;
            if (auto* t = component_cast<TiledSprite>(c.get())) {
                if (!t->def() || t->color.a <= 0) continue;
                const float ppu = t->collection()->pixels_per_unit;
                e.order = t->order;
                // Dimensions are divided by the collection's pixels per unit before the object's
                // scale applies: 200 at 100 per unit is 2 world units.
                e.item.sprite =
                    quad(*obj, t->def()->art, {t->dimensions.x / ppu, t->dimensions.y / ppu},
                         t->def()->pivot, t->color);
                e.item.sprite.tiled = true;
                e.item.sprite.tile_width = t->def()->size.x;
                e.item.sprite.tile_height = t->def()->size.y;
                material = t->material_name();
            } else if (auto* s = dynamic_cast<Sprite*>(c.get())) {
                if (!s->def() || s->color.a <= 0) continue;
                e.order = s->order;
                e.item.sprite =
                    quad(*obj, s->def()->art, s->def()->size, s->def()->pivot, s->color);
                e.item.sprite.outline = s->outline;
                material = s->material_name();
            } else if (auto* r = component_cast<SpriteRenderer>(c.get())) {
                if (r->color.a <= 0) continue;
                e.order = r->order;
                e.item.sprite = quad(*obj, r->art, r->size, r->pivot, r->color);
                material = r->material_name();
            } else if (auto* p = component_cast<ParticleSystem>(c.get())) {
                if (!p->is_playing()) continue;
                const ParticleBurst* burst = nullptr;
                // A burst lookup that throws costs only this component its sparks; the rest of the
                // frame is still built.
                try {
                    burst = &engine.content().burst(p->burst);
                } catch (...) {
                    continue;
                }
                sample_burst(*burst, p->seed(), p->time(), sparks);
                for (const Spark& sp : sparks) {
                    // Sparks take only the object's position, so its rotation and scale leave them
                    // alone. They share one set of sort keys and get no id here.
                    Entry pe{p->order, at.z, index, {}};
                    pe.item.kind = DrawItem::Kind::Particle;
                    pe.item.particle = {at.x + sp.x,
                                        at.y + sp.y,
                                        sp.size,
                                        sp.rotation_deg,
                                        {sp.r, sp.g, sp.b, sp.a},
                                        sp.shape};
                    entries.push_back(std::move(pe));
                }
                continue;
            } else {
                continue;
            }
            if (const Material* m = engine.materials().find(material)) {
                e.item.sprite.offset_x = m->main_texture_offset.x;
                e.item.sprite.offset_y = m->main_texture_offset.y;
            }
            entries.push_back(std::move(e));
        }
    }
    // The sort must be stable: sparks of one burst, and components of one object with equal order,
    // tie on all three keys and keep the sequence they were added in.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z; // farther first
        return a.index < b.index;
    });
    out.items.reserve(entries.size());
    for (auto& e : entries)
        out.items.push_back(std::move(e.item));
}

} // namespace lm
