#pragma once
// Past the file-size limit (`ulimit -f`) a write raises SIGXFSZ, which ends the process unless
// it is ignored. Ignored, the write fails with EFBIG and only that file goes unwritten: a
// picture kept for the next start or a screenshot is never worth the game.
namespace lm::sdl {

// Ignores SIGXFSZ, once, unless the program handles it itself.
void let_writes_fail_past_file_size_limit();

} // namespace lm::sdl
