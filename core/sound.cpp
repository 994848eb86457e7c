#include "core/sound.h"

#include "engine/audio/audio_source.h"
#include "engine/engine.h"

namespace lm::game {

BgSoundController* BgSoundController::instance_ = nullptr;
SoundController* SoundController::instance_ = nullptr;

BgSoundController::~BgSoundController() {
    if (instance_ == this) instance_ = nullptr;
}

void BgSoundController::awake() {
    if (instance_ && instance_ != this) {
        engine().destroy(object());
        return;
    }
    instance_ = this;
    engine().keep_across_loads(object());
}

void BgSoundController::on_destroy() {
    if (instance_ == this) instance_ = nullptr;
}

SoundController& SoundController::Inst(Engine& engine) {
    if (!instance_) {
        GameObject& o = engine.world().create("SoundController");
        engine.keep_across_loads(o);
        instance_ = &o.add<SoundController>();
    }
    return *instance_;
}

void SoundController::SoundPlaying(std::string_view SName) {
    AudioSource& a = engine().find(SName).require<AudioSource>();
    if (!a.is_playing()) a.play();
}

void SoundController::SoundStop(std::string_view SName) {
    AudioSource& a = engine().find(SName).require<AudioSource>();
    if (a.is_playing()) a.stop();
}

SoundController::~SoundController() {
    if (instance_ == this) instance_ = nullptr;
}

void SoundController::on_destroy() {
    if (instance_ == this) instance_ = nullptr;
}

} // namespace lm::game
