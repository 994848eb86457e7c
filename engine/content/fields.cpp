#include "engine/content/fields.h"

#include "engine/content/hex_color.h"
#include "engine/content/text_file.h"

#include <nlohmann/json.hpp>

namespace lm {

FieldReader::FieldReader(const nlohmann::json& j, std::string file, std::string path,
                         std::string prefix)
    : j_(&j), file_(std::move(file)), path_(std::move(path)), prefix_(std::move(prefix)) {
    if (!j.is_object()) throw ContentError(file_, path_, prefix_, "expected an object");
}

const nlohmann::json* FieldReader::get(std::string_view key) const {
    auto it = j_->find(std::string(key));
    return it == j_->end() ? nullptr : &*it;
}

void FieldReader::fail(std::string_view key, const std::string& message) const {
    throw ContentError(file_, path_, prefix_ + std::string(key), message);
}

bool FieldReader::has(std::string_view key) const { return get(key) != nullptr; }

float FieldReader::number(std::string_view key, float fallback) const {
    const auto* v = get(key);
    if (!v) return fallback;
    if (!v->is_number()) fail(key, "expected a number");
    return v->get<float>();
}

int FieldReader::integer(std::string_view key, int fallback) const {
    const auto* v = get(key);
    if (!v) return fallback;
    if (!v->is_number_integer()) fail(key, "expected a whole number");
    return v->get<int>();
}

bool FieldReader::boolean(std::string_view key, bool fallback) const {
    const auto* v = get(key);
    if (!v) return fallback;
    if (!v->is_boolean()) fail(key, "expected true or false");
    return v->get<bool>();
}

std::string FieldReader::string(std::string_view key, std::string_view fallback) const {
    const auto* v = get(key);
    if (!v) return std::string(fallback);
    if (!v->is_string()) fail(key, "expected a string");
    return v->get<std::string>();
}

std::vector<std::string> FieldReader::strings(std::string_view key) const {
    const auto* v = get(key);
    if (!v) return {};
    if (!v->is_array()) fail(key, "expected a list of strings");
    std::vector<std::string> out;
    for (const auto& e : *v) {
        if (!e.is_string()) fail(key, "expected a list of strings");
        out.push_back(e.get<std::string>());
    }
    return out;
}

Vec3 FieldReader::vec3(std::string_view key, Vec3 fallback) const {
    const auto* v = get(key);
    if (!v) return fallback;
    if (!v->is_array() || v->size() < 2 || v->size() > 3) fail(key, "expected [x, y] or [x, y, z]");
    for (const auto& e : *v)
        if (!e.is_number()) fail(key, "expected numbers");
    return {(*v)[0].get<float>(), (*v)[1].get<float>(),
            v->size() == 3 ? (*v)[2].get<float>() : fallback.z};
}

Vec2 FieldReader::vec2(std::string_view key, Vec2 fallback) const {
    const auto* v = get(key);
    if (!v) return fallback;
    if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
        fail(key, "expected [x, y]");
    return {(*v)[0].get<float>(), (*v)[1].get<float>()};
}

Color FieldReader::color(std::string_view key, Color fallback) const {
    const auto* v = get(key);
    if (!v) return fallback;
    if (v->is_string()) {
        if (auto c = parse_hex_color(v->get<std::string>())) return *c;
        fail(key, "expected a colour like \"#RRGGBB\" or [r, g, b, a]");
    }
    if (!v->is_array() || v->size() != 4) fail(key, "expected a colour [r, g, b, a]");
    for (const auto& e : *v)
        if (!e.is_number()) fail(key, "expected numbers");
    return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), (*v)[3].get<float>()};
}

FieldReader FieldReader::child(std::string_view key) const {
    const auto* v = get(key);
    if (!v || !v->is_object()) fail(key, "expected an object");
    return FieldReader(*v, file_, path_, prefix_ + std::string(key) + ".");
}

nlohmann::json read_json_file(const std::string& path, const std::string& shown_name) {
    const auto text = read_text_file(path);
    if (!text) throw ContentError(shown_name, "", "", "cannot open the file");
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentError(shown_name, "", "", std::string("not valid JSON: ") + e.what());
    }
}

} // namespace lm
