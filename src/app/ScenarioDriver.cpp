#include "app/ScenarioDriver.h"
#include <algorithm>

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/RefPath.h"
#include "platform/input/FirstPersonController.h"
#include "platform/input/InputState.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/Ref.h"
#include "platform/object/World.h"
#include "platform/persist/SettingsStore.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Renderables.h"
#include "platform/ui/Widgets.h"
#if defined(__EMSCRIPTEN__)
#include "platform/web/PageLines.h"
#endif

namespace sg {

// ---------------------------------------------------------------------------------------------
// Sources

namespace {

class LineSource : public ScriptSource {
public:
    explicit LineSource(std::vector<std::string> lines, std::string dir = {})
        : m_lines(std::move(lines)), m_dir(std::move(dir)) {}
    bool next(std::string& line, bool, bool& pending) override {
        pending = false;
        if (m_pos >= m_lines.size()) return false;
        line = m_lines[m_pos++];
        return true;
    }
    std::string directory() const override { return m_dir; }

private:
    std::vector<std::string> m_lines;
    std::string m_dir;
    size_t m_pos = 0;
};

/// Reads standard input on its own thread so a window keeps drawing while it waits. The thread
/// shares the lines with the source and may outlive it (std::getline cannot be interrupted; the
/// process ends it), so it keeps the shared part alive itself.
class StdinSource : public ScriptSource {
public:
    StdinSource() : m_shared(std::make_shared<Shared>()) {
        std::thread([s = m_shared] {
            std::string l;
            while (std::getline(std::cin, l)) {
                std::lock_guard lock(s->mutex);
                s->lines.push_back(l);
                s->cv.notify_one();
            }
            std::lock_guard lock(s->mutex);
            s->eof = true;
            s->cv.notify_one();
        }).detach();
    }
    bool next(std::string& line, bool block, bool& pending) override {
        Shared& s = *m_shared;
        std::unique_lock lock(s.mutex);
        if (block) s.cv.wait(lock, [&] { return !s.lines.empty() || s.eof; });
        pending = false;
        if (!s.lines.empty()) {
            line = std::move(s.lines.front());
            s.lines.pop_front();
            return true;
        }
        if (!s.eof) pending = true;
        return false;
    }

private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable cv;
        std::deque<std::string> lines;
        bool eof = false;
    };
    std::shared_ptr<Shared> m_shared;
};

}  // namespace

std::unique_ptr<ScriptSource> ScriptSource::fromFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read script '" + path + "'";
        return nullptr;
    }
    std::vector<std::string> lines;
    std::string l;
    while (std::getline(in, l)) lines.push_back(l);
    const size_t slash = path.find_last_of('/');
    return std::make_unique<LineSource>(std::move(lines),
                                        slash == std::string::npos ? "" : path.substr(0, slash));
}

std::unique_ptr<ScriptSource> ScriptSource::fromLines(std::vector<std::string> lines) {
    return std::make_unique<LineSource>(std::move(lines));
}

#if defined(__EMSCRIPTEN__)
/// In the page the lines come from the page itself (a test driving the browser sends them).
class PageSource : public ScriptSource {
public:
    bool next(std::string& line, bool, bool& pending) override {
        pending = false;
        if (pagelines::next(line)) return true;
        pending = !pagelines::ended();
        return false;
    }
};
#endif

std::unique_ptr<ScriptSource> ScriptSource::fromStdin() {
#if defined(__EMSCRIPTEN__)
    return std::make_unique<PageSource>();
#else
    return std::make_unique<StdinSource>();
#endif
}

// ---------------------------------------------------------------------------------------------
// Words

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool tokenize(const std::string& line, std::vector<std::string>& out, std::string& error) {
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        std::string w;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < line.size()) {
                    char e = line[i++];
                    switch (e) {
                        case 'n':
                            w += '\n';
                            break;
                        case 't':
                            w += '\t';
                            break;
                        case 'x':
                            if (i + 1 < line.size() && hexDigit(line[i]) >= 0 &&
                                hexDigit(line[i + 1]) >= 0) {
                                w += static_cast<char>(hexDigit(line[i]) * 16 +
                                                       hexDigit(line[i + 1]));
                                i += 2;
                            } else {
                                error = "bad \\x escape";
                                return false;
                            }
                            break;
                        default:
                            w += e;
                    }
                } else {
                    w += c;
                }
            }
            if (!closed) {
                error = "unterminated quote";
                return false;
            }
            // Mark quoted words so that `setkey` can tell "12" (a string) from 12.
            out.push_back("\x01" + w);
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                w += line[i++];
            out.push_back(w);
        }
    }
    return true;
}

namespace {

bool isQuoted(const std::string& w) {
    return !w.empty() && w[0] == '\x01';
}
std::string unquote(const std::string& w) {
    return isQuoted(w) ? w.substr(1) : w;
}

bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

/// A number a command can use: finite ("inf" and "nan" read as numbers but are none).
bool parseFinite(const std::string& s, double& out) {
    return parseNumber(s, out) && std::isfinite(out);
}

/// Waits and holds: seconds from 0 up to a long day of play.
constexpr double kMostSeconds = 1e6;  // the messages below say 1000000
bool parseSeconds(const std::string& s, double& out) {
    return parseFinite(s, out) && out >= 0 && out <= kMostSeconds;
}

/// Frames: a whole number from 0 up to a billion.
constexpr double kMostFrames = 1e9;
bool parseFrames(const std::string& s, unsigned long long& out) {
    double d = 0;
    if (!parseFinite(s, d) || d < 0 || d > kMostFrames || d != std::floor(d)) return false;
    out = static_cast<unsigned long long>(d);
    return true;
}

/// Why `arg` is not what an operation taking `kind` needs; empty when it is.
std::string argumentProblem(MethodDesc::Arg kind, const std::string& arg) {
    double d = 0;
    switch (kind) {
        case MethodDesc::Arg::Int:
            if (!parseFinite(arg, d) || d != std::floor(d) || d < -2147483648.0 || d > 2147483647.0)
                return "needs a whole number from -2147483648 to 2147483647, found '" + arg + "'";
            return {};
        case MethodDesc::Arg::Float:
            if (!parseFinite(arg, d) || std::fabs(d) > 3.4e38)
                return "needs a number, found '" + arg + "'";
            return {};
        default:
            return {};
    }
}

/// "CLASS.FIELD": the sum of that number field over every component of the class on an active
/// object of the live scenes (how many items all the boxes hold, say).
bool sumOfField(World& world, const std::string& subject, std::string& found, std::string& error) {
    const size_t dot = subject.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == subject.size()) {
        error = "sum needs CLASS.FIELD, found '" + subject + "'";
        return false;
    }
    const std::string cls = subject.substr(0, dot), name = subject.substr(dot + 1);
    double total = 0;
    bool numbers = true;
    world.forEachLiveObject([&](GameObject& o) {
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
    auto r = std::to_chars(buf, buf + sizeof buf, total);
    found.assign(buf, r.ptr);
    return true;
}

bool compare(const std::string& found, const std::string& op, const std::string& expectedWord,
             bool& ok, std::string& error) {
    std::string expected = unquote(expectedWord);
    double a = 0, b = 0;
    bool numeric = !isQuoted(expectedWord) && parseNumber(found, a) && parseNumber(expected, b);
    int c;
    if (numeric) {
        // Compare as the game stores numbers: single precision.
        float fa = static_cast<float>(a), fb = static_cast<float>(b);
        c = fa < fb ? -1 : (fa > fb ? 1 : 0);
    } else {
        c = found < expected ? -1 : (found > expected ? 1 : 0);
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
    else if (op == ">=")
        ok = c >= 0;
    else {
        error = "unknown comparison '" + op + "'";
        return false;
    }
    return true;
}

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
    if (r.kind == Resolved::Kind::Component) {
        if (auto* t = dynamic_cast<Text*>(r.component)) return out = t->text, true;
        if (auto* t = dynamic_cast<WorldText*>(r.component)) return out = t->text, true;
        if (auto* t = dynamic_cast<InputField*>(r.component)) return out = t->text(), true;
    }
    if (!o) return false;
    if (auto* t = o->getComponent<Text>()) return out = t->text, true;
    if (auto* t = o->getComponent<WorldText>()) return out = t->text, true;
    if (auto* t = o->getComponent<InputField>()) return out = t->text(), true;
    if (auto* t = o->getComponentInChildren<Text>()) return out = t->text, true;
    return false;
}

Key keyByName(const std::string& n) {
    static const std::pair<const char*, Key> kKeys[] = {
        {"W", Key::W},           {"A", Key::A},
        {"S", Key::S},           {"D", Key::D},
        {"E", Key::E},           {"T", Key::T},
        {"P", Key::P},           {"R", Key::R},
        {"Q", Key::Q},           {"Space", Key::Space},
        {"Escape", Key::Escape}, {"Shift", Key::Shift},
        {"Enter", Key::Enter},   {"Backspace", Key::Backspace},
        {"Up", Key::Up},         {"Down", Key::Down},
        {"Left", Key::Left},     {"Right", Key::Right}};
    for (auto& [name, k] : kKeys)
        if (n == name) return k;
    return Key::Unknown;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Driver

ScenarioDriver::ScenarioDriver(World& world, std::unique_ptr<ScriptSource> source,
                               std::ostream& out, Hooks hooks)
    : m_world(world),
      m_source(std::move(source)),
      m_out(out),
      m_hooks(std::move(hooks)),
      m_finger(world) {
    m_finger.setUi(m_hooks.uiPointer);
}

ScenarioDriver::~ScenarioDriver() = default;

bool ScenarioDriver::fail(const std::string& message) {
    m_out << "FAILED line " << m_lineNo;
    for (const Included& in : m_included) m_out << " > " << in.name << " line " << in.lineNo;
    m_out << ": " << m_line << "\n  " << message << std::endl;
    m_status = Status::Failed;
    return false;
}

ScenarioDriver::Status ScenarioDriver::step() {
    if (m_status != Status::Running) return m_status;
    m_finger.nextFrame();
    const Clock& clock = m_world.clock();
    if (m_waitOp) {
        if (!m_waitOp->isDone) return m_status;
        m_waitOp.reset();
        m_waitUntilFrame = clock.frame + 1;  // let the new scene's start steps run
    }
    if (m_waitUntilTime >= 0) {
        if (clock.time + 1e-9 < m_waitUntilTime) return m_status;
        m_waitUntilTime = -1;
    }
    if (m_heldKey >= 0) {
        Input::state().setKey(static_cast<Key>(m_heldKey), false);
        m_heldKey = -1;
    }
    if (clock.frame < m_waitUntilFrame) return m_status;

    while (m_status == Status::Running) {
        std::string line;
        bool pending = false;
        if (!m_included.empty()) {
            Included& in = m_included.back();
            if (!in.source->next(line, true, pending)) {
                m_included.pop_back();
                continue;
            }
            ++in.lineNo;
        } else {
            if (!m_source->next(line, m_hooks.blockForInput, pending)) {
                if (pending) return m_status;  // window mode: no command yet, keep drawing
                m_status = Status::Done;
                break;
            }
            ++m_lineNo;
        }
        m_line = line;
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        std::vector<std::string> tok;
        std::string error;
        if (!tokenize(line, tok, error)) {
            fail(error);
            break;
        }
        if (tok.empty()) continue;
        bool ok = run(tok, line);
        if (m_hooks.interactive) m_out.flush();
        if (!ok) break;
        if (m_waitOp || m_waitUntilTime >= 0 || m_waitUntilFrame > clock.frame) return m_status;
    }
    m_out.flush();
    return m_status;
}

bool ScenarioDriver::run(const std::vector<std::string>& tok, const std::string& line) {
    const std::string& cmd = tok[0];
    auto need = [&](size_t n, const char* usage) {
        if (tok.size() < n) return fail(std::string("usage: ") + usage);
        return true;
    };
    const Clock& clock = m_world.clock();

    if (cmd == "wait") {
        if (!need(2, "wait SECONDS")) return false;
        double s = 0;
        if (!parseSeconds(unquote(tok[1]), s))
            return fail("wait needs seconds, from 0 to " + std::string("1000000"));
        m_waitUntilTime = clock.time + s;
        return true;
    }
    if (cmd == "frames") {
        if (!need(2, "frames N")) return false;
        unsigned long long n = 0;
        if (!parseFrames(unquote(tok[1]), n))
            return fail("frames needs a whole count, from 0 to 1000000000");
        m_waitUntilFrame = clock.frame + n;
        return true;
    }
    if (cmd == "look" || cmd == "goto") return cmdLook(tok, cmd == "goto");
    if (cmd == "tap" || cmd == "tapxy") return cmdTap(tok);
    if (cmd == "drag") return cmdDrag(tok);
    if (cmd == "mouselook") {
        double dx = 0, dy = 0;
        if (tok.size() < 3 || !parseFinite(unquote(tok[1]), dx) ||
            !parseFinite(unquote(tok[2]), dy))
            return fail("usage: mouselook DX DY (two numbers)");
        Input::state().addMouseLook({static_cast<float>(dx), static_cast<float>(dy)});
        m_waitUntilFrame = clock.frame + 1;
        return true;
    }
    if (cmd == "key") {
        if (!need(2, "key K")) return false;
        Key k = keyByName(unquote(tok[1]));
        if (k == Key::Unknown) return fail("unknown key '" + tok[1] + "'");
        Input::state().tapKey(k);
        m_waitUntilFrame = clock.frame + 1;
        return true;
    }
    if (cmd == "hold") {
        if (!need(3, "hold K SECONDS")) return false;
        Key k = keyByName(unquote(tok[1]));
        double secs = 0;
        if (k == Key::Unknown) return fail("unknown key '" + tok[1] + "'");
        if (!parseSeconds(unquote(tok[2]), secs))
            return fail("hold needs seconds, from 0 to " + std::string("1000000"));
        Input::state().setKey(k, true);
        m_heldKey = static_cast<int>(k);
        m_waitUntilTime = clock.time + secs;
        return true;
    }
    if (cmd == "click" || cmd == "slide" || cmd == "type") {
        if (!need(cmd == "click" ? 2 : 3, "click REF | slide REF VALUE | type REF TEXT"))
            return false;
        double v = 0;
        if (cmd == "slide" && !parseFinite(unquote(tok[2]), v))
            return fail("slide needs a number, found '" + unquote(tok[2]) + "'");
        Resolved r = resolveRef(m_world, unquote(tok[1]));
        if (!r.ok()) return fail(r.error);
        GameObject* o = r.asObject();
        if (!o) return fail("'" + tok[1] + "' is not an object");
        if (cmd == "click") {
            auto* b = o->getComponent<Button>();
            if (!b) return fail("'" + o->name() + "' has no button");
            if (!b->click())
                return fail("button '" + o->name() + "' is hidden or not interactable");
            return true;
        }
        if (cmd == "slide") {
            auto* s = o->getComponent<Slider>();
            if (!s) return fail("'" + o->name() + "' has no slider");
            if (!s->playerSetValue(static_cast<float>(v)))
                return fail("slider '" + o->name() + "' is hidden or not interactable");
            s->playerRelease();  // the player lets go of the handle
            return true;
        }
        auto* f = o->getComponent<InputField>();
        if (!f) return fail("'" + o->name() + "' has no text field");
        std::string text;
        for (size_t i = 2; i < tok.size(); ++i) text += (i > 2 ? " " : "") + unquote(tok[i]);
        if (!f->playerSetText(text))
            return fail("text field '" + o->name() + "' is hidden or not interactable");
        return true;
    }
    if (cmd == "call") return cmdCall(tok);
    if (cmd == "scene") {
        if (!need(2, "scene NAME")) return false;
        std::string name = unquote(tok[1]);
        if (!m_world.hasScene(name)) return fail("no scene named '" + name + "'");
        m_waitOp = m_world.loadSceneAsync(name);
        return true;
    }
    if (cmd == "setkey") return cmdSetKey(tok);
    if (cmd == "run") return cmdRun(tok);
    if (cmd == "expect") return cmdExpect(tok, false);
    if (cmd == "print") return cmdExpect(tok, true);
    if (cmd == "if") return cmdIf(tok, line);
    if (cmd == "dump") {
        nlohmann::json j;
        if (tok.size() >= 2) {
            Resolved r = resolveRef(m_world, unquote(tok[1]));
            if (!r.ok()) return fail(r.error);
            j = dumpJson(r, 3);
        } else {
            j = nlohmann::json::array();
            m_world.forEachLiveObject([&](GameObject& o) {
                if (!o.parent()) j.push_back(dumpObject(o, 8));
            });
        }
        m_out << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
        return true;
    }
    if (cmd == "screenshot") {
        if (!need(2, "screenshot FILE")) return false;
        if (!m_hooks.screenshot) {
            log::warn("screenshot: no window in a headless run; skipped");
            return true;
        }
        if (!m_hooks.screenshot(unquote(tok[1])))
            return fail("could not write screenshot '" + tok[1] + "'");
        return true;
    }
    if (cmd == "quit") {
        m_status = Status::Done;
        return true;
    }
    return fail("unknown command '" + cmd + "'");
}

// if CHECK then COMMAND: the check is any `expect` check; the command runs only when it holds.
bool ScenarioDriver::cmdIf(const std::vector<std::string>& tok, const std::string& line) {
    const char* usage = "if CHECK then COMMAND (CHECK as for expect)";
    auto then = std::find(tok.begin() + 1, tok.end(), std::string("then"));
    if (then == tok.end() || then == tok.begin() + 1 || then + 1 == tok.end())
        return fail(std::string("usage: ") + usage);
    std::vector<std::string> check{"expect"};
    check.insert(check.end(), tok.begin() + 1, then);
    bool holds = false;
    if (!cmdExpect(check, false, &holds)) return false;
    if (!holds) return true;
    std::vector<std::string> command(then + 1, tok.end());
    if (command[0] == "if") return fail("if: one check per line");
    return run(command, line);
}

bool ScenarioDriver::cmdExpect(const std::vector<std::string>& tok, bool printOnly, bool* test) {
    const char* usage =
        printOnly
            ? "print key NAME | text REF | active REF | visible REF | field REF | tagcount TAG | "
              "sum CLASS.FIELD | exists REF | screen REF | objects | registered | time"
            : "expect key NAME OP VALUE | text REF OP VALUE | active REF true|false | "
              "visible REF true|false | exists REF true|false | field REF OP VALUE | "
              "tagcount TAG OP N | sum CLASS.FIELD OP N | objects OP N | registered OP N | "
              "time OP SECONDS";
    if (tok.size() < 2) return fail(std::string("usage: ") + usage);
    const std::string& what = tok[1];
    // The counts of everything alive take no subject: the words after them move up by one.
    const bool counts = what == "objects" || what == "registered" || what == "time";
    std::vector<std::string> shifted;
    if (counts) {
        shifted = tok;
        shifted.insert(shifted.begin() + 2, what);
    }
    const std::vector<std::string>& t = counts ? shifted : tok;
    if (t.size() < 3) return fail(std::string("usage: ") + usage);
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
            found = tapPoint(*o, Input::state().screenSize, p)
                        ? std::to_string(std::lround(p.x)) + " " + std::to_string(std::lround(p.y))
                        : "offscreen";
        } else if (what == "active" || what == "visible") {
            if (!r.ok()) return fail(r.error);
            GameObject* o = r.asObject();
            if (!o) {
                if (r.kind != Resolved::Kind::Null)
                    return fail("'" + subject + "' is not an object");
                found = "false";
            } else {
                found = (what == "active" ? o->activeSelf() : o->activeInHierarchy()) ? "true"
                                                                                      : "false";
            }
        } else {
            return fail(std::string("usage: ") + usage);
        }
    }
    if (printOnly) {
        m_out << found << std::endl;
        return true;
    }
    std::string op = "==", expected;
    if (what == "active" || what == "visible" || what == "exists") {
        if (t.size() < 4) return fail(std::string("usage: ") + usage);
        expected = t[3];
    } else {
        if (t.size() < 5) return fail(std::string("usage: ") + usage);
        op = t[3];
        expected = t[4];
    }
    bool ok = false;
    std::string error;
    if (!compare(found, op, expected, ok, error)) return fail(error);
    if (test) {
        *test = ok;
        return true;
    }
    if (!ok)
        return fail("expected " + what + (counts ? "" : " " + subject) + " " + op + " " +
                    unquote(expected) + ", found '" + found + "'");
    return true;
}

bool ScenarioDriver::cmdSetKey(const std::vector<std::string>& tok) {
    if (tok.size() < 3) return fail("usage: setkey NAME VALUE");
    std::string key = unquote(tok[1]);
    const std::string& v = tok[2];
    if (isQuoted(v)) {
        Settings::SetString(key, unquote(v));
        return true;
    }
    double d = 0;
    if (!parseFinite(v, d))
        return fail("setkey needs an integer, a float with a point or a quoted string, found '" +
                    v + "'");
    if (v.find('.') != std::string::npos) {
        Settings::SetFloat(key, static_cast<float>(d));
    } else {
        if (d < -2147483648.0 || d > 2147483647.0 || d != std::floor(d))
            return fail("integer out of range");
        Settings::SetInt(key, static_cast<int32_t>(d));
    }
    return true;
}

// run FILE: the commands of another script, in place; FILE is named from the folder of the
// script that runs it.
bool ScenarioDriver::cmdRun(const std::vector<std::string>& tok) {
    if (tok.size() < 2) return fail("usage: run FILE");
    constexpr size_t kMaxDepth = 16;
    if (m_included.size() >= kMaxDepth) return fail("run: scripts nested too deep");
    const std::string name = unquote(tok[1]);
    if (name.empty()) return fail("usage: run FILE");
    const std::string dir =
        m_included.empty() ? m_source->directory() : m_included.back().source->directory();
    const std::string path = name.front() == '/' || dir.empty() ? name : dir + "/" + name;
    std::string error;
    std::unique_ptr<ScriptSource> source = ScriptSource::fromFile(path, error);
    if (!source) return fail(error);
    m_included.push_back({std::move(source), name, 0});
    return true;
}

bool ScenarioDriver::cmdCall(const std::vector<std::string>& tok) {
    if (tok.size() < 3) return fail("usage: call REF OPERATION [ARG ...]");
    Resolved r = resolveRef(m_world, unquote(tok[1]));
    if (!r.ok()) return fail(r.error);
    std::string op = unquote(tok[2]);
    std::vector<std::string> args;
    for (size_t i = 3; i < tok.size(); ++i) args.push_back(unquote(tok[i]));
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
    const MethodDesc* m = target->classInfo().method(op);
    if (!m) return fail(target->classInfo().name + " has no operation '" + op + "'");
    if (static_cast<int>(args.size()) != m->arity)
        return fail(op + " takes " + std::to_string(m->arity) + " argument(s)");
    if (!args.empty())
        if (std::string problem = argumentProblem(m->arg, args[0]); !problem.empty())
            return fail(op + " " + problem);
    m->call(*target, args);
    return true;
}

bool ScenarioDriver::cmdTap(const std::vector<std::string>& tok) {
    InputState& in = Input::state();
    Vec2 point;
    if (tok[0] == "tapxy") {
        double x = 0, y = 0;
        if (tok.size() < 3 || !parseFinite(unquote(tok[1]), x) || !parseFinite(unquote(tok[2]), y))
            return fail("usage: tapxy X Y (two numbers)");
        point = {static_cast<float>(x), static_cast<float>(y)};
    } else {
        if (tok.size() < 2) return fail("usage: tap REF");
        Resolved r = resolveRef(m_world, unquote(tok[1]));
        if (!r.ok()) return fail(r.error);
        GameObject* o = r.asObject();
        if (!o) return fail("'" + tok[1] + "' is null");
        if (!o->getComponent<UIRect>() && !Camera::current())
            return fail("no camera to tap through");
        if (!tapPoint(*o, in.screenSize, point))
            return fail("'" + o->name() + "' is not on screen");
    }
    m_finger.tap(point);
    m_waitUntilFrame = m_world.clock().frame + 1;
    return true;
}

bool ScenarioDriver::cmdDrag(const std::vector<std::string>& tok) {
    double v[4] = {};
    if (tok.size() < 5) return fail("usage: drag X0 Y0 X1 Y1 (four numbers)");
    for (int i = 0; i < 4; ++i)
        if (!parseFinite(unquote(tok[static_cast<size_t>(i) + 1]), v[i]))
            return fail("usage: drag X0 Y0 X1 Y1 (four numbers)");
    m_finger.drag({static_cast<float>(v[0]), static_cast<float>(v[1])},
                  {static_cast<float>(v[2]), static_cast<float>(v[3])});
    // Down, moved, lifted: the script goes on once the game has seen the finger lift.
    m_waitUntilFrame = m_world.clock().frame + 3;
    return true;
}

bool ScenarioDriver::cmdLook(const std::vector<std::string>& tok, bool walk) {
    if (tok.size() < 2) return fail(walk ? "usage: goto REF" : "usage: look REF");
    Resolved r = resolveRef(m_world, unquote(tok[1]));
    if (!r.ok()) return fail(r.error);
    GameObject* target = r.asObject();
    if (!target) return fail("'" + tok[1] + "' is null");
    Camera* cam = Camera::current();
    if (!cam) return fail("no active camera");
    GameObject* camObj = cam->gameObject();
    FirstPersonController* walker = camObj->getComponentInParent<FirstPersonController>();
    Vec3 aim = aimPoint(*target);
    if (walk) {
        if (!walker) return fail("the current camera belongs to no walking player");
        GameObject* body = walker->gameObject();
        Vec3 from = body->position();
        Vec3 flat{aim.x - from.x, 0, aim.z - from.z};
        float d = flat.length();
        float stand = 1.4f;
        if (d > stand) {
            Vec3 dest = Vec3{aim.x, from.y, aim.z} - flat.normalized() * stand;
            body->setPosition(dest);
        }
    }
    if (walker)
        walker->lookAt(aim);
    else
        camObj->setRotation(Quat::lookRotation(aim - camObj->position()));
    m_waitUntilFrame = m_world.clock().frame + 1;
    return true;
}

}  // namespace sg
