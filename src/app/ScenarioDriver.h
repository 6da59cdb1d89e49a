#pragma once
// The scenario driver: plays the game from a script, one command a line (see
// docs/SCENARIOS.md). It runs between frames: before each frame the app asks it to step, and it
// runs commands until one of them has to wait for frames to pass.

#include <array>
#include <functional>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/ScriptFinger.h"

namespace sg {

class GameObject;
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

class ScenarioDriver;

/// What a command's argument must be, where the driver checks it before the command runs.
enum class ScenarioArg : unsigned char {
    Word,     ///< anything (a reference, a name, text: the command itself judges it)
    Number,   ///< a finite number
    Seconds,  ///< a finite number of seconds from 0 to 1000000
    Frames,   ///< a whole count of frames from 0 to 1000000000
    Key,      ///< a key's name (`key K`)
};

/// One command of the script language: its name, its words and what it does.
struct ScenarioCommand {
    using Handler = bool (ScenarioDriver::*)(const std::vector<std::string>& words);

    std::string_view name{};
    /// Its forms as docs/SCENARIOS.md writes them, " | " between them; forms after the first
    /// leave out the command's name ("expect key NAME OP VALUE | text REF OP VALUE").
    std::string_view usage{};
    /// Said after the usage when a line is bad ("two numbers").
    std::string_view note{};
    /// How many words it needs after its name; more may follow (`type` and `call` use them).
    size_t least = 0;
    /// What its first words must be, checked before it runs.
    std::array<ScenarioArg, 4> args{};
    Handler handler = nullptr;

    /// Each form in full, as the docs list it ("expect text REF OP VALUE").
    std::vector<std::string> forms() const;
    /// "usage: " and the usage, with the note in brackets.
    std::string usageText() const;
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

    /// Every command a script may give, in the order docs/SCENARIOS.md lists them.
    static std::span<const ScenarioCommand> commands();
    /// The command of that name; null when there is none.
    static const ScenarioCommand* findCommand(std::string_view name);

private:
    using Words = std::vector<std::string>;
    /// Looks the command up, checks its words against its entry and runs its handler.
    bool run(const Words& tok);
    bool fail(const std::string& message);
    /// A bad line: what is wrong with it (when more than its words' count) and the usage.
    bool failUsage(const ScenarioCommand& command, const std::string& problem = {});
    bool failUsage(std::string_view command, const std::string& problem = {});

    // The commands (ScenarioDriver_Commands.cpp; the checks in ScenarioDriver_Checks.cpp).
    bool cmdWait(const Words& tok);
    bool cmdFrames(const Words& tok);
    bool cmdLook(const Words& tok);
    bool cmdGoto(const Words& tok);
    bool cmdTap(const Words& tok);
    bool cmdTapXY(const Words& tok);
    bool cmdDrag(const Words& tok);
    bool cmdMouseLook(const Words& tok);
    bool cmdKey(const Words& tok);
    bool cmdHold(const Words& tok);
    bool cmdClick(const Words& tok);
    bool cmdSlide(const Words& tok);
    bool cmdType(const Words& tok);
    bool cmdCall(const Words& tok);
    bool cmdScene(const Words& tok);
    bool cmdSetKey(const Words& tok);
    bool cmdRun(const Words& tok);
    bool cmdExpect(const Words& tok);
    bool cmdPrint(const Words& tok);
    bool cmdIf(const Words& tok);
    bool cmdDump(const Words& tok);
    bool cmdScreenshot(const Words& tok);
    bool cmdQuit(const Words& tok);
    /// `expect` and `print`; with `test` set, a check that does not hold stores false there
    /// instead of failing the script (`if`).
    bool checkOrPrint(const Words& tok, bool printOnly, bool* test = nullptr);
    /// `look` and `goto`: turns to the object, walking up to it first with `walk`.
    bool lookAt(const Words& tok, bool walk);
    /// The object a command's first word names (`click`, `slide`, `type`); null after a failure.
    GameObject* objectArgument(const Words& tok);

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
