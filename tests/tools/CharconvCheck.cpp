// The number texts the game writes and reads with std::to_chars and std::from_chars, checked
// against the standard's answers. The desktop build runs it on its own library (so the table is
// the standard's); the web build runs it on its stand-ins for libc++ 13 (cmake/web/compat), under
// Node. Prints each failure and the closing "N passed, N failed".

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace {

int g_passed = 0, g_failed = 0;

void check(bool ok, const std::string& what) {
    if (ok) {
        ++g_passed;
    } else {
        ++g_failed;
        std::printf("FAIL %s\n", what.c_str());
    }
}

template <class F>
std::string shortest(F v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return r.ec == std::errc{} ? std::string(buf, r.ptr) : "(error)";
}

std::string fixed(double v, int decimals) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return r.ec == std::errc{} ? std::string(buf, r.ptr) : "(error)";
}

struct Read {
    const char* text;
    std::chars_format fmt;
    double value;  ///< NaN: the value is left as it was
    int used;      ///< characters taken
    std::errc ec;
};

template <class F>
void checkRead(const Read& c) {
    F v = F(-7.25);
    auto r = std::from_chars(c.text, c.text + std::strlen(c.text), v, c.fmt);
    const bool kept = std::isnan(c.value);
    const bool valueOk = kept ? v == F(-7.25) : v == F(c.value);
    check(valueOk && r.ptr - c.text == c.used && r.ec == c.ec,
          std::string("from_chars(\"") + c.text + "\") gave " + std::to_string(double(v)) +
              " after " + std::to_string(r.ptr - c.text) + " characters");
}

}  // namespace

int main() {
    // Shortest round trip, as prices, positions and times are printed.
    const std::pair<float, const char*> floats[] = {
        {0.0f, "0"},       {-0.0f, "-0"},
        {1.0f, "1"},       {0.1f, "0.1"},
        {12.5f, "12.5"},   {123.456f, "123.456"},
        {-3.75f, "-3.75"}, {100.0f, "100"},
        {1e-5f, "1e-05"},  {1.5e-3f, "0.0015"},
        {3e9f, "3e+09"},   {16777216.0f, "16777216"},
        {0.3f, "0.3"},     {1.0f / 3.0f, "0.33333334"},
        {65.99f, "65.99"}, {std::numeric_limits<float>::max(), "3.4028235e+38"},
    };
    for (auto [v, want] : floats)
        check(shortest(v) == want, "to_chars(float " + std::string(want) + ") gave " + shortest(v));
    const std::pair<double, const char*> doubles[] = {
        {0.1, "0.1"},
        {0.30000000000000004, "0.30000000000000004"},
        {2.5, "2.5"},
        {1e21, "1e+21"},
        {123456789012.0, "123456789012"},
        {1e-7, "1e-07"},
        {59.983333333333334, "59.983333333333334"},
    };
    for (auto [v, want] : doubles)
        check(shortest(v) == want,
              "to_chars(double " + std::string(want) + ") gave " + shortest(v));

    // Money with a fixed number of decimals.
    const struct {
        double v;
        int decimals;
        const char* want;
    } fixeds[] = {{0.0, 2, "0.00"},     {12.345, 2, "12.35"},  {2.5, 0, "2"},     {3.5, 0, "4"},
                  {-0.004, 2, "-0.00"}, {1234.5, 1, "1234.5"}, {0.125, 2, "0.12"}};
    for (const auto& c : fixeds)
        check(fixed(c.v, c.decimals) == c.want, "to_chars(" + std::to_string(c.v) + ", fixed, " +
                                                    std::to_string(c.decimals) + ") gave " +
                                                    fixed(c.v, c.decimals));

    // Reading typed and stored numbers.
    const auto general = std::chars_format::general, fix = std::chars_format::fixed;
    const double kept = std::nan("");
    const Read reads[] = {
        {"12.5", general, 12.5, 4, std::errc{}},
        {"-3", general, -3.0, 2, std::errc{}},
        {"0.75x", general, 0.75, 4, std::errc{}},
        {"1e3", general, 1000.0, 3, std::errc{}},
        {"1e3", fix, 1.0, 1, std::errc{}},
        {"2e", general, 2.0, 1, std::errc{}},
        {".5", general, 0.5, 2, std::errc{}},
        {"5.", general, 5.0, 2, std::errc{}},
        {"+1", general, kept, 0, std::errc::invalid_argument},
        {" 1", general, kept, 0, std::errc::invalid_argument},
        {".", general, kept, 0, std::errc::invalid_argument},
        {"", general, kept, 0, std::errc::invalid_argument},
        {"abc", general, kept, 0, std::errc::invalid_argument},
        {"inf", general, std::numeric_limits<double>::infinity(), 3, std::errc{}},
        {"1e999", general, kept, 5, std::errc::result_out_of_range},
    };
    for (const Read& c : reads) {
        checkRead<double>(c);
        if (std::strcmp(c.text, "1e999") != 0) checkRead<float>(c);
    }
    Read big{"1e39", general, kept, 4, std::errc::result_out_of_range};
    checkRead<float>(big);

    std::printf("charconv: %d passed, %d failed\n", g_passed, g_failed);
    return g_failed == 0 ? 0 : 1;
}
