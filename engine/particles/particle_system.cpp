#include "engine/particles/particle_system.h"

#include "engine/engine.h"

namespace lm {

void ParticleSystem::awake() {
    if (play_on_awake) play();
}

void ParticleSystem::play() {
    playhead_.start();
    // A new pattern each play, the same in every run.
    seed_ = object().id() * 2654435761u + (++plays_) * 40503u;
    engine().notify_particles(*this, true);
}

void ParticleSystem::stop() {
    if (!playhead_.stop()) return;
    engine().notify_particles(*this, false);
}

void ParticleSystem::advance(double dt) { playhead_.advance(dt, length, loop); }

} // namespace lm
