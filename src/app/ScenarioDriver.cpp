// The scenario driver's sources of lines, its words and its steps between frames; the
// commands themselves are in ScenarioDriver_Commands.cpp and ScenarioDriver_Checks.cpp.
#include "app/ScenarioDriver.h"

#include <condition_variable>
#include <deque>
#include <fstream>
#include <iostream>
#include <mutex>
#include <thread>

#include "platform/input/InputState.h"
#include "platform/object/World.h"
#if defined(__EMSCRIPTEN__)
#include "platform/web/PageLines.h"
#endif

namespace sg {

// ---------------------------------------------------------------------------------------------
// Sources

namespace {

// Hands out lines already in memory, so it ignores the blocking flag and never reports a pending
// line: false from next() means the end.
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
    // The thread copies the shared pointer and does not capture `this`, so the source may be
    // destroyed while getline still waits. The end of input is signalled too; otherwise a blocked
    // next() would sleep on.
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
    // Queued lines are handed out before the end of input is looked at, so the last lines are not
    // lost when both arrive together. False with `pending` set means "nothing yet", false without
    // it means "no more"; a blocking call returns only a line or the end.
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

// Reads the whole file at once, so later changes to it do not affect a running script. The
// directory is the path up to the last slash: "tests/a/run.txt" gives "tests/a", and a bare file
// name gives an empty one.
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
// The value 0 to 15 of a hex digit in either case, or -1 for any other character, which tokenize
// uses as its test.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

// Splits a line at spaces, tabs and carriage returns, the last so that files with CRLF line ends
// work. Quotes keep blanks inside one word, and an empty pair still counts as a word. On an error
// `out` may hold the words before it.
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
                            // Exactly two hex digits must follow: "\x41" is 4 * 16 + 1 = 65, the
                            // letter A.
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
                            // An escape with no meaning of its own stands for its character, which
                            // is how a quote or a backslash gets into a quoted word.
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

// Called between frames: first sees whether the waits of earlier commands are over, then runs
// lines until one of them waits, fails or the input ends. Commands that set no wait therefore all
// run within the same frame.
ScenarioDriver::Status ScenarioDriver::step() {
    if (m_status != Status::Running) return m_status;
    m_finger.nextFrame();
    const Clock& clock = m_world.clock();
    if (m_waitOp) {
        if (!m_waitOp->isDone) return m_status;
        m_waitOp.reset();
        // An operation seen done at frame 40 sets 41, so the check further down returns now and
        // the next line runs at frame 41 at the earliest.
        m_waitUntilFrame = clock.frame + 1;  // let the new scene's start steps run
    }
    if (m_waitUntilTime >= 0) {
        // The small margin counts a time as reached when rounding left it a hair below the target.
        if (clock.time + 1e-9 < m_waitUntilTime) return m_status;
        m_waitUntilTime = -1;
    }
    // The key goes up only after the waits above have ended and before another line is read, so it
    // stays down for the whole wait.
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
            // The last entry is the innermost script. When it runs out it is removed, and the loop
            // goes on with the next line of the script that included it.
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
            // Blank lines and comments are counted as well, so the number in a failure matches the
            // file.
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
        bool ok = run(tok);
        // Someone waiting for the answer to this command would not see it while it sits in the
        // buffer.
        if (m_hooks.interactive) m_out.flush();
        if (!ok) break;
        // A wait set by this command has to let the game move on, so control goes back to the
        // frame loop with the status still Running.
        if (m_waitOp || m_waitUntilTime >= 0 || m_waitUntilFrame > clock.frame) return m_status;
    }
    m_out.flush();
    return m_status;
}

}  // namespace sg
