#include "engine/particles/particle_system.h"

#include "engine/engine.h"

namespace lm {

void ParticleSystem::awake() {
    if (play_on_awake) play();
}

void ParticleSystem::play() {
    playing_ = true;
    time_ = 0;
    // A new pattern each play, the same in every run.
    seed_ = object().id() * 2654435761u + (++plays_) * 40503u;
    engine().notify_particles(*this, true);
}

void ParticleSystem::stop() {
    if (!playing_) return;
    playing_ = false;
    engine().notify_particles(*this, false);
}

void ParticleSystem::advance(double dt) {
    if (!playing_) return;
    time_ += dt;
    if (!loop && time_ >= length) playing_ = false;
}

} // namespace lm
