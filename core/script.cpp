#include "core/script.h"

#include "core/effects.h"
#include "engine/audio/audio_source.h"
#include "engine/input/buttons.h"
#include "engine/particles/particle_system.h"
#include "engine/sprite/sprite.h"

namespace lm::game {

void Script::play(std::string_view name) const {
    GameObject& o = obj(name);
    // The sound is tried first: an object with both components plays only its sound. Without an
    // AudioSource, the ParticleSystem is required.
    if (auto* a = o.get<AudioSource>()) return a->play();
    o.require<ParticleSystem>().play();
}

void Script::stop(std::string_view name) const {
    GameObject& o = obj(name);
    if (auto* a = o.get<AudioSource>()) return a->stop();
    o.require<ParticleSystem>().stop();
}

bool Script::playing(std::string_view name) const {
    GameObject& o = obj(name);
    if (auto* a = o.get<AudioSource>()) return a->is_playing();
    return o.require<ParticleSystem>().is_playing();
}

void Script::set_color(std::string_view name, Color c) const {
    GameObject& o = obj(name);
    // color() looks in this same order, so it reads back the component that was written here.
    if (auto* r = o.get<SpriteRenderer>()) {
        r->color = c;
        return;
    }
    o.require<Sprite>().color = c;
}

Color Script::color(std::string_view name) const {
    GameObject& o = obj(name);
    if (auto* r = o.get<SpriteRenderer>()) return r->color;
    return o.require<Sprite>().color;
}

void Script::set_order(std::string_view name, int order) const {
    obj(name).require<Sprite>().order = order;
}

void Script::set_sprite(std::string_view name, std::string_view sprite) const {
    obj(name).require<Sprite>().set_sprite(sprite);
}

void Script::enable_button(std::string_view name, bool on) const {
    obj(name).require<TouchButton>().enabled = on;
}

// One effect per button: a tap that readies it again rocks the one it has. One not yet started
// still turns it at its start, so two rockings in a frame turn it twice, as two effects would.
void Script::rock(std::string_view name) const {
    GameObject& o = obj(name);
    if (auto* e = o.get<ButtonEffect>())
        e->rock();
    else
        o.add<ButtonEffect>();
}

} // namespace lm::game
