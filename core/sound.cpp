/*
 * Manages two single-instance controllers through static pointers. The music controller claims its
 * pointer in awake and stays across scene loads, while the sound controller is found or created on
 * demand. Both clear the pointer only when it is their own, so a departing duplicate leaves the
 * live one registered.
 */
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
        // Returning here leaves the pointer with the first controller, whose music carries on.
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
        auto& made = engine.world().create("SoundController").add<SoundController>();
        if (!instance_) instance_ = &made; // its awake waits while a scene is being built
    }
    return *instance_;
}

void SoundController::awake() {
    if (!instance_) instance_ = this;
}

void SoundController::SoundPlaying(std::string_view SName) {
    AudioSource& a = engine().find(SName).require<AudioSource>();
    // AudioSource::play restarts a running cue, so this test lets repeated requests leave the
    // sound undisturbed.
    if (!a.is_playing()) a.play();
}

void SoundController::SoundStop(std::string_view SName) {
    AudioSource& a = engine().find(SName).require<AudioSource>();
    if (a.is_playing()) a.stop();
}

bool SoundController::call_step_with(std::string_view step, std::string_view argument) {
    if (step == "SoundPlaying") {
        SoundPlaying(argument);
        return true;
    }
    if (step == "SoundStop") {
        SoundStop(argument);
        return true;
    }
    // False reports that the step is neither of the two that take a cue name.
    return false;
}

SoundController::~SoundController() {
    if (instance_ == this) instance_ = nullptr;
}

void SoundController::on_destroy() {
    if (instance_ == this) instance_ = nullptr;
}

} // namespace lm::game
