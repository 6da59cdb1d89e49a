// Checks a screenshot of the gameplay scene: the image is not one colour, the 3D view shows a
// room (many colours), and the HUD strip at the top holds text-coloured (near-white) pixels on
// the dark HUD chips. Exit 0 when all hold; prints what it measured.

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <cstdio>
#include <set>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: sg_png_check FILE.png\n");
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
    // HUD strip: the top 12% of the left half, where cash, energy and level stand.
    int hudH = h * 12 / 100, white = 0, dark = 0;
    for (int y = 0; y < hudH; ++y)
        for (int x = 0; x < w / 2; ++x) {
            unsigned char* p = at(x, y);
            if (p[0] > 220 && p[1] > 220 && p[2] > 220) ++white;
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
    std::printf("%s: %dx%d, %zu colours, %zu in the view, HUD strip: %d text pixels, %d dark pixels\n",
                argv[1], w, h, colours.size(), middle.size(), white, dark);
    bool ok = colours.size() > 64 && middle.size() > 12 && white > 200 && dark > 2000;
    if (!ok) std::fprintf(stderr, "screenshot check failed\n");
    return ok ? 0 : 1;
}
