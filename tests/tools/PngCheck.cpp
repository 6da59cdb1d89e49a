// Checks a screenshot of the gameplay scene: the image is not one colour, the 3D view shows a
// room (many colours), and the HUD's cash chip (top left) is a dark panel with light text on it.
// Other screens name their own dark panel with text: sg_png_check FILE.png X0 Y0 X1 Y1 (a
// rectangle in percent of the width and height), or with `light` after it a light panel with
// dark text. Exit 0 when all hold; prints what it measured.

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>

int main(int argc, char** argv) {
    const bool light = argc == 7 && std::string_view(argv[6]) == "light";
    if (argc != 2 && argc != 6 && !light) {
        std::fprintf(stderr, "usage: sg_png_check FILE.png [X0 Y0 X1 Y1 (percent) [light]]\n");
        return 2;
    }
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(argv[1], &w, &h, &n, 3);
    if (!px) {
        std::fprintf(stderr, "cannot read %s: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    auto at = [&](int x, int y) { return px + (static_cast<size_t>(y) * w + x) * 3; };
    std::set<unsigned> colours;
    for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; x += 2) {
            unsigned char* p = at(x, y);
            colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        }
    // The cash chip of the HUD (top left), or the named panel: dark, holding light text.
    int x0 = w * 2 / 100, x1 = w * 17 / 100, y0 = h * 25 / 1000, y1 = h * 95 / 1000;
    if (argc >= 6) {
        auto pct = [&](int i, int size) {
            return std::clamp(std::atoi(argv[i]), 0, 100) * size / 100;
        };
        x0 = pct(2, w), y0 = pct(3, h), x1 = pct(4, w), y1 = pct(5, h);
        if (x1 <= x0 || y1 <= y0) {
            std::fprintf(stderr, "empty rectangle\n");
            stbi_image_free(px);
            return 2;
        }
    }
    int white = 0, dark = 0, area = (x1 - x0) * (y1 - y0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            unsigned char* p = at(x, y);
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++white;
            if (p[0] < 60 && p[1] < 70 && p[2] < 90) ++dark;
        }
    // Middle of the view: the room.
    std::set<unsigned> middle;
    for (int y = h / 4; y < h * 3 / 4; y += 2)
        for (int x = w / 4; x < w * 3 / 4; x += 2) {
            unsigned char* p = at(x, y);
            middle.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
        }
    stbi_image_free(px);
    // A dark panel holds light text; a light one dark text.
    const int text = light ? dark : white, face = light ? white : dark;
    std::printf("%s: %dx%d, %zu colours, %zu in the view, panel: %d text pixels, %d of %d %s\n",
                argv[1], w, h, colours.size(), middle.size(), text, face, area,
                light ? "light" : "dark");
    bool ok = colours.size() > 64 && middle.size() > 12 && text >= 20 && face * 2 > area;
    if (!ok) std::fprintf(stderr, "screenshot check failed\n");
    return ok ? 0 : 1;
}
