// Reading the card keypad's entry and the counter's money texts and rounding.

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "checkout/CheckoutMath.h"

namespace sg {
namespace {

// Checks the checkout arithmetic on its own, with no scene or counter loaded. One table runs
// keypad texts through parseKeypadAmount, where an empty optional stands for a refused entry; the
// other checks the money texts and roundHalfEven, which settles ties on the even digit.
struct Entry {
    const char* text;
    std::optional<float> value;
};

TEST(KeypadEntry, ReadsDecimalNumbersAndRejectsEverythingElse) {
    const Entry cases[] = {
        // Good entries.
        {"8.5", 8.5f},
        {"8.50", 8.5f},
        {"8.46", 8.46f},
        {"12", 12.0f},
        {"0.5", 0.5f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {"0", 0.0f},
        {"007.25", 7.25f},
        {"123456", 123456.0f},
        {"1234.56", 1234.56f},
        {"8.5000", 8.5f},
        // Not numbers.
        {"", std::nullopt},
        {".", std::nullopt},
        {"1.2.3", std::nullopt},
        {"..5", std::nullopt},
        {"-8.5", std::nullopt},
        {"+8.5", std::nullopt},
        {"8.5e1", std::nullopt},
        {"1E5", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"infinity", std::nullopt},
        {"0x1A", std::nullopt},
        {" 8.5", std::nullopt},
        {"8,5", std::nullopt},
        {"8.5$", std::nullopt},
        // More digits than a float keeps: numbers still (the keypad calls them a wrong amount).
        {"1234567", 1234567.0f},
        {"12345.67", 12345.67f},
        {"8.5000001", 8.5000001f},
        {"99999999999999999999999999999999999999999", std::numeric_limits<float>::infinity()},
        {"0.00000000000000000000000000000000000000000000000001", 0.0f},
    };
    for (const Entry& c : cases) {
        SCOPED_TRACE(std::string("entry \"") + c.text + "\"");
        std::optional<float> got = parseKeypadAmount(c.text);
        // An assertion rather than an expectation, because the comparison below dereferences
        // `got`.
        ASSERT_EQ(got.has_value(), c.value.has_value());
        if (c.value) {
            // Compared exactly, which also works for the infinity that the overlong entry yields;
            // a difference of two infinities would be NaN.
            EXPECT_EQ(*got, *c.value);
        }
    }
}

TEST(CounterMoney, TextsAndHalfEvenRounding) {
    EXPECT_EQ(billText(8.5f), "8.5 $");
    EXPECT_EQ(billText(0.0f), "0.0 $");
    EXPECT_EQ(changeText(3.8f), "3.80 $");
    EXPECT_EQ(changeText(12.3f - 8.5f), "3.80 $");

    struct Round {
        double value;
        int decimals;
        double expected;
    };
    // 2.25, 0.125 and 0.375 are exact in binary and so real ties, going to 2.2, 0.12 and 0.38.
    // Values such as 3.8f are slightly off once widened to double, and rounding has to bring them
    // back.
    const Round cases[] = {
        {2.25, 1, 2.2}, {0.125, 2, 0.12}, {0.375, 2, 0.38}, {8.46f, 1, 8.5},
        {3.8f, 2, 3.8}, {3.79f, 2, 3.79}, {0.0, 2, 0.0},    {12.3f - 8.5f, 2, 3.8},
    };
    for (const Round& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " at " + std::to_string(c.decimals));
        // Equal amounts must come out bit for bit the same. The next check ties the result to the
        // expected value, since a function returning a constant would pass this one.
        EXPECT_EQ(roundHalfEven(c.value, c.decimals), roundHalfEven(c.expected, c.decimals));
        EXPECT_NEAR(roundHalfEven(c.value, c.decimals), c.expected, 1e-12);
    }
}

}  // namespace
}  // namespace sg
