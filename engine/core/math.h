/*
 * Small value types for points and colours, and the affine map that carries points from one space
 * to another. trs builds a map, then chains two of them, inverse and apply_inverse undo one, and
 * rotation_deg with scale read its parts back. Everything is passed by value, and a default Affine
 * is the identity.
 */
#pragma once
#include <cmath>

namespace lm {

struct Vec2 {
    float x = 0, y = 0;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    // Exact comparison: values that differ only by rounding count as different.
    friend constexpr bool operator==(Vec3 a, Vec3 b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend constexpr bool operator==(Color p, Color q) {
        return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
    }
};

inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kHidden{0, 0, 0, 0};

constexpr float kDegToRad = 0.017453292519943295f;

// A 2D affine map plus an independent depth: enough for a flat game whose objects only turn
// about z. Maps local (x, y, z) to parent space.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1; // column-major 2x2: x' = a*x + c*y, y' = b*x + d*y
    float tx = 0, ty = 0;
    float sz = 1, tz = 0;

    // Scales, then turns, then shifts. With 90 degrees and scale (2, 1, 1), a is about 0 and b is
    // 2, so local (1, 0) lands 2 above t.
    static Affine trs(Vec3 t, float rot_z_deg, Vec3 s) {
        const float r = rot_z_deg * kDegToRad;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y, s.z, t.z};
    }
    Vec3 apply(Vec3 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz};
    }
    // The inner map acts first: the result applied to p equals apply(inner.apply(p)), so swapping
    // the two gives a different map.
    Affine then(const Affine& inner) const { // this * inner
        return {a * inner.a + c * inner.b,
                b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,
                b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx,
                b * inner.tx + d * inner.ty + ty,
                sz * inner.sz,
                sz * inner.tz + tz};
    }
    float det() const { return a * d - b * c; }
    Affine inverse() const { // identity when the map squashes everything flat
        const float k = det();
        if (k == 0 || sz == 0) return {};
        const float ia = d / k, ib = -b / k, ic = -c / k, id = a / k;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty), 1 / sz, -tz / sz};
    }
    // A flattened map returns p unchanged, in step with the identity from inverse().
    Vec3 apply_inverse(Vec3 p) const {
        const float k = det();
        if (k == 0 || sz == 0) return p;
        const float x = p.x - tx, y = p.y - ty;
        return {(d * x - c * y) / k, (-b * x + a * y) / k, (p.z - tz) / sz};
    }
    float rotation_deg() const { return std::atan2(b, a) / kDegToRad; }
    // Column lengths carry no sign, so a mirror is reported as a negative y. Scale (-1, 1) without
    // rotation reads back as (1, -1) with a half turn, which is the same map.
    Vec2 scale() const {
        const float sx = std::sqrt(a * a + b * b);
        const float sy = std::sqrt(c * c + d * d);
        return {sx, det() < 0 ? -sy : sy};
    }
};

} // namespace lm
