// The entry of liblm_art.so: the two symbols the window program looks up in it.
#include "platform/sdl/art/art_parts.h"

namespace lm::sdl::art {
namespace {

class CairoArt final : public ArtLibrary {
  public:
    std::unique_ptr<SvgDocument> parse_svg(std::string_view text,
                                           std::string& error) const override {
        // The art:: is needed: a bare parse_svg would name this method and call itself without
        // end. The same holds for the methods below.
        return art::parse_svg(text, error);
    }
    std::string identity() const override { return art::identity(); }
    std::vector<std::string> files() const override { return art::files(); }
    Image compose_sheet(const std::string& title,
                        const std::vector<SheetRow>& rows) const override {
        return art::compose_sheet(title, rows);
    }
};

} // namespace
} // namespace lm::sdl::art

// load_art_library() reads this before calling the entry, so an object with another layout of
// virtual methods is never used.
extern "C" __attribute__((visibility("default"))) const std::uint32_t lm_art_version =
    lm::sdl::kArtLibraryVersion;

// The caller borrows the object and must not delete it.
extern "C" __attribute__((visibility("default"))) const lm::sdl::ArtLibrary* lm_art_library() {
    static const lm::sdl::art::CairoArt library;
    return &library;
}
