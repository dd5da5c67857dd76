// Files the game writes (the save, the update feed) are written whole or not
// at all: the bytes go to a temporary file of a new, unique name in the same
// folder, created so that it can never follow a link or reuse a file that is
// there, flushed to the disk, renamed over the target, and the folder flushed
// too, so that the file survives a kill and a power loss alike.
#pragma once

#include <chrono>
#include <filesystem>
#include <string_view>

namespace kf {

// Writes the bytes as the whole new content of the file, replacing a link at
// its name rather than writing through it. The folder must exist. Temporary
// files that an earlier, killed write left beside the target are removed
// when they are older than `stale_after` (a write still running elsewhere
// takes milliseconds); only names this writer makes are ever removed.
// Returns false when the file could not be written; the old file is then as
// it was.
bool write_whole_file(const std::filesystem::path& target, std::string_view bytes);

inline constexpr std::chrono::seconds stale_after{60};

// The names of this target's temporary files begin with this.
std::filesystem::path temporary_prefix(const std::filesystem::path& target);

}  // namespace kf
