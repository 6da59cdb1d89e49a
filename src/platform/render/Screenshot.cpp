/*
 * Flips a bottom-up RGB image into a second buffer and hands it to stb_image_write as a PNG, after
 * checking the size and the buffer length.
 */
#include "platform/render/Screenshot.h"

#include <cstring>

// The PNG writer is compiled here and nowhere else; static keeps its symbols inside this file.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace sg {

bool writePngBottomUp(const std::string& path, int width, int height,
                      const std::vector<uint8_t>& rgb, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "empty image";
        return false;
    }
    const size_t stride = static_cast<size_t>(width) * 3;
    // Three bytes a pixel with no row padding: a 4 x 2 image has a stride of 12 and needs 24
    // bytes. A longer buffer passes and its tail is ignored.
    if (rgb.size() < stride * static_cast<size_t>(height)) {
        error = "pixel buffer too small";
        return false;
    }
    std::vector<uint8_t> flipped(stride * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[static_cast<size_t>(y) * stride],
                    &rgb[static_cast<size_t>(height - 1 - y) * stride], stride);
    if (!stbi_write_png(path.c_str(), width, height, 3, flipped.data(), static_cast<int>(stride))) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace sg
