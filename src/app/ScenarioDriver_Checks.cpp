// The scenario driver's checks: `expect` compares what the game shows or holds with a value,
// `print` writes it, and `if` runs a command only when a check holds.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/RefPath.h"
#include "app/ScenarioDriver.h"
#include "app/ScenarioWords.h"
#include "platform/input/InputState.h"
#include "platform/object/GameObject.h"
#include "platform/object/Ref.h"
#include "platform/object/World.h"
#include "platform/persist/SettingsStore.h"
#include "platform/scene/Renderables.h"
#include "platform/ui/Widgets.h"

namespace sg {

using namespace scenario;

namespace {

/// "CLASS.FIELD": the sum of that number field over every component of the class on an active
/// object of the live scenes (how many items all the boxes hold, say).
bool sumOfField(World& world, const std::string& subject, std::string& found, std::string& error) {
    // The first dot splits the subject, so `Box.count` gives class "Box" and field "count". A
    // missing dot, or nothing on one side of it, is refused here, which keeps both substrings
    // below non-empty.
    const size_t dot = subject.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == subject.size()) {
        error = "sum needs CLASS.FIELD, found '" + subject + "'";
        return false;
    }
    const std::string cls = subject.substr(0, dot), name = subject.substr(dot + 1);
    double total = 0;
    // Cleared when a matching component lacks the field or holds it as something other than an Int
    // or a Float. The walk still runs to its end, and the error is raised after it, because the
    // callback has no way to return a failure.
    bool numbers = true;
    world.forEachLiveObject([&](GameObject& o) {
        // Inactive objects are left out before their components are looked at, so they add nothing
        // to the sum and can't cause the "not a number field" error either. If no active object
        // has the class, the total stays 0 and the check goes on with "0".
        if (!o.activeInHierarchy()) return;
        for (const auto& c : o.components()) {
            if (c->classInfo().name != cls) continue;
            const FieldDesc* f = c->classInfo().field(name);
            if (f && f->type->kind == FieldKind::Int)
                total += *static_cast<const int32_t*>(f->address(*c));
            else if (f && f->type->kind == FieldKind::Float)
                total += *static_cast<const float*>(f->address(*c));
            else
                numbers = false;
        }
    });
    if (!numbers) {
        error = "'" + subject + "' is not a number field";
        return false;
    }
    char buf[64];
    // to_chars writes the shortest text that reads back as the same double, so a total of 12
    // becomes "12" and not "12.000000". It adds no terminating zero, which is why the string is
    // built from the range up to r.ptr.
    auto r = std::to_chars(buf, buf + sizeof buf, total);
    found.assign(buf, r.ptr);
    return true;
}

bool isComparison(const std::string& op) {
    return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=";
}

/// Whether `found` stands in the relation `op` (one of isComparison's) to the expected word.
bool compare(const std::string& found, const std::string& op, const std::string& expectedWord,
             bool& ok, std::string& error) {
    std::string expected = unquote(expectedWord);
    double a = 0, b = 0;
    // Quotes around the expected word force a text comparison: against a found "10", the bare word
    // 10.0 matches as a number, while "10.0" in quotes does not. A side that doesn't parse as a
    // number also makes the comparison textual.
    bool numeric = !isQuoted(expectedWord) && parseNumber(found, a) && parseNumber(expected, b);
    int c;
    if (numeric) {
        // Compare as the game stores numbers: single precision.
        float fa = static_cast<float>(a), fb = static_cast<float>(b);
        c = fa < fb ? -1 : (fa > fb ? 1 : 0);
    } else {
        c = found < expected ? -1 : (found > expected ? 1 : 0);
        // Text has only equality here. An ordering such as `<` on a value that isn't a number is a
        // script error, not a check that fails to hold, so it also stops an `if`.
        if (op != "==" && op != "!=") {
            error = "'" + op + "' needs numbers, found '" + found + "'";
            return false;
        }
    }
    if (op == "==")
        ok = c == 0;
    else if (op == "!=")
        ok = c != 0;
    else if (op == "<")
        ok = c < 0;
    else if (op == "<=")
        ok = c <= 0;
    else if (op == ">")
        ok = c > 0;
    else
        ok = c >= 0;
    return true;
}

// The stored type picks the getter, so an Int key reads as "3" and a Float key in its shortest
// form. A key that isn't stored gives empty text; checkOrPrint turns that into "0" where a number
// is expected.
std::string keyText(std::string_view key) {
    switch (Settings::current().typeOf(key)) {
        case SettingsStore::KeyType::Int:
            return std::to_string(Settings::GetInt(key));
        case SettingsStore::KeyType::Float: {
            char buf[64];
            auto r = std::to_chars(buf, buf + sizeof buf, Settings::GetFloat(key));
            return std::string(buf, r.ptr);
        }
        case SettingsStore::KeyType::String:
            return Settings::GetString(key);
        default:
            return "";
    }
}

/// The text a widget shows.
bool widgetText(const Resolved& r, std::string& out) {
    GameObject* o = r.asObject();
    // A reference to one component is answered from that component if it is one of the three text
    // kinds. Otherwise the search goes on with the object, as it does for a plain object
    // reference.
    if (r.kind == Resolved::Kind::Component) {
        if (auto* t = dynamic_cast<Text*>(r.component)) return out = t->text, true;
        if (auto* t = dynamic_cast<WorldText*>(r.component)) return out = t->text, true;
        if (auto* t = dynamic_cast<InputField*>(r.component)) return out = t->text(), true;
    }
    if (!o) return false;
    if (auto* t = o->getComponent<Text>()) return out = t->text, true;
    if (auto* t = o->getComponent<WorldText>()) return out = t->text, true;
    if (auto* t = o->getComponent<InputField>()) return out = t->text(), true;
    // Tried last, so text on the object itself wins over text below it. This is what lets a check
    // name a button whose label sits on a child object.
    if (auto* t = o->getComponentInChildren<Text>()) return out = t->text, true;
    return false;
}

}  // namespace

bool ScenarioDriver::cmdExpect(const Words& tok) {
    return checkOrPrint(tok, false);
}

bool ScenarioDriver::cmdPrint(const Words& tok) {
    return checkOrPrint(tok, true);
}

// if CHECK then COMMAND: the check is any `expect` check; the command runs only when it holds.
bool ScenarioDriver::cmdIf(const Words& tok) {
    // The first word equal to `then` splits the line: `if exists Door true then click Door` gives
    // the check `expect exists Door true` and the command `click Door`. The three conditions below
    // refuse a line with no `then`, with no check before it, or with no command after it.
    auto then = std::find(tok.begin() + 1, tok.end(), std::string("then"));
    if (then == tok.end() || then == tok.begin() + 1 || then + 1 == tok.end())
        return failUsage("if");
    std::vector<std::string> check{"expect"};
    check.insert(check.end(), tok.begin() + 1, then);
    bool holds = false;
    // A false return means the check itself was bad, for example a reference that doesn't resolve,
    // and the script has already failed. A check that was understood but doesn't hold comes back
    // through `holds`, and the line then counts as done.
    if (!checkOrPrint(check, false, &holds)) return false;
    if (!holds) return true;
    std::vector<std::string> command(then + 1, tok.end());
    if (command[0] == "if") return failUsage("if", "if: one check per line");
    // The inner command goes through the same look-up and argument checks as a line of its own,
    // but not until the check holds. A mistake in it therefore stays unnoticed while the check is
    // false.
    return run(command);
}

// Works in two stages: the branches on `what` fill `found` with the value as text, then `print`
// writes it, or the operator and expected word are read and compared. A new kind of check needs a
// branch here and its form in the usage texts of `expect` and `print`.
bool ScenarioDriver::checkOrPrint(const Words& tok, bool printOnly, bool* test) {
    const std::string_view command = printOnly ? "print" : "expect";
    if (tok.size() < 2) return failUsage(command);
    const std::string& what = tok[1];
    // The counts of everything alive take no subject: the words after them move up by one.
    const bool counts = what == "objects" || what == "registered" || what == "time";
    std::vector<std::string> shifted;
    // `expect objects < 50` becomes `expect objects objects < 50`, so the operator is at index 3
    // and the expected word at index 4, as in checks that name a subject.
    if (counts) {
        shifted = tok;
        shifted.insert(shifted.begin() + 2, what);
    }
    const std::vector<std::string>& t = counts ? shifted : tok;
    if (t.size() < 3) return failUsage(command);
    std::string subject = unquote(t[2]);
    std::string found;
    if (what == "time") {
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, m_world.clock().time);
        found.assign(buf, r.ptr);
    } else if (what == "objects") {
        found = std::to_string(m_world.liveObjectCount());
    } else if (what == "registered") {
        found = std::to_string(ObjectRegistry::liveCount());
    } else if (what == "key") {
        found = keyText(subject);
        // An absent key reads as 0 or 0.0 when asked for a number, as the game reads it.
        double n = 0;
        // This lets `expect key Coins == 0` hold before the key was first stored. It needs the
        // expected word at index 4, so `print key Coins` still writes an empty line for an absent
        // key, and a quoted expected word is compared with the empty text.
        if (Settings::current().typeOf(subject) == SettingsStore::KeyType::None && t.size() >= 5 &&
            !isQuoted(t[4]) && parseNumber(t[4], n))
            found = "0";
    } else if (what == "tagcount") {
        found = std::to_string(m_world.countWithTag(subject));
    } else if (what == "sum") {
        std::string error;
        if (!sumOfField(m_world, subject, found, error)) return fail(error);
    } else {
        Resolved r = resolveRef(m_world, subject);
        if (what == "exists") {
            // A reference that names nothing is an answer here, not a failure.
            found = r.ok() && r.kind != Resolved::Kind::Null ? "true" : "false";
        } else if (what == "field") {
            if (!r.ok()) return fail(r.error);
            found = valueText(r);
        } else if (what == "text") {
            if (!r.ok()) return fail(r.error);
            if (!widgetText(r, found)) return fail("'" + subject + "' shows no text");
        } else if (what == "screen") {
            if (!r.ok()) return fail(r.error);
            GameObject* o = r.asObject();
            if (!o) return fail("'" + subject + "' is not an object");
            Vec2 p;
            // The value is two rounded whole numbers with a space between, such as "412 96", or
            // the word "offscreen". To match a position the expected value must be one quoted
            // word, which makes the comparison textual and leaves == and != as the usable
            // operators.
            found = tapPoint(*o, Input::state().screenSize, p)
                        ? std::to_string(std::lround(p.x)) + " " + std::to_string(std::lround(p.y))
                        : "offscreen";
        } else if (what == "active" || what == "visible") {
            if (!r.ok()) return fail(r.error);
            GameObject* o = r.asObject();
            if (!o) {
                // A reference that resolves to null counts as not active and not visible, so
                // `expect active REF false` holds for it. A reference to some other value that
                // isn't an object is a mistake in the script and fails.
                if (r.kind != Resolved::Kind::Null)
                    return fail("'" + subject + "' is not an object");
                found = "false";
            } else {
                found = (what == "active" ? o->activeSelf() : o->activeInHierarchy()) ? "true"
                                                                                      : "false";
            }
        } else {
            return failUsage(command);
        }
    }
    if (printOnly) {
        // endl flushes, so a program reading the output gets the answer at once.
        m_out << found << std::endl;
        return true;
    }
    std::string op = "==", expected;
    // These three take no operator: their expected word is at index 3 and `op` keeps its default
    // of ==.
    if (what == "active" || what == "visible" || what == "exists") {
        if (t.size() < 4) return failUsage(command);
        expected = t[3];
    } else {
        if (t.size() < 5) return failUsage(command);
        op = t[3];
        expected = t[4];
    }
    // Must come before compare, whose last branch treats whatever operator is left as >=.
    if (!isComparison(op)) return failUsage(command, "unknown comparison '" + op + "'");
    bool ok = false;
    std::string error;
    if (!compare(found, op, expected, ok, error)) return fail(error);
    // For `if`, an unmet check is an answer and not a failure, so the result is stored and the
    // message below is skipped.
    if (test) {
        *test = ok;
        return true;
    }
    if (!ok)
        return fail("expected " + what + (counts ? "" : " " + subject) + " " + op + " " +
                    unquote(expected) + ", found '" + found + "'");
    return true;
}

}  // namespace sg
