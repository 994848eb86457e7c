/*
 * Writes engine events and object dumps as JSON Lines to the stream the trace was given. The
 * observer callbacks and dump() build a small object of fields and hand it to write(), which adds
 * the engine's frame count and time and prints one line. describe() gathers the state of one
 * object without touching a stream, so it also works apart from a trace.
 */
#include "platform/headless/trace.h"

#include "engine/sprite/sprite.h"

namespace lm::headless {

namespace {
nlohmann::json vec(Vec3 v) { return {v.x, v.y, v.z}; }
} // namespace

void Trace::write(std::string_view type, nlohmann::json fields) {
    nlohmann::json j;
    j["frame"] = engine_.frame_count();
    j["t"] = engine_.time();
    j["type"] = type;
    // Fields are copied in after the three common keys, so one named "frame", "t" or "type" would
    // replace the common value.
    for (auto& [k, v] : fields.items())
        j[k] = v;
    // Names, addresses and settings can come from outside as any bytes: bytes that are not
    // UTF-8 are written as U+FFFD rather than ending the run.
    out_ << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

void Trace::on_log_entry(std::string_view text, LogLevel level) {
    write("log", {{"text", text}, {"level", to_string(level)}});
}

void Trace::on_sound(const GameObject& obj, const AudioSource&, bool play) {
    write("sound", {{"name", obj.name()}, {"action", play ? "play" : "stop"}});
}

void Trace::on_particles(const GameObject& obj, const ParticleSystem&, bool play) {
    write("particle", {{"name", obj.name()}, {"action", play ? "play" : "stop"}});
}

void Trace::on_scene_requested(int index) { write("scene", {{"index", index}}); }
void Trace::on_url(std::string_view url) { write("url", {{"url", url}}); }
void Trace::on_quit() { write("quit", nlohmann::json::object()); }
void Trace::on_fault(std::string_view missing, std::string_view step) {
    write("fault", {{"missing", missing}, {"step", step}});
}

nlohmann::json describe(const GameObject& obj) {
    nlohmann::json j;
    j["name"] = obj.name();
    j["world"] = vec(obj.position());
    j["local"] = vec(obj.local_position());
    j["rotation"] = vec(obj.local_rotation());
    j["scale"] = vec(obj.local_scale());
    // These keys stay null when the object has neither a Sprite nor a SpriteRenderer, while "size"
    // is then left out unless there is a TiledSprite.
    j["color"] = nullptr;
    j["order"] = nullptr;
    j["sprite"] = nullptr;
    // A Sprite wins over a SpriteRenderer when an object has both; a renderer alone leaves
    // "sprite" null.
    if (const auto* s = obj.get<Sprite>()) {
        j["color"] = {s->color.r, s->color.g, s->color.b, s->color.a};
        j["order"] = s->order;
        j["sprite"] = std::string(s->sprite_name());
    } else if (const auto* r = obj.get<SpriteRenderer>()) {
        j["color"] = {r->color.r, r->color.g, r->color.b, r->color.a};
        j["order"] = r->order;
        j["size"] = {r->size.x, r->size.y};
    }
    // A tiled sprite's drawn width and height are set in code, like a renderer's size.
    if (const auto* t = obj.get<TiledSprite>()) j["size"] = {t->dimensions.x, t->dimensions.y};
    j["parent"] = obj.parent() ? nlohmann::json(obj.parent()->name()) : nlohmann::json(nullptr);
    j["children"] = nlohmann::json::array();
    for (const GameObject* c : obj.children())
        j["children"].push_back(c->name());
    j["active"] = obj.active();
    j["components"] = nlohmann::json::array();
    // A component marked removed can still be in the list, so it is skipped.
    for (const auto& c : obj.components())
        if (!c->removed()) j["components"].push_back(std::string(c->type_name()));
    return j;
}

void Trace::dump(std::string_view name) {
    // An unknown name still gives an "object" line, so a reader finds one line for each dump.
    if (const GameObject* obj = engine_.try_find(name))
        write("object", describe(*obj));
    else
        write("object", {{"name", name}, {"missing", true}});
}

} // namespace lm::headless
