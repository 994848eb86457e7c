#pragma once
// Where the running program's own file is. An install's pieces (the window program, the art
// library, the content) are found from it, so a copied or installed game uses its own and the
// working directory never decides what is run or loaded.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lm {

// The program's file: /proc/self/exe, else (a hidden /proc) the absolute path the kernel
// started it from (AT_EXECFN), made canonical; empty when neither is known. Never argv[0] nor
// a path relative to the working directory.
std::filesystem::path own_program();

// The rule own_program() follows, given what /proc/self/exe said (nothing when unreadable) and
// the path the program was started from (nullptr when unknown).
std::filesystem::path own_program_from(const std::optional<std::filesystem::path>& proc_exe,
                                       const char* started_from);

// Where to look for `name`, in order: beside `program`, then in each folder named relative to
// the program's folder. Nothing when `program` is empty, so every place is as absolute as the
// program is.
std::vector<std::filesystem::path> places_beside(const std::filesystem::path& program,
                                                 const std::string& name,
                                                 const std::vector<std::string>& folders = {});

} // namespace lm
