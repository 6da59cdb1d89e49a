// Bad input through the player's own controls in the real gameplay scene: odd store names typed
// into the naming field, nonsense typed on the card keypad, the price slider pushed past its ends,
// and a storm of taps and keys, also while a scene is loading.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "checkout/CounterWorld.h"

#include "checkout/cardpaymentHandler_Cloth.h"
#include "frontend/BoardText.h"
#include "platform/input/InputState.h"
#include "platform/scene/Renderables.h"
#include "platform/time/Routine.h"
#include "store/ProductPriceHandler_Cloth.h"
#include "store/ShelfHandler_Cloth.h"

namespace sg {
namespace {

/// The first object named `name` under `root` (itself included), depth first.
GameObject* findNamed(GameObject& root, const std::string& name) {
    // The object itself is tried before its children, so of several objects with the same name the
    // one met first wins, even when it lies deeper than a later sibling.
    if (root.name() == name) return &root;
    for (const auto& ch : root.children())
        if (GameObject* hit = findNamed(*ch, name)) return hit;
    return nullptr;
}

// Adds to `out` without clearing it. Being a set, it tells which names exist below `root`, not how
// many buttons carry each.
void buttonNames(GameObject& root, std::set<std::string>& out) {
    if (root.getComponent<Button>()) out.insert(root.name());
    for (const auto& ch : root.children()) buttonNames(*ch, out);
}

/// Whether `s` is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool validUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        // Plain char may be signed: without the cast, bytes from 0x80 up would be negative, pass
        // the test below as ASCII, and broken text would count as valid.
        const auto c = static_cast<unsigned char>(s[i]);
        size_t len = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            // A continuation byte (10xxxxxx) with no lead before it ends up here, as do the bytes
            // from 0xF8 up, which start no sequence.
            return false;
        }
        // Catches a sequence cut off by the end of the text, such as a last byte 0xC3, and keeps
        // the reads of s[i + k] below in range.
        if (i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The smallest code point that needs this many bytes; anything less is overlong. C0 AF
        // decodes to 0x2F, which is below 0x80 and so refused.
        const uint32_t least = len == 2 ? 0x80 : (len == 3 ? 0x800 : 0x10000);
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

// Looking at single bytes is enough for ASCII controls: in UTF-8 the bytes of longer characters
// are all 0x80 or more. The cast keeps those bytes from turning negative and passing as controls.
bool hasControl(const std::string& s) {
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) return true;
    }
    return false;
}

class BadInput : public test::CounterWorld {
protected:
    void TearDown() override {
        // Input::state() is not a member of the fixture, so presses still queued are dropped here
        // rather than left for a later test.
        Input::state().pointerEvents.clear();
        CounterWorld::TearDown();
    }
    /// Clicks the button named `name` under `root` as the player would; false when there is none.
    static bool click(GameObject& root, const std::string& name) {
        // False also when the first object of that name has no Button, or when the button's own
        // click() returns false.
        GameObject* o = findNamed(root, name);
        Button* b = o ? o->getComponent<Button>() : nullptr;
        return b && b->click();
    }
    // Reads through `gm`, so after a scene load that pointer must be fetched again before this is
    // called. Empty shelf slots are skipped.
    void expectCountsSound() {
        EXPECT_GE(gm->totalstore_products, 0);
        for (const auto& s : gm->ShelfManagers)
            if (ShelfHandler_Cloth* shelf = s.get()) {
                EXPECT_GE(shelf->saveobjects, 0);
            }
    }
};

// ---------------------------------------------------------------------------------------------
// The naming field and its confirm

TEST_F(BadInput, OddStoreNamesAreKeptAsTheFieldTookThemAndTheBoardShowsOneCleanLine) {
    struct Case {
        const char* what;
        std::string typed;
    };
    // Some literals are split after an escape because a hex escape takes in every hex digit that
    // follows: \x8F and ABC written together would be read as one escape.
    const std::vector<Case> cases = {
        {"ten thousand letters", std::string(10000, 'W')},
        {"line break", "MAPLE\nLANE"},
        {"tab", "MAPLE\tLANE"},
        {"start of heading", "MAPLE\x01LANE"},
        {"delete", "MAPLE\x7fLANE"},
        {"only control characters", "\n\t\x01\x7f"},
        {"lone continuation bytes", std::string(10000, '\x80')},
        {"truncated sequences", "A\xE2\x82 B\xF0\x9F\x98 C\xC3"},
        {"overlong encodings", "\xC0\xAF\xE0\x80\xAF\xF0\x80\x80\xAF"},
        {"right to left",
         "\xD7\x97\xD7\xA0\xD7\x95\xD7\xAA \xD7\x91\xD7\x92\xD7\x93\xD7\x99\xD7\x9D"},
        {"right to left mark",
         "\xE2\x80\x8F"
         "ABC\xE2\x80\xAE"
         "DEF"},
        {"emoji", std::string("\xF0\x9F\x91\x95\xF0\x9F\x91\x97\xF0\x9F\x91\x96") +
                      "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"},
        {"many emoji",
         [] {
             // The string constructor repeats only a single char, so the four-byte emoji is
             // appended in a loop, giving 8000 bytes.
             std::string s;
             for (int i = 0; i < 2000; ++i) s += "\xF0\x9F\x91\x95";
             return s;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(1);
        InputField* field = gm->TextedFil.get();
        ASSERT_NE(field, nullptr);
        ASSERT_NE(gm->StoreName_Panel.get(), nullptr);
        gm->StoreName_Panel->setActive(true);  // as a tap on the board opens it
        // The field accepts even malformed text as input; what it made of it is read back from
        // text() below.
        ASSERT_TRUE(field->playerSetText(c.typed));
        EXPECT_TRUE(click(*gm->StoreName_Panel.get(), "StoreNameConfirm"));
        frames(2);

        const std::string kept = field->text();
        // The confirm stores the field's text byte for byte, stray bytes included. Cleaning
        // belongs to the board's text, which is checked separately further down.
        EXPECT_EQ(Settings::GetString("NameStore"), kept);
        EXPECT_EQ(Settings::GetInt("Storename"), 1);
        EXPECT_FALSE(gm->StoreName_Panel->activeSelf());
        // The field takes at most its limit of letters, and no letter is longer than four bytes.
        ASSERT_GT(field->characterLimit, 0);
        EXPECT_LE(kept.size(), static_cast<size_t>(field->characterLimit) * 4);
        // Bytes are compared with a limit in letters. A text has no more letters than bytes, so
        // one that passes here fits for certain and must be kept whole; for longer ones just the
        // bound above holds.
        if (c.typed.size() <= static_cast<size_t>(field->characterLimit)) {
            EXPECT_EQ(kept, c.typed);
        }

        ASSERT_NE(gm->StoreName.get(), nullptr);
        const std::string board = gm->StoreName->text;
        EXPECT_TRUE(validUtf8(board)) << board;
        EXPECT_FALSE(hasControl(board)) << board;
        // Measured by boardTextWidth(), not size(), since a letter may take up to four bytes.
        EXPECT_LE(boardTextWidth(board), kBoardWidthInLetters) << board;
    }
}

// ---------------------------------------------------------------------------------------------
// The card keypad, key by key

TEST_F(BadInput, TheKeypadHasOnlyDigitsPointClearAndConfirm) {
    load(1);
    serve(2);
    counter->totalbill_ = 12.0f;
    counter->carpay();
    ASSERT_NE(counter->CardPaymentPanel.get(), nullptr);
    std::set<std::string> names;
    buttonNames(*counter->CardPaymentPanel.get(), names);
    std::set<std::string> expected = {"KeyPoint", "ClearKey", "ConfirmKey"};
    for (char d = '0'; d <= '9'; ++d) expected.insert(std::string("Key") + d);
    // Equality works both ways: an extra button, say a minus key, fails just as a missing digit
    // does. The typing test below relies on this set of names.
    EXPECT_EQ(names, expected);
}

TEST_F(BadInput, NonsenseOnTheKeypadCompletesNoSaleAndLeavesTheCash) {
    struct Case {
        const char* what;
        std::string keys;  ///< what the player tries to type; keys the pad lacks do nothing
        bool sale;
    };
    const float bill = 12.0f;
    // "12.0.0" begins with the right amount, so a reader that stopped at the second point would
    // complete the sale. 400 nines exceed the range of a float, while 398 zeros and "12" are just
    // as long and still mean 12.
    const std::vector<Case> cases = {
        {"nothing", "", false},
        {"two points", "1.2.3", false},
        {"exponent (no such key)", "1e9", false},
        {"only points", "..........", false},
        {"points around the bill", ".12.", false},
        {"the bill then a point twice", "12.0.0", false},
        {"four hundred digits", std::string(400, '9'), false},
        {"four hundred digits of the bill", std::string(398, '0') + "12", true},
        {"the bill", "12", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(1);
        serve(2);
        // A known starting sum makes both outcomes exact: 17 after a sale, 5 without one.
        Settings::SetFloat("Totalcash", 5.0f);
        // Set after serve(2) and before carpay(), so the amount due is 12 whatever was served.
        counter->totalbill_ = bill;
        counter->carpay();
        GameObject* pad = counter->CardPaymentPanel.get();
        ASSERT_NE(pad, nullptr);
        ASSERT_TRUE(pad->activeSelf());
        auto* keypad = pad->getComponent<cardpaymentHandler_Cloth>();
        ASSERT_NE(keypad, nullptr);
        std::string typed;
        for (char k : c.keys) {
            const std::string name = k == '.' ? "KeyPoint" : std::string("Key") + k;
            // "1e9" thus arrives as "19", which is not the bill; `typed` gathers just the keys
            // that were really pressed.
            if (!findNamed(*pad, name))
                continue;  // the player cannot press a key that is not there
            ASSERT_TRUE(click(*pad, name));
            typed += k;
        }
        // The pad takes every key as it comes, a second point or the four hundredth digit
        // included; the entry is judged at ConfirmKey.
        EXPECT_EQ(keypad->currentinput, typed);
        // True here means that the button took the click, not that the sale went through, so it is
        // expected in every case.
        EXPECT_TRUE(click(*pad, "ConfirmKey"));
        frames(1);
        if (c.sale) {
            EXPECT_FALSE(pad->activeSelf());
            EXPECT_FLOAT_EQ(Settings::GetFloat("Totalcash"), 5.0f + bill);
        } else {
            EXPECT_TRUE(pad->activeSelf()) << "the card panel stays up for another try";
            EXPECT_FLOAT_EQ(Settings::GetFloat("Totalcash"), 5.0f);
            EXPECT_EQ(keypad->currentinput, typed) << "the entry stays until the player clears it";
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The price slider past its ends

TEST_F(BadInput, ThePriceStaysAFiniteNumberInTheSlidersRange) {
    const float inf = std::numeric_limits<float>::infinity();
    const float cases[] = {-1.0f,
                           0.0f,
                           9.999f,
                           10.0f,
                           14.0f,
                           14.001f,
                           1e30f,
                           -1e30f,
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::lowest(),
                           std::numeric_limits<float>::denorm_min(),
                           inf,
                           -inf,
                           std::numeric_limits<float>::quiet_NaN(),
                           -std::numeric_limits<float>::quiet_NaN()};
    for (float v : cases) {
        SCOPED_TRACE("moved to " + std::to_string(v));
        load(1);
        ASSERT_NE(gm->SetItemPrice_Panel.get(), nullptr);
        gm->SetItemPrice_Panel->setActive(true);
        Slider* slider = gm->NewPrice_Slider.get();
        ASSERT_NE(slider, nullptr);
        ASSERT_GT(gm->Itemprice_.size(), 5u);
        ProductPriceHandler_Cloth* record = gm->Itemprice_[5].get();
        ASSERT_NE(record, nullptr);
        // Cost and price must be in the record before UpdatePricess(5), which sets the slider's
        // range from it: 10 to 14 for a cost of 10.
        record->costitem = 10.0f;
        record->SetOwn_Price = 12.0f;
        gm->UpdatePricess(5);
        ASSERT_FLOAT_EQ(slider->minValue(), 10.0f);
        ASSERT_FLOAT_EQ(slider->maxValue(), 14.0f);

        EXPECT_TRUE(slider->playerSetValue(v));
        frames(1);
        // NaN would fail both range checks as well, but isfinite() tells that failure apart from a
        // price merely out of range.
        for (float stored : {slider->value(), record->SetOwn_Price}) {
            EXPECT_TRUE(std::isfinite(stored)) << stored;
            EXPECT_GE(stored, 10.0f);
            EXPECT_LE(stored, 14.0f);
        }
        // The record must follow the slider: a price left at 12 would pass the range checks, yet
        // differ from a slider moved to 10.
        EXPECT_FLOAT_EQ(record->SetOwn_Price, slider->value());
    }
}

// ---------------------------------------------------------------------------------------------
// Taps and keys by the hundred, and during a load

/// Where taps land: all over the screen, on its edges, off it and at no point at all.
std::vector<Vec2> tapPoints() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<Vec2> points;
    // The remainders keep each point on the 1280 by 720 screen and scatter them: i = 10 gives 1370
    // % 1280 = 90 and 590.
    for (int i = 0; i < 90; ++i)
        points.push_back(
            {static_cast<float>((i * 137) % 1280), static_cast<float>((i * 59) % 720)});
    // The centre is listed twice, so two taps hit the same spot within one frame.
    for (Vec2 p : {Vec2{0, 0}, Vec2{1280, 720}, Vec2{-5000, 360}, Vec2{640, 99999}, Vec2{nan, 360},
                   Vec2{640, nan}, Vec2{inf, -inf}, Vec2{640, 360}, Vec2{640, 360}, Vec2{1e30f, 0}})
        points.push_back(p);
    return points;
}

// Each point gets an id of its own, with press and release queued in the same frame, so callers
// must leave at least points.size() ids free from `firstId` on.
void pressAll(const std::vector<Vec2>& points, int32_t firstId) {
    InputState& in = Input::state();
    int32_t id = firstId;
    for (Vec2 p : points) {
        in.pointerEvents.push_back({PointerEvent::Press, id, p, false});
        in.pointerEvents.push_back({PointerEvent::Release, id, p, false});
        ++id;
    }
    for (Key k : {Key::E, Key::T, Key::P, Key::R, Key::Q, Key::Space, Key::Enter, Key::Escape})
        in.tapKey(k);
}

TEST_F(BadInput, AHundredTapsInOneFrameOrDuringALoadBreakNoCount) {
    enum class When { InPlay, WhileLoading };
    for (When when : {When::InPlay, When::WhileLoading}) {
        SCOPED_TRACE(when == When::InPlay ? "in play" : "while loading");
        load(1);
        Input::state().screenSize = {1280, 720};
        const std::vector<Vec2> points = tapPoints();
        ASSERT_EQ(points.size(), 100u);
        std::shared_ptr<AsyncOperation> op;
        // Started after load(1), so the taps arrive while the next scene is still on its way; in
        // play `op` stays null.
        if (when == When::WhileLoading) op = world->loadSceneAsync("GamePlay_Manager");
        for (int f = 0; f < 30; ++f) {
            Input::state().beginFrame();
            // Frame 0 uses ids 1 to 100, frame 1 ids 1001 to 1100, so no id comes back in a later
            // frame. Events are queued after beginFrame() and before the tick that handles them.
            pressAll(points, 1 + f * 1000);
            world->tick(dt);
        }
        Input::state().beginFrame();
        // Lets go of what is still held, so that the two closing frames run without new input.
        Input::state().releaseAll();
        frames(2);
        if (op) {
            EXPECT_TRUE(op->isDone);
        }
        // The load may have put another manager in place, so the fixture's pointer is renewed
        // before the counts are read through it.
        gm = GpManager_Cloth::instance.get();
        ASSERT_NE(gm, nullptr);
        expectCountsSound();
    }
}

}  // namespace
}  // namespace sg
