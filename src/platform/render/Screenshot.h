#pragma once
// Writing frames to PNG files.

#include <cstdint>
#include <string>
#include <vector>

namespace sg {

/// Writes an RGB image whose rows are stored bottom row first (as glReadPixels returns them)
/// to a PNG file, top row first. False with the reason in `error` when it cannot.
bool writePngBottomUp(const std::string& path, int width, int height,
                      const std::vector<uint8_t>& rgb, std::string& error);

}  // namespace sg
