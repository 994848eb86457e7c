#include "platform/sdl/window.h"

#include "platform/sdl/art_library.h"
#include "platform/sdl/compositor.h"
#include "platform/sdl/png_file.h"
#include "platform/sdl/surface.h"

namespace lm::sdl {

struct Window::Impl {
    Surface surface;
    std::unique_ptr<Compositor> compositor; // while open
    Painted painted;                        // by the last draw, until it is presented
    long long painted_pixels = 0;
    bool drawn = false;
};

Window::Window() : impl_(std::make_unique<Impl>()) {}
Window::~Window() { close(); }
Window::Window(Window&&) noexcept = default;
Window& Window::operator=(Window&&) noexcept = default;

bool Window::open(const WindowOptions& options, std::string& error) {
    close();
    if (!impl_) impl_ = std::make_unique<Impl>();
    if (!impl_->surface.open(options, error)) return false;
    impl_->compositor =
        std::make_unique<Compositor>(options.asset_dir, options.art_store, options.keep_frame);
    // With no art kept from an earlier run the first frame needs the art library: it starts
    // loading now. Otherwise it waits until the first frame is shown (see present()).
    if (!impl_->compositor->cache().store().holds_any()) start_loading_art_library();
    return true;
}

bool Window::is_open() const { return impl_ && impl_->surface.is_open(); }

InputFrame Window::poll() {
    if (!is_open()) {
        InputFrame frame;
        frame.quit = true;
        return frame;
    }
    return impl_->surface.poll(impl_->compositor->camera().aspect);
}

bool Window::minimized() const { return is_open() && impl_->surface.minimized(); }

bool Window::wait_while_minimized() { return !impl_ || impl_->surface.wait_while_minimized(); }

void Window::set_fullscreen(bool on) {
    if (is_open()) impl_->surface.set_fullscreen(on);
}

bool Window::fullscreen() const { return is_open() && impl_->surface.fullscreen(); }

void Window::draw(const RenderList& list) {
    if (!is_open()) return;
    Impl& i = *impl_;
    i.drawn = true;
    int w = 0, h = 0;
    i.surface.output_size(w, h);
    i.painted = i.compositor->draw(list, w, h, [&] { return i.surface.take_frame(); });
    i.painted_pixels = i.painted.pixels;
    if (i.painted.all) i.surface.frame_painted();
}

void Window::present() {
    if (!is_open()) return;
    impl_->surface.present(impl_->painted);
    impl_->painted = {};
    // The art library (art_library.h) loads once the first frame is shown, unless its art
    // needed it sooner: loading it beside the start slowed the start down, as both map
    // memory and the kernel lets only one do so at a time.
    start_loading_art_library();
}

Image Window::capture(std::string& error) {
    Image image;
    if (is_open() && impl_->drawn) image = impl_->surface.capture();
    if (image.empty()) error = "no frame drawn yet";
    return image;
}

bool Window::save_png(const std::string& path, std::string& error) {
    const Image image = capture(error);
    return !image.empty() && write_png(path, image, error);
}

long long Window::painted_pixels() const { return impl_ ? impl_->painted_pixels : 0; }

int Window::pixel_width() const {
    int w = 0, h = 0;
    if (is_open()) impl_->surface.output_size(w, h);
    return w;
}

int Window::pixel_height() const {
    int w = 0, h = 0;
    if (is_open()) impl_->surface.output_size(w, h);
    return h;
}

void Window::close() {
    if (!impl_) return;
    impl_->compositor.reset(); // keeps what it drew new on disk first
    impl_->surface.close();
    impl_->painted = {};
    impl_->drawn = false;
}

} // namespace lm::sdl
