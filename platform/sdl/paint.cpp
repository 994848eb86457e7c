#include "platform/sdl/paint.h"

#include "platform/sdl/alpha.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lm::sdl {

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

// Red and blue (or alpha and green, shifted down) of p, each times k / 255, rounded.
inline std::uint32_t mul_pair(std::uint32_t p, std::uint32_t k) {
    std::uint32_t t = (p & 0x00FF00FFu) * k + 0x00800080u;
    return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// All four channels times k / 255.
inline std::uint32_t scale(std::uint32_t p, std::uint32_t k) {
    return mul_pair(p, k) | (mul_pair(p >> 8, k) << 8);
}

inline std::uint32_t mul8(std::uint32_t c, std::uint32_t k) {
    const std::uint32_t t = c * k + 128;
    return (t + (t >> 8)) >> 8;
}

// Premultiplied s over opaque d.
inline std::uint32_t over(std::uint32_t s, std::uint32_t d) {
    return (s + scale(d, 255 - (s >> 24))) | kOpaque;
}

// A tint as factors on premultiplied channels: colour times alpha, and alpha.
struct Factors {
    std::uint32_t r, g, b, a;
    explicit Factors(const Tint& t)
        : r(mul8(t.r, t.a)), g(mul8(t.g, t.a)), b(mul8(t.b, t.a)), a(t.a) {}
    std::uint32_t apply(std::uint32_t s) const {
        return (mul8(s >> 24, a) << 24) | (mul8((s >> 16) & 0xFF, r) << 16) |
               (mul8((s >> 8) & 0xFF, g) << 8) | mul8(s & 0xFF, b);
    }
};

#if defined(__SSE2__)
// Eight 16-bit channels (two pixels) times k / 255, rounded as mul8 does.
inline __m128i mul8x8(__m128i c, __m128i k) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(c, k), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Each pixel's alpha in all four of its channels.
inline __m128i alphas(__m128i c) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, _MM_SHUFFLE(3, 3, 3, 3)),
                               _MM_SHUFFLE(3, 3, 3, 3));
}

// Four pixels of s over d; s already tinted.
inline __m128i over4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    const __m128i ia_lo = _mm_sub_epi16(full, alphas(_mm_unpacklo_epi8(s, zero)));
    const __m128i ia_hi = _mm_sub_epi16(full, alphas(_mm_unpackhi_epi8(s, zero)));
    const __m128i lo = mul8x8(_mm_unpacklo_epi8(d, zero), ia_lo);
    const __m128i hi = mul8x8(_mm_unpackhi_epi8(d, zero), ia_hi);
    return _mm_or_si128(_mm_add_epi8(s, _mm_packus_epi16(lo, hi)),
                        _mm_set1_epi32(static_cast<int>(kOpaque)));
}

inline __m128i tint4(__m128i s, __m128i k) {
    const __m128i zero = _mm_setzero_si128();
    return _mm_packus_epi16(mul8x8(_mm_unpacklo_epi8(s, zero), k),
                            mul8x8(_mm_unpackhi_epi8(s, zero), k));
}
#endif

#if defined(__SSE2__)
// Four pixels of s over d. Four clear ones (a turned picture's corners) leave d as it is and
// four opaque ones are copied, without the arithmetic.
inline void blend4(std::uint32_t* d, __m128i sv) {
    const __m128i a = _mm_srli_epi32(sv, 24);
    const int clear = _mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128()));
    if (clear == 0xFFFF) return;
    __m128i* dp = reinterpret_cast<__m128i*>(d);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_set1_epi32(255))) == 0xFFFF)
        return _mm_storeu_si128(dp, sv);
    _mm_storeu_si128(dp, over4(sv, _mm_loadu_si128(dp)));
}
#endif

// d[i] = s[i] over d[i], tinted unless `f` is null; four at a time where the CPU can.
void blend_row(std::uint32_t* d, const std::uint32_t* s, int n, const Factors* f) {
    int i = 0;
#if defined(__SSE2__)
    if (f) {
        const auto b = static_cast<short>(f->b), g = static_cast<short>(f->g),
                   r = static_cast<short>(f->r), a = static_cast<short>(f->a);
        const __m128i k = _mm_setr_epi16(b, g, r, a, b, g, r, a);
        for (; i + 4 <= n; i += 4) {
            const __m128i sv = tint4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), k);
            blend4(d + i, sv);
        }
    } else {
        for (; i + 4 <= n; i += 4)
            blend4(d + i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
    }
#endif
    for (; i < n; ++i)
        d[i] = over(f ? f->apply(s[i]) : s[i], d[i]);
}

// Floor of a / b for b > 0.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Narrows [x0, x1) to the columns x where 0 <= at + step * (x - base) < end, exactly.
void inside(std::int64_t at, std::int64_t step, std::int64_t end, int base, int& x0, int& x1) {
    if (x0 >= x1) return;
    std::int64_t lo = x0 - base, hi = x1 - base; // k = x - base in [lo, hi)
    if (step == 0) {
        if (at < 0 || at >= end) hi = 0;
    } else if (step > 0) {
        // at + step k >= 0  <=>  k >= ceil(-at / step);  at + step k < end  <=>  k < ceil((end -
        // at) / step)
        lo = std::max<std::int64_t>(lo, -floor_div(at, step));
        hi = std::min<std::int64_t>(hi, -floor_div(at - end, step));
    } else {
        const std::int64_t d =
            -step; // at - d k >= 0 <=> k <= at / d;  at - d k < end <=> k > (at - end) / d
        hi = std::min<std::int64_t>(hi, floor_div(at, d) + 1);
        lo = std::max<std::int64_t>(lo, floor_div(at - end, d) + 1);
    }
    if (lo >= hi) {
        x1 = x0;
        return;
    }
    x1 = base + static_cast<int>(hi);
    x0 = base + static_cast<int>(lo);
}

void cos_sin(float angle_cw_deg, double& c, double& s) {
    const double a = std::remainder(static_cast<double>(angle_cw_deg), 360.0);
    // Quarter turns exactly, so a picture turned by them keeps its pixels whole.
    if (a == 0)
        c = 1, s = 0;
    else if (a == 90)
        c = 0, s = 1;
    else if (a == -90)
        c = 0, s = -1;
    else if (a == 180 || a == -180)
        c = -1, s = 0;
    else {
        const double r = a * M_PI / 180.0;
        c = std::cos(r);
        s = std::sin(r);
    }
}

// Channel pairs of a and b mixed w / 256 of the way to b.
inline std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    const std::uint32_t iw = 256 - w;
    const std::uint32_t rb = (((a & 0x00FF00FFu) * iw + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
    const std::uint32_t ag =
        (((a >> 8) & 0x00FF00FFu) * iw + ((b >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
    return rb | ag;
}

// Where one frame column or row samples the raster: the two neighbours and how far towards
// the second (of 256), or -1 when the pixel's centre is outside the box.
struct Tap {
    std::int32_t a = -1, b = -1;
    std::uint32_t w = 0;
};

// The taps of frame pixels [from, to) along one axis of an upright box at `pos` with `len`
// pixels, sampling `src_len` raster pixels from `src_at`. From each pixel's own place only.
void taps(int from, int to, double pos, double len, int src_at, int src_len, bool flip, bool smooth,
          std::vector<Tap>& out) {
    out.assign(static_cast<std::size_t>(std::max(0, to - from)), Tap{});
    const double k = src_len / len;
    for (int i = from; i < to; ++i) {
        double local = (i + 0.5 - pos);
        if (!(local >= 0 && local < len)) continue;
        if (flip) local = len - local;
        const double u = local * k;
        if (!(u >= 0 && u < src_len)) continue;
        Tap& t = out[static_cast<std::size_t>(i - from)];
        if (smooth) {
            const double g = u - 0.5, f = std::floor(g);
            const int f0 = static_cast<int>(f);
            t.a = src_at + std::clamp(f0, 0, src_len - 1);
            t.b = src_at + std::clamp(f0 + 1, 0, src_len - 1);
            t.w = static_cast<std::uint32_t>((g - f) * 256);
        } else {
            t.a = t.b = src_at + std::min(static_cast<int>(u), src_len - 1);
        }
    }
}

// An upright box: each axis on its own, worked out once per column and once per row.
void paint_stretched(const Frame& frame, const PixelBox& b, const Raster& raster, const Mapping& m,
                     const PixelBox& src, const Tint& tint) {
    // src holds x, y, w, h here.
    static thread_local std::vector<Tap> cols, rows;
    taps(b.x0, b.x1, m.x, m.w, src.x0, src.x1, m.flip_x, m.smooth, cols);
    taps(b.y0, b.y1, m.y, m.h, src.y0, src.y1, m.flip_y, m.smooth, rows);
    const bool plain = tint.plain();
    const Factors f(tint);
    for (int y = b.y0; y < b.y1; ++y) {
        const Tap& ty = rows[static_cast<std::size_t>(y - b.y0)];
        if (ty.a < 0) continue;
        const std::uint32_t* r0 = raster.row(ty.a);
        const std::uint32_t* r1 = raster.row(ty.b);
        // Columns outside both rows' runs are transparent in both.
        const int lo = std::min(raster.first_drawn(ty.a), raster.first_drawn(ty.b));
        const int hi = std::max(raster.end_drawn(ty.a), raster.end_drawn(ty.b));
        if (lo >= hi) continue;
        std::uint32_t* dst = frame.row(y);
        for (int x = b.x0; x < b.x1; ++x) {
            const Tap& tx = cols[static_cast<std::size_t>(x - b.x0)];
            if (tx.a < 0 || std::max(tx.a, tx.b) < lo || std::min(tx.a, tx.b) >= hi) continue;
            std::uint32_t p =
                m.smooth ? mix(mix(r0[tx.a], r0[tx.b], tx.w), mix(r1[tx.a], r1[tx.b], tx.w), ty.w)
                         : r0[tx.a];
            if (!plain) p = f.apply(p);
            if (p >> 24) dst[x] = over(p, dst[x]);
        }
    }
}

} // namespace

void fill(const Frame& frame, const PixelBox& box, std::uint32_t rgb) {
    const PixelBox b = intersect(box, frame.bounds());
    for (int y = b.y0; y < b.y1; ++y)
        std::fill(frame.row(y) + b.x0, frame.row(y) + b.x1, rgb | kOpaque);
}

void copy_box(const Frame& frame, const Frame& from, const PixelBox& box) {
    const PixelBox b = intersect(intersect(box, frame.bounds()), from.bounds());
    if (b.empty()) return;
    const std::size_t bytes = static_cast<std::size_t>(b.x1 - b.x0) * 4;
    for (int y = b.y0; y < b.y1; ++y)
        std::memcpy(frame.row(y) + b.x0, from.row(y) + b.x0, bytes);
}

void paint_at(const Frame& frame, const PixelBox& clip, const Raster& raster, int x, int y,
              const Tint& tint) {
    if (raster.empty() || tint.a == 0) return;
    const PixelBox b =
        intersect(intersect(clip, frame.bounds()), {x, y, x + raster.width(), y + raster.height()});
    if (b.empty()) return;
    const bool plain = tint.plain();
    const Factors f(tint);
    for (int fy = b.y0; fy < b.y1; ++fy) {
        const int ry = fy - y;
        const std::uint32_t* src = raster.row(ry);
        std::uint32_t* dst = frame.row(fy) + x; // indexed by raster column
        for (const Raster::Run* r = raster.runs_begin(ry); r != raster.runs_end(ry); ++r) {
            const int from = std::max(r->start, b.x0 - x);
            const int to = std::min(r->start + r->length, b.x1 - x);
            if (from >= to) continue;
            if (plain && r->opaque)
                std::memcpy(dst + from, src + from, static_cast<std::size_t>(to - from) * 4);
            else
                blend_row(dst + from, src + from, to - from, plain ? nullptr : &f);
        }
    }
}

PixelBox mapped_bounds(const Mapping& m) {
    double c = 1, s = 0;
    cos_sin(m.angle_cw_deg, c, s);
    const double px = m.x + m.centre_x, py = m.y + m.centre_y;
    double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
    for (const double lx : {0.0, static_cast<double>(m.w)})
        for (const double ly : {0.0, static_cast<double>(m.h)}) {
            const double dx = lx - m.centre_x, dy = ly - m.centre_y;
            const double fx = px + c * dx - s * dy, fy = py + s * dx + c * dy;
            x0 = std::min(x0, fx), x1 = std::max(x1, fx);
            y0 = std::min(y0, fy), y1 = std::max(y1, fy);
        }
    auto clamp = [](double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); };
    return {clamp(std::floor(x0)) - 1, clamp(std::floor(y0)) - 1, clamp(std::ceil(x1)) + 1,
            clamp(std::ceil(y1)) + 1};
}

void paint_mapped(const Frame& frame, const PixelBox& clip, const Raster& raster, const Mapping& m,
                  const Tint& tint) {
    if (raster.empty() || tint.a == 0 || !(m.w > 0) || !(m.h > 0)) return;
    int sx = m.src_x, sy = m.src_y, sw = m.src_w, sh = m.src_h;
    if (sw <= 0 || sh <= 0) sx = 0, sy = 0, sw = raster.width(), sh = raster.height();
    sx = std::clamp(sx, 0, raster.width() - 1);
    sy = std::clamp(sy, 0, raster.height() - 1);
    sw = std::min(sw, raster.width() - sx);
    sh = std::min(sh, raster.height() - sy);
    const PixelBox reach = mapped_bounds(m);
    const PixelBox b = intersect(intersect(clip, frame.bounds()), reach);
    if (b.empty()) return;

    double c = 1, s = 0;
    cos_sin(m.angle_cw_deg, c, s);
    if (c == 1) return paint_stretched(frame, b, raster, m, {sx, sy, sw, sh}, tint);

    // A frame pixel's centre back to the raster: undo the turn about the pivot, the mirroring
    // inside the box, then the stretch. Both source coordinates are linear in x and y.
    const double px = m.x + m.centre_x, py = m.y + m.centre_y;
    const double su = sw / static_cast<double>(m.w), sv = sh / static_cast<double>(m.h);
    const double fu = m.flip_x ? -1 : 1, fv = m.flip_y ? -1 : 1;
    // lx = c (X - px) + s (Y - py) + centre_x; ly = -s (X - px) + c (Y - py) + centre_y
    const double ux = fu * su * c, uy = fu * su * s;
    const double uk = su * (fu * (m.centre_x - c * px - s * py) + (m.flip_x ? m.w : 0));
    const double vx = -fv * sv * s, vy = fv * sv * c;
    const double vk = sv * (fv * (m.centre_y + s * px - c * py) + (m.flip_y ? m.h : 0));

    const bool plain = tint.plain();
    const Factors f(tint);
    // Steps along a row in 1/65536 pixels: each pixel's place is its row's start plus x steps,
    // exact in integers, so it does not depend on where the clip starts the row. They count
    // from the mapping's own left edge where it is on the frame, so the rounding of a step
    // adds up over the picture's width, not the frame's.
    constexpr double kOne = 65536;
    const std::int64_t du = std::llround(ux * kOne), dv = std::llround(vx * kOne);
    const auto end_u = static_cast<std::int64_t>(sw) << 16;
    const auto end_v = static_cast<std::int64_t>(sh) << 16;
    const int from = std::clamp(reach.x0, 0, frame.width);
    for (int y = b.y0; y < b.y1; ++y) {
        const double cy = y + 0.5, cx = from + 0.5;
        std::int64_t fu = std::llround((uk + uy * cy + ux * cx) * kOne);
        std::int64_t fv = std::llround((vk + vy * cy + vx * cx) * kOne);
        // The columns where both steps stay inside the part, worked out once for the row, so
        // the loop below samples without a test per pixel.
        int x0 = b.x0, x1 = b.x1;
        inside(fu, du, end_u, from, x0, x1);
        inside(fv, dv, end_v, from, x0, x1);
        if (x0 >= x1) continue;
        fu += du * (x0 - from);
        fv += dv * (x0 - from);
        static thread_local std::vector<std::uint32_t> samples;
        samples.resize(static_cast<std::size_t>(x1 - x0));
        std::uint32_t* out = samples.data();
        if (m.smooth) {
            for (int x = x0; x < x1; ++x, fu += du, fv += dv) {
                const std::int64_t gu = fu - 0x8000, gv = fv - 0x8000;
                const auto wx = static_cast<std::uint32_t>((gu >> 8) & 0xFF);
                const auto wy = static_cast<std::uint32_t>((gv >> 8) & 0xFF);
                const int c0 = static_cast<int>(gu >> 16), r = static_cast<int>(gv >> 16);
                const int ax = sx + std::max(c0, 0), bx = sx + std::min(c0 + 1, sw - 1);
                const int ay = sy + std::max(r, 0), by = sy + std::min(r + 1, sh - 1);
                const std::uint32_t* r0 = raster.row(ay);
                const std::uint32_t* r1 = raster.row(by);
                *out++ = mix(mix(r0[ax], r0[bx], wx), mix(r1[ax], r1[bx], wx), wy);
            }
        } else {
            for (int x = x0; x < x1; ++x, fu += du, fv += dv)
                *out++ =
                    raster.row(sy + static_cast<int>(fv >> 16))[sx + static_cast<int>(fu >> 16)];
        }
        blend_row(frame.row(y) + x0, samples.data(), x1 - x0, plain ? nullptr : &f);
    }
}

} // namespace lm::sdl
