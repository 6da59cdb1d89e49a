#pragma once
// The scenario driver: plays the game from a script, one command a line (see
// docs/SCENARIOS.md). It runs between frames: before each frame the app asks it to step, and it
// runs commands until one of them has to wait for frames to pass.

#include <condition_variable>
#include <deque>
#include <functional>
#include <iosfwd>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/ScriptFinger.h"

namespace sg {

class World;

/// Where commands come from: a whole file, or standard input line by line (in the page: the
/// lines the page sends, see platform/web/PageLines).
class ScriptSource {
public:
    static std::unique_ptr<ScriptSource> fromFile(const std::string& path, std::string& error);
    static std::unique_ptr<ScriptSource> fromLines(std::vector<std::string> lines);
    static std::unique_ptr<ScriptSource> fromStdin();
    virtual ~ScriptSource() = default;
    /// Next line; false at the end. With `block` false, may also return false with
    /// `pending` set when no line is there yet.
    virtual bool next(std::string& line, bool block, bool& pending) = 0;
    /// The folder that `run FILE` names its files from (the script's own; empty: the working
    /// folder).
    virtual std::string directory() const { return {}; }
};

class ScenarioDriver {
public:
    enum class Status { Running, Done, Failed };
    struct Hooks {
        std::function<bool(const std::string&)> screenshot;  ///< window mode only
        bool interactive = false;                            ///< answer each command as it comes
        bool blockForInput = true;                           ///< headless: wait for stdin lines
        /// Window mode: the window's UI, which takes scripted taps first (headless, the UI
        /// model's rules do).
        ScriptFinger::UiPointer uiPointer;
    };

    ScenarioDriver(World& world, std::unique_ptr<ScriptSource> source, std::ostream& out,
                   Hooks hooks);
    ~ScenarioDriver();

    /// Runs commands until one waits for frames; call once before each frame.
    Status step();
    Status status() const { return m_status; }
    int exitCode() const { return m_status == Status::Failed ? 1 : 0; }
    int lineNumber() const { return m_lineNo; }

private:
    bool run(const std::vector<std::string>& tok, const std::string& line);
    bool fail(const std::string& message);
    /// `expect` and `print`; with `test` set, a check that does not hold stores false there
    /// instead of failing the script (`if`).
    bool cmdExpect(const std::vector<std::string>& tok, bool printOnly, bool* test = nullptr);
    bool cmdIf(const std::vector<std::string>& tok, const std::string& line);
    bool cmdTap(const std::vector<std::string>& tok);
    bool cmdDrag(const std::vector<std::string>& tok);
    bool cmdLook(const std::vector<std::string>& tok, bool walk);
    bool cmdCall(const std::vector<std::string>& tok);
    bool cmdSetKey(const std::vector<std::string>& tok);
    bool cmdRun(const std::vector<std::string>& tok);

    World& m_world;
    std::unique_ptr<ScriptSource> m_source;
    std::ostream& m_out;
    Hooks m_hooks;
    Status m_status = Status::Running;
    int m_lineNo = 0;
    std::string m_line;
    /// Scripts started by `run FILE`, innermost last; their lines come before the rest.
    struct Included {
        std::unique_ptr<ScriptSource> source;
        std::string name;
        int lineNo = 0;
    };
    std::vector<Included> m_included;
    // Waiting state.
    double m_waitUntilTime = -1;
    unsigned long long m_waitUntilFrame = 0;
    std::shared_ptr<struct AsyncOperation> m_waitOp;
    int m_heldKey = -1;     ///< a key `hold` keeps down until its wait is over
    ScriptFinger m_finger;  ///< `tap` and `tapxy`
};

/// Splits a command line into words; "double quoted" words may hold spaces and the escapes
/// \" \\ \n \t \xHH. Returns false with an error for an unterminated quote.
bool tokenize(const std::string& line, std::vector<std::string>& out, std::string& error);

}  // namespace sg
