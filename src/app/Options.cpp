/*
 * Turns the command line into an Options value for the rest of the program. parseOptions walks
 * argv from left to right and starts from the defaults in Options, so an option given twice keeps
 * its last value. Options that take a value fetch it through one small lambda, and the numeric
 * ones are checked before they are accepted. The first bad word ends the parse with a message in
 * `error` and no Options at all.
 */
#include "app/Options.h"

#include <charconv>
#include <cstring>

#include "platform/render/RenderScale.h"

namespace sg {

// The text is a string literal, so the pointer stays valid for the whole run and nobody frees it.
// The defaults quoted in it are plain words: a changed default in Options must be changed here
// too.
const char* usageText() {
    return "usage: storegame [options]\n"
           "  --headless          run without a window or sound, fixed 1/60 s steps\n"
           "  --script FILE       drive the game with a scenario script ('-' reads standard "
           "input)\n"
           "  --seed N            seed of the run's random numbers\n"
           "  --data-dir DIR      where the settings and saves live (default: the user's data "
           "folder)\n"
           "  --scene NAME        start in this scene instead of the first one\n"
           "  --screenshot FILE   window mode: save a PNG after the script ends\n"
           "  --remote-config URL where the ads configuration is fetched from (JSON over HTTP)\n"
           "  --fps-report        print a frame-time summary at the end\n"
           "  --fixed-step        window mode: each frame moves the game 1/60 s, however long it\n"
           "                      took (a scripted run plays the same on a slow machine)\n"
           "  --list-objects      print every object (path, tag, layer, active) and exit\n"
           "  --seconds S         headless without a script: play S seconds (default 10)\n"
           "  --size WxH          window size (default 1280x720)\n"
           "  --render-scale S    share of the window's resolution the 3D scene is drawn at: "
           "0.5 to 1, or auto (default: lowered while frames are slow)\n"
           "  --lighting L        point lights summed per pixel, per vertex (cheaper) or auto\n"
           "                      (default: per vertex while frames are slow; per pixel when\n"
           "                      --render-scale is fixed)\n"
           "  --dev               show the developer menu\n"
           "  --verbose           log debug lines\n"
           "  --help              this text\n";
}

namespace {
// Succeeds only when the number uses up the whole string: from_chars stops at the first character
// that does not fit, so "12" ends on the terminating zero while "12abc" ends on 'a' and is
// refused. An empty string, a sign or a number beyond 64 bits fails as well. `out` may already
// hold the 12 of "12abc" when this returns false.
bool parseU64(const char* s, uint64_t& out) {
    auto r = std::from_chars(s, s + std::strlen(s), out);
    return r.ec == std::errc{} && *r.ptr == 0;
}
// The same whole-string rule for a float; from_chars ignores the locale, so the decimal mark is
// always a point.
bool parseFloat(const char* s, float& out) {
    auto r = std::from_chars(s, s + std::strlen(s), out);
    return r.ec == std::errc{} && *r.ptr == 0;
}
}  // namespace

std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the word after the option and moves `i` onto it, so the loop's own ++i then
        // reaches the next option. With "--seed 7 --dev", `i` goes from 1 to 2 here and to 3 in
        // the loop. The word is taken as it stands, even with a leading dash, which is what lets
        // "--script -" work.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--script") {
            const char* v = value("--script");
            if (!v) return std::nullopt;
            o.script = v;
        } else if (a == "--seed") {
            const char* v = value("--seed");
            if (!v) return std::nullopt;
            if (!parseU64(v, o.seed)) {
                error = "--seed needs a whole number, got '" + std::string(v) + "'";
                return std::nullopt;
            }
            // Zero is a seed like any other and also the default, so only this flag tells a given
            // 0 from none.
            o.seedGiven = true;
        } else if (a == "--data-dir") {
            const char* v = value("--data-dir");
            if (!v) return std::nullopt;
            o.dataDir = v;
        } else if (a == "--scene") {
            const char* v = value("--scene");
            if (!v) return std::nullopt;
            o.scene = v;
        } else if (a == "--screenshot") {
            const char* v = value("--screenshot");
            if (!v) return std::nullopt;
            o.screenshot = v;
        } else if (a == "--remote-config") {
            const char* v = value("--remote-config");
            if (!v) return std::nullopt;
            o.remoteConfig = v;
        } else if (a == "--seconds") {
            const char* v = value("--seconds");
            if (!v) return std::nullopt;
            // Zero passes but negative numbers do not, which keeps the default of -1 free to mean
            // that no length was given.
            if (!parseFloat(v, o.seconds) || o.seconds < 0) {
                error = "--seconds needs a number of seconds, got '" + std::string(v) + "'";
                return std::nullopt;
            }
        } else if (a == "--size") {
            const char* v = value("--size");
            if (!v) return std::nullopt;
            // The numbers go into locals first and reach the options only after both are in range:
            // 320 to 8192 wide and 240 to 8192 high, limits included.
            int w = 0, h = 0;
            if (std::sscanf(v, "%dx%d", &w, &h) != 2 || w < 320 || h < 240 || w > 8192 ||
                h > 8192) {
                error =
                    "--size needs WIDTHxHEIGHT (at least 320x240), got '" + std::string(v) + "'";
                return std::nullopt;
            }
            o.width = w;
            o.height = h;
        } else if (a == "--render-scale") {
            const char* v = value("--render-scale");
            if (!v) return std::nullopt;
            if (!RenderScale::parse(v, o.renderScale)) {
                error = "--render-scale needs \"auto\" or a number from 0.5 to 1, got '" +
                        std::string(v) + "'";
                return std::nullopt;
            }
            // An empty renderScale means automatic whether or not the option was given; the flag
            // lets renderChoice put even that over the quality setting.
            o.renderScaleGiven = true;
        } else if (a == "--lighting") {
            const char* v = value("--lighting");
            if (!v) return std::nullopt;
            if (!RenderScale::parseLighting(v, o.lighting)) {
                error = "--lighting needs pixel, vertex or auto, got '" + std::string(v) + "'";
                return std::nullopt;
            }
            o.lightingGiven = true;
        } else if (a == "--fps-report") {
            o.fpsReport = true;
        } else if (a == "--fixed-step") {
            o.fixedStep = true;
        } else if (a == "--list-objects") {
            o.listObjects = true;
        } else if (a == "--dev") {
            o.dev = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option later in the line still gives an error
            // instead of the help.
            o.help = true;
        } else {
            error = "unknown option '" + a + "' (see --help)";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace sg
