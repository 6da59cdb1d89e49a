// The scenario driver's table of commands, the look-up that runs a line through it, and the
// commands that act on the game (the checks, `expect`, `print` and `if`, are in
// ScenarioDriver_Checks.cpp).
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/RefPath.h"
#include "app/ScenarioDriver.h"
#include "app/ScenarioWords.h"
#include "platform/input/FirstPersonController.h"
#include "platform/input/InputState.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/persist/SettingsStore.h"
#include "platform/scene/Camera.h"
#include "platform/ui/Widgets.h"

namespace sg {

using namespace scenario;

// ---------------------------------------------------------------------------------------------
// The table

std::span<const ScenarioCommand> ScenarioDriver::commands() {
    using A = ScenarioArg;
    using D = ScenarioDriver;
    // Static, so the returned span and the pointers from findCommand stay valid for the whole run.
    // Arguments left out of `.args` are zero, which is ScenarioArg::Word, and pass unchecked. An
    // entry needs a handler, because run calls it without a test, and `.least` must cover the
    // words that the handler reads without checking the size.
    static constexpr ScenarioCommand kCommands[] = {
        {.name = "wait",
         .usage = "wait SECONDS",
         .least = 1,
         .args = {A::Seconds},
         .handler = &D::cmdWait},
        {.name = "frames",
         .usage = "frames N",
         .least = 1,
         .args = {A::Frames},
         .handler = &D::cmdFrames},
        {.name = "look", .usage = "look REF", .least = 1, .handler = &D::cmdLook},
        {.name = "goto", .usage = "goto REF", .least = 1, .handler = &D::cmdGoto},
        {.name = "tap", .usage = "tap REF", .least = 1, .handler = &D::cmdTap},
        {.name = "tapxy",
         .usage = "tapxy X Y",
         .note = "two numbers",
         .least = 2,
         .args = {A::Number, A::Number},
         .handler = &D::cmdTapXY},
        {.name = "drag",
         .usage = "drag X0 Y0 X1 Y1",
         .note = "four numbers",
         .least = 4,
         .args = {A::Number, A::Number, A::Number, A::Number},
         .handler = &D::cmdDrag},
        {.name = "mouselook",
         .usage = "mouselook DX DY",
         .note = "two numbers",
         .least = 2,
         .args = {A::Number, A::Number},
         .handler = &D::cmdMouseLook},
        {.name = "key", .usage = "key K", .least = 1, .args = {A::Key}, .handler = &D::cmdKey},
        {.name = "hold",
         .usage = "hold K SECONDS",
         .least = 2,
         .args = {A::Key, A::Seconds},
         .handler = &D::cmdHold},
        {.name = "click", .usage = "click REF", .least = 1, .handler = &D::cmdClick},
        {.name = "slide",
         .usage = "slide REF VALUE",
         .least = 2,
         .args = {A::Word, A::Number},
         .handler = &D::cmdSlide},
        {.name = "type", .usage = "type REF TEXT", .least = 2, .handler = &D::cmdType},
        {.name = "call",
         .usage = "call REF OPERATION [ARG ...]",
         .least = 2,
         .handler = &D::cmdCall},
        {.name = "scene", .usage = "scene NAME", .least = 1, .handler = &D::cmdScene},
        {.name = "setkey", .usage = "setkey NAME VALUE", .least = 2, .handler = &D::cmdSetKey},
        {.name = "expect",
         .usage = "expect key NAME OP VALUE | text REF OP VALUE | active REF true|false | "
                  "visible REF true|false | exists REF true|false | field REF OP VALUE | "
                  "tagcount TAG OP N | sum CLASS.FIELD OP N | objects OP N | registered OP N | "
                  "time OP SECONDS | screen REF OP \"X Y\"",
         .least = 1,
         .handler = &D::cmdExpect},
        {.name = "print",
         .usage = "print key NAME | text REF | active REF | visible REF | field REF | "
                  "tagcount TAG | sum CLASS.FIELD | exists REF | screen REF | objects | "
                  "registered | time",
         .least = 1,
         .handler = &D::cmdPrint},
        {.name = "run", .usage = "run FILE", .least = 1, .handler = &D::cmdRun},
        {.name = "if",
         .usage = "if CHECK then COMMAND",
         .note = "CHECK as for expect",
         .least = 3,
         .handler = &D::cmdIf},
        {.name = "dump", .usage = "dump [REF]", .handler = &D::cmdDump},
        {.name = "screenshot",
         .usage = "screenshot FILE",
         .least = 1,
         .handler = &D::cmdScreenshot},
        {.name = "quit", .usage = "quit", .handler = &D::cmdQuit},
    };
    return kCommands;
}

const ScenarioCommand* ScenarioDriver::findCommand(std::string_view name) {
    for (const ScenarioCommand& c : commands())
        if (c.name == name) return &c;
    return nullptr;
}

std::vector<std::string> ScenarioCommand::forms() const {
    std::vector<std::string> out;
    const std::string_view separator = " | ";
    std::string_view rest = usage;
    for (;;) {
        // The separator includes its spaces, so `active REF true|false` stays one form. For
        // `expect`, the first form already begins with the name, and later ones get it added:
        // `text REF OP VALUE` becomes `expect text REF OP VALUE`.
        const size_t end = rest.find(separator);
        std::string form(rest.substr(0, end));
        if (!out.empty()) form = std::string(name) + " " + form;
        out.push_back(std::move(form));
        // Has to come before remove_prefix: npos plus the separator's length would wrap round to a
        // small number, and the loop would go on with a wrong remainder.
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + separator.size());
    }
    return out;
}

std::string ScenarioCommand::usageText() const {
    std::string text = "usage: " + std::string(usage);
    if (!note.empty()) text += " (" + std::string(note) + ")";
    return text;
}

// ---------------------------------------------------------------------------------------------
// Running a line

namespace {

/// Waits and holds: seconds from 0 up to a long day of play.
constexpr double kMostSeconds = 1e6;  // the messages below say 1000000
bool parseSeconds(const std::string& s, double& out) {
    return parseFinite(s, out) && out >= 0 && out <= kMostSeconds;
}

/// Frames: a whole number from 0 up to a billion.
constexpr double kMostFrames = 1e9;
bool parseFrames(const std::string& s, unsigned long long& out) {
    double d = 0;
    // The word is read as a double and refused if it has a fraction: 2.5 differs from its floor,
    // 2. Up to a billion a double holds whole numbers exactly, so the cast below loses nothing.
    if (!parseFinite(s, d) || d < 0 || d > kMostFrames || d != std::floor(d)) return false;
    out = static_cast<unsigned long long>(d);
    return true;
}

// Names match exactly, capitals included, so `space` is not a key. The "unknown key" message lists
// them in this order. Key::Unknown must stay out of the table, because keyByName returns it for a
// name that isn't found.
constexpr std::pair<const char*, Key> kKeys[] = {
    {"W", Key::W},           {"A", Key::A},
    {"S", Key::S},           {"D", Key::D},
    {"E", Key::E},           {"T", Key::T},
    {"P", Key::P},           {"R", Key::R},
    {"Q", Key::Q},           {"Space", Key::Space},
    {"Escape", Key::Escape}, {"Shift", Key::Shift},
    {"Enter", Key::Enter},   {"Backspace", Key::Backspace},
    {"Up", Key::Up},         {"Down", Key::Down},
    {"Left", Key::Left},     {"Right", Key::Right}};

Key keyByName(const std::string& n) {
    for (auto& [name, k] : kKeys)
        if (n == name) return k;
    return Key::Unknown;
}

/// Why `word` is not what an argument of `kind` to `command` must be; empty when it is.
std::string argumentProblem(std::string_view command, ScenarioArg kind, const std::string& word) {
    // Words are judged without their quotes, so `wait "2"` passes as `wait 2` does. The handlers
    // unquote in the same way before they use the word.
    const std::string w = unquote(word);
    double d = 0;
    unsigned long long n = 0;
    switch (kind) {
        case ScenarioArg::Word:
            return {};
        case ScenarioArg::Number:
            if (parseFinite(w, d)) return {};
            return std::string(command) + " needs a number, found '" + w + "'";
        case ScenarioArg::Seconds:
            if (parseSeconds(w, d)) return {};
            return std::string(command) + " needs seconds, from 0 to 1000000";
        case ScenarioArg::Frames:
            if (parseFrames(w, n)) return {};
            return std::string(command) + " needs a whole count, from 0 to 1000000000";
        case ScenarioArg::Key: {
            if (keyByName(w) != Key::Unknown) return {};
            std::string problem = "unknown key '" + w + "' (keys:";
            for (auto& [name, k] : kKeys) problem += std::string(" ") + name;
            return problem + ")";
        }
    }
    return {};
}

/// The words' number, once the table has checked that it is one.
double numberAt(const std::vector<std::string>& tok, size_t i) {
    // The result of parseNumber is dropped, so a handler may call this only for a word that its
    // table entry marks as Number or Seconds. Word i is covered by args[i - 1].
    double d = 0;
    parseNumber(unquote(tok[i]), d);
    return d;
}

/// How many single-letter edits turn one word into the other.
size_t editDistance(std::string_view a, std::string_view b) {
    // One row of the usual edit distance table is enough. After pass i, row[j] is the cost of
    // turning the first i letters of `a` into the first j letters of `b`. The row starts as 0, 1,
    // 2 and so on, the cost of building `b` from nothing.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // Saves the previous pass's value before it is overwritten; it becomes the diagonal
            // for the next column.
            const size_t above = row[j];
            // The cheapest of dropping a letter of `a`, adding a letter of `b`, or pairing the
            // two, which costs 1 if they differ. "clik" to "click" gives 1; two swapped letters,
            // as in "tpa" for "tap", cost 2.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

/// "unknown command 'X'" with the command it is nearest to, or with them all. A quoted word
/// names no command; it is shown with its quotes.
std::string unknownCommand(const std::string& word) {
    const std::string name = unquote(word);
    const ScenarioCommand* nearest = nullptr;
    size_t best = 3;  // two edits at most, and fewer than the word has letters
    for (const ScenarioCommand& c : ScenarioDriver::commands()) {
        const size_t d = editDistance(name, c.name);
        // With both tests strict, a distance of 3 is too far and a tie keeps the command listed
        // first. The second test stops very short words from matching by replacement alone: "x" is
        // 2 edits from "if", but 2 is not below its length of 1, so the full list is shown
        // instead.
        if (d < best && d < name.size()) {
            best = d;
            nearest = &c;
        }
    }
    std::string text = "unknown command '" + (isQuoted(word) ? "\"" + name + "\"" : name) + "'";
    if (nearest)
        return text + "; did you mean '" + std::string(nearest->name) + "'? " +
               nearest->usageText();
    text += "; the commands:";
    for (const ScenarioCommand& c : ScenarioDriver::commands()) text += " " + std::string(c.name);
    return text;
}

}  // namespace

// `tok` must hold at least one word, since the first is read without a test. Lines from the script
// and the command part of an `if` both have to meet this.
bool ScenarioDriver::run(const Words& tok) {
    const ScenarioCommand* command = findCommand(tok[0]);
    if (!command) return fail(unknownCommand(tok[0]));
    // The extra 1 is for the command's own name in tok[0]. Surplus words are let through, as
    // `type` and `call` take a varying number.
    if (tok.size() < command->least + 1) return failUsage(*command);
    // Stops at the end of the line or of `args`, whichever comes first. For `hold W 2`, args[0]
    // checks "W" as a key and args[1] checks "2" as seconds; the remaining entries have no word to
    // check.
    for (size_t i = 0; i < command->args.size() && i + 1 < tok.size(); ++i)
        if (std::string problem = argumentProblem(command->name, command->args[i], tok[i + 1]);
            !problem.empty())
            return failUsage(*command, problem);
    // From here on the handler may read the words up to `least` and rely on their kinds. It
    // returns false once it has reported a failure, and true if the script may go on.
    return (this->*command->handler)(tok);
}

bool ScenarioDriver::failUsage(const ScenarioCommand& command, const std::string& problem) {
    // With a problem the message reads like "tapxy needs a number, found 'a'; usage: tapxy X Y
    // (two numbers)"; without one it is the usage alone.
    return fail(problem.empty() ? command.usageText() : problem + "; " + command.usageText());
}

bool ScenarioDriver::failUsage(std::string_view command, const std::string& problem) {
    // The look-up is dereferenced unchecked, so the name must be in the table. Callers pass fixed
    // names such as "if" and "setkey", which have to be changed along with the table entry.
    return failUsage(*findCommand(command), problem);
}

// ---------------------------------------------------------------------------------------------
// Time

bool ScenarioDriver::cmdWait(const Words& tok) {
    // Sets a deadline on the world's clock and returns at once: at time 12.5, `wait 2` gives 14.5.
    m_waitUntilTime = m_world.clock().time + numberAt(tok, 1);
    return true;
}

bool ScenarioDriver::cmdFrames(const Words& tok) {
    unsigned long long n = 0;
    // The result can be ignored because the table marks this word as Frames, so run has already
    // parsed it successfully.
    parseFrames(unquote(tok[1]), n);
    // At frame 100, `frames 3` sets the target to frame 103.
    m_waitUntilFrame = m_world.clock().frame + n;
    return true;
}

// ---------------------------------------------------------------------------------------------
// The player's devices

bool ScenarioDriver::cmdLook(const Words& tok) {
    return lookAt(tok, false);
}

bool ScenarioDriver::cmdGoto(const Words& tok) {
    return lookAt(tok, true);
}

bool ScenarioDriver::lookAt(const Words& tok, bool walk) {
    Resolved r = resolveRef(m_world, unquote(tok[1]));
    if (!r.ok()) return fail(r.error);
    GameObject* target = r.asObject();
    if (!target) return fail("'" + tok[1] + "' is null");
    Camera* cam = Camera::current();
    if (!cam) return fail("no active camera");
    GameObject* camObj = cam->gameObject();
    // Searched from the camera's object upwards. It is null when the camera doesn't belong to a
    // walking player: `look` then turns the camera itself, while `goto` fails.
    FirstPersonController* walker = camObj->getComponentInParent<FirstPersonController>();
    Vec3 aim = aimPoint(*target);
    if (walk) {
        if (!walker) return fail("the current camera belongs to no walking player");
        GameObject* body = walker->gameObject();
        Vec3 from = body->position();
        // The height is dropped, so distance is measured along the ground and the body keeps its
        // own y when it is moved.
        Vec3 flat{aim.x - from.x, 0, aim.z - from.z};
        float d = flat.length();
        float stand = 1.4f;
        // A body already within 1.4 of the target stays where it is. Otherwise it is placed, in
        // one step, 1.4 short of it on the straight line: from x = 0 with the target at x = 5, it
        // ends at x = 3.6. The test also keeps a zero-length vector away from normalized().
        if (d > stand) {
            Vec3 dest = Vec3{aim.x, from.y, aim.z} - flat.normalized() * stand;
            body->setPosition(dest);
        }
    }
    // Has to follow the move, since the direction to the target depends on where the viewer now
    // stands.
    if (walker)
        walker->lookAt(aim);
    else
        camObj->setRotation(Quat::lookRotation(aim - camObj->position()));
    // Gives the game one frame with the new view before the next command, so that a following
    // `tap` or check works on what the player would then see.
    m_waitUntilFrame = m_world.clock().frame + 1;
    return true;
}

bool ScenarioDriver::cmdTap(const Words& tok) {
    Resolved r = resolveRef(m_world, unquote(tok[1]));
    if (!r.ok()) return fail(r.error);
    GameObject* o = r.asObject();
    if (!o) return fail("'" + tok[1] + "' is null");
    // An object with a UIRect can be tapped without a camera; any other needs one to find its
    // place on the screen. Testing this first gives a clearer message than "is not on screen".
    if (!o->getComponent<UIRect>() && !Camera::current()) return fail("no camera to tap through");
    Vec2 point;
    if (!tapPoint(*o, Input::state().screenSize, point))
        return fail("'" + o->name() + "' is not on screen");
    // The finger is given a screen point and not the object, so the name of the target plays no
    // part in the tap from here on.
    m_finger.tap(point);
    m_waitUntilFrame = m_world.clock().frame + 1;
    return true;
}

bool ScenarioDriver::cmdTapXY(const Words& tok) {
    m_finger.tap({static_cast<float>(numberAt(tok, 1)), static_cast<float>(numberAt(tok, 2))});
    m_waitUntilFrame = m_world.clock().frame + 1;
    return true;
}

bool ScenarioDriver::cmdDrag(const Words& tok) {
    m_finger.drag({static_cast<float>(numberAt(tok, 1)), static_cast<float>(numberAt(tok, 2))},
                  {static_cast<float>(numberAt(tok, 3)), static_cast<float>(numberAt(tok, 4))});
    // Down, moved, lifted: the script goes on once the game has seen the finger lift.
    m_waitUntilFrame = m_world.clock().frame + 3;
    return true;
}

bool ScenarioDriver::cmdMouseLook(const Words& tok) {
    Input::state().addMouseLook(
        {static_cast<float>(numberAt(tok, 1)), static_cast<float>(numberAt(tok, 2))});
    m_waitUntilFrame = m_world.clock().frame + 1;
    return true;
}

bool ScenarioDriver::cmdKey(const Words& tok) {
    // keyByName can't return Key::Unknown here or in cmdHold, because the table's Key check has
    // already refused unknown names.
    Input::state().tapKey(keyByName(unquote(tok[1])));
    m_waitUntilFrame = m_world.clock().frame + 1;
    return true;
}

bool ScenarioDriver::cmdHold(const Words& tok) {
    const Key k = keyByName(unquote(tok[1]));
    Input::state().setKey(k, true);
    // Remembers which key to lift when the wait set below is over. There is room for one key, and
    // -1 stands for none, so the key and its deadline have to be set together.
    m_heldKey = static_cast<int>(k);
    m_waitUntilTime = m_world.clock().time + numberAt(tok, 2);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Widgets, as the player uses them

GameObject* ScenarioDriver::objectArgument(const Words& tok) {
    // Reports the failure itself, so callers just return false on null. A second call to fail
    // would report the same line twice.
    Resolved r = resolveRef(m_world, unquote(tok[1]));
    GameObject* o = r.ok() ? r.asObject() : nullptr;
    if (!r.ok())
        fail(r.error);
    else if (!o)
        fail("'" + tok[1] + "' is not an object");
    return o;
}

bool ScenarioDriver::cmdClick(const Words& tok) {
    GameObject* o = objectArgument(tok);
    if (!o) return false;
    auto* b = o->getComponent<Button>();
    if (!b) return fail("'" + o->name() + "' has no button");
    // Presses the button directly, without the finger, so its place on the screen doesn't matter;
    // the button itself refuses when hidden or not interactable. No wait is set, so the next
    // command may run before another frame passes.
    if (!b->click()) return fail("button '" + o->name() + "' is hidden or not interactable");
    return true;
}

bool ScenarioDriver::cmdSlide(const Words& tok) {
    GameObject* o = objectArgument(tok);
    if (!o) return false;
    auto* s = o->getComponent<Slider>();
    if (!s) return fail("'" + o->name() + "' has no slider");
    if (!s->playerSetValue(static_cast<float>(numberAt(tok, 2))))
        return fail("slider '" + o->name() + "' is hidden or not interactable");
    // Comes after the value is set, as a player's release would, and is not reached if the slider
    // refused the value.
    s->playerRelease();  // the player lets go of the handle
    return true;
}

bool ScenarioDriver::cmdType(const Words& tok) {
    GameObject* o = objectArgument(tok);
    if (!o) return false;
    auto* f = o->getComponent<InputField>();
    if (!f) return fail("'" + o->name() + "' has no text field");
    std::string text;
    // Joins the remaining words with single spaces, so `type Field hello there` enters "hello
    // there". Text with several spaces in a row has to be quoted.
    for (size_t i = 2; i < tok.size(); ++i) text += (i > 2 ? " " : "") + unquote(tok[i]);
    if (!f->playerSetText(text))
        return fail("text field '" + o->name() + "' is hidden or not interactable");
    return true;
}

// ---------------------------------------------------------------------------------------------
// Operations, scenes, stored keys, other scripts

namespace {

/// Why `arg` is not what an operation taking `kind` needs; empty when it is.
std::string operationArgumentProblem(MethodDesc::Arg kind, const std::string& arg) {
    double d = 0;
    switch (kind) {
        case MethodDesc::Arg::Int:
            // Refuses fractions and values outside the range of a 32-bit signed integer, so the
            // operation gets text that fits the type it asks for.
            if (!parseFinite(arg, d) || d != std::floor(d) || d < -2147483648.0 || d > 2147483647.0)
                return "needs a whole number from -2147483648 to 2147483647, found '" + arg + "'";
            return {};
        case MethodDesc::Arg::Float:
            // The limit lies just under the largest single-precision value, so a number that
            // passes stays finite as a float.
            if (!parseFinite(arg, d) || std::fabs(d) > 3.4e38)
                return "needs a number, found '" + arg + "'";
            return {};
        default:
            return {};
    }
}

}  // namespace

bool ScenarioDriver::cmdCall(const Words& tok) {
    Resolved r = resolveRef(m_world, unquote(tok[1]));
    if (!r.ok()) return fail(r.error);
    std::string op = unquote(tok[2]);
    std::vector<std::string> args;
    for (size_t i = 3; i < tok.size(); ++i) args.push_back(unquote(tok[i]));
    // A reference to a component limits the call to that component. With an object, its components
    // are searched in order and the first one that has the operation is used; name the component
    // if several have it.
    Component* target = r.kind == Resolved::Kind::Component ? r.component : nullptr;
    if (!target) {
        GameObject* o = r.asObject();
        if (!o) return fail("'" + tok[1] + "' is null");
        for (const auto& c : o->components())
            if (c->classInfo().method(op)) {
                target = c.get();
                break;
            }
        if (!target)
            return fail("no component of '" + o->name() + "' has an operation '" + op + "'");
    }
    // Repeats the look-up so that both ways of finding the target share the checks below. It can
    // be null only when the script named the component itself.
    const MethodDesc* m = target->classInfo().method(op);
    if (!m) return fail(target->classInfo().name + " has no operation '" + op + "'");
    // The count must match exactly, and is tested before the first argument is looked at or the
    // operation is called.
    if (static_cast<int>(args.size()) != m->arity)
        return fail(op + " takes " + std::to_string(m->arity) + " argument(s)");
    if (!args.empty())
        if (std::string problem = operationArgumentProblem(m->arg, args[0]); !problem.empty())
            return fail(op + " " + problem);
    // The arguments are handed over as text, without their quotes. No wait is set, so the next
    // command may see the effect within the same step.
    m->call(*target, args);
    return true;
}

bool ScenarioDriver::cmdScene(const Words& tok) {
    std::string name = unquote(tok[1]);
    // Checked before loading, so that a misspelled name fails the script on this line.
    if (!m_world.hasScene(name)) return fail("no scene named '" + name + "'");
    // Loading runs on over the coming frames; the operation is kept in the waiting state so that
    // the commands after it can be held back until it has finished.
    m_waitOp = m_world.loadSceneAsync(name);
    return true;
}

bool ScenarioDriver::cmdSetKey(const Words& tok) {
    std::string key = unquote(tok[1]);
    // Kept with its quotes, because the way the value is written picks the stored type: 3 is
    // stored as an Int, 3.0 as a Float and "3" in quotes as a String.
    const std::string& v = tok[2];
    if (isQuoted(v)) {
        Settings::SetString(key, unquote(v));
        return true;
    }
    double d = 0;
    if (!parseFinite(v, d))
        return failUsage(
            "setkey",
            "setkey needs an integer, a float with a point or a quoted string, found '" + v + "'");
    if (v.find('.') != std::string::npos) {
        Settings::SetFloat(key, static_cast<float>(d));
    } else {
        // Must come before the cast, since converting a double that doesn't fit into int32_t is
        // undefined behaviour. It also refuses a value with a fraction that was written without a
        // point.
        if (d < -2147483648.0 || d > 2147483647.0 || d != std::floor(d))
            return failUsage("setkey", "integer out of range");
        Settings::SetInt(key, static_cast<int32_t>(d));
    }
    return true;
}

// run FILE: the commands of another script, in place; FILE is named from the folder of the
// script that runs it.
bool ScenarioDriver::cmdRun(const Words& tok) {
    constexpr size_t kMaxDepth = 16;
    // Limits how deeply scripts can nest; without it, a script that runs itself could go on
    // opening files without end.
    if (m_included.size() >= kMaxDepth) return fail("run: scripts nested too deep");
    const std::string name = unquote(tok[1]);
    // Must precede the path below, where name.front() needs at least one character.
    if (name.empty()) return failUsage("run");
    const std::string dir =
        m_included.empty() ? m_source->directory() : m_included.back().source->directory();
    // With the folder "scripts", the name "login.txt" becomes "scripts/login.txt". A name starting
    // with a slash is used as it is, and with no folder the name counts from the working folder.
    const std::string path = name.front() == '/' || dir.empty() ? name : dir + "/" + name;
    std::string error;
    std::unique_ptr<ScriptSource> source = ScriptSource::fromFile(path, error);
    if (!source) return fail(error);
    // Nothing of the new script runs here. It becomes the innermost source, which the following
    // lines are taken from, and its own line count starts at 0.
    m_included.push_back({std::move(source), name, 0});
    return true;
}

// ---------------------------------------------------------------------------------------------
// Output and the end

bool ScenarioDriver::cmdDump(const Words& tok) {
    nlohmann::json j;
    if (tok.size() >= 2) {
        Resolved r = resolveRef(m_world, unquote(tok[1]));
        if (!r.ok()) return fail(r.error);
        j = dumpJson(r, 3);
    } else {
        j = nlohmann::json::array();
        m_world.forEachLiveObject([&](GameObject& o) {
            // Without a reference the result is an array with one entry for each live object that
            // has no parent; an object with a parent gets no entry of its own at the top.
            if (!o.parent()) j.push_back(dumpObject(o, 8));
        });
    }
    // An indent of -1 puts the whole result on one line, which suits a reader that takes answers
    // line by line. The replace handler swaps invalid UTF-8 for a replacement character; the
    // default would throw on it.
    m_out << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
    return true;
}

bool ScenarioDriver::cmdScreenshot(const Words& tok) {
    // Counts as success, so a script that takes screenshots also runs through without a window.
    if (!m_hooks.screenshot) {
        log::warn("screenshot: no window in a headless run; skipped");
        return true;
    }
    if (!m_hooks.screenshot(unquote(tok[1])))
        return fail("could not write screenshot '" + tok[1] + "'");
    return true;
}

bool ScenarioDriver::cmdQuit(const Words&) {
    // Ends the script as a success: exitCode gives 1 for Failed alone, so a script that quits ends
    // with 0.
    m_status = Status::Done;
    return true;
}

}  // namespace sg
