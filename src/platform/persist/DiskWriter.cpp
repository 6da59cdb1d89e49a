#include "platform/persist/DiskWriter.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/log/Log.h"
#include "platform/persist/AtomicFile.h"
#if defined(__EMSCRIPTEN__)
#include "platform/web/PageStore.h"
#endif

namespace sg::diskwriter {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct Job {
    SettingsCommitter* store = nullptr;  ///< a settings commit when set, else a file
    std::vector<SettingWrite> writes;
    fs::path file;
    std::string text;
    FileKind kind = FileKind::Kept;
    std::string failpoints;
    bool inProgress = false;
};

/// The part of an error a player can read: what the system said, after the last ": ".
std::string shortReason(const std::string& error) {
    const size_t colon = error.rfind(": ");
    return colon == std::string::npos ? error : error.substr(colon + 2);
}

class Writer {
public:
    ~Writer() { shutdown(5s); }

    void submit(Job job) {
        std::unique_lock lock(m_mutex);
        if (!job.store && !m_jobs.empty()) {
            // The same file waiting last, not begun: the newer text replaces it. (Further up the
            // queue it may not: the jobs between it and the end were handed over after it.)
            Job& last = m_jobs.back();
            if (!last.store && !last.inProgress && last.file == job.file) {
                last.text = std::move(job.text);
                if (job.kind == FileKind::Kept) last.kind = FileKind::Kept;
                return;
            }
        }
        m_jobs.push_back(std::move(job));
#if defined(__EMSCRIPTEN__)
        // The page has no threads: the queue is written now, on the main thread (the page's
        // files live in memory; the browser's storage takes them in after the frame).
        drain(lock);
#else
        if (m_running) return;
        if (m_worker.joinable()) m_worker.join();  // finished: it has set m_running false
        m_running = true;
        m_abandon = false;
        m_worker = std::thread([this] { run(); });
#endif
    }

    std::optional<std::string> pendingText(const fs::path& file) {
        std::lock_guard lock(m_mutex);
        for (auto it = m_jobs.rbegin(); it != m_jobs.rend(); ++it)
            if (!it->store && it->file == file) return it->inProgress ? m_inFlightText : it->text;
        return std::nullopt;
    }

    bool waitIdle(std::chrono::milliseconds limit) {
        std::unique_lock lock(m_mutex);
#if defined(__EMSCRIPTEN__)
        // Nothing runs beside the page's one thread: what a wait could see written is what a
        // try now writes.
        (void)limit;
        drain(lock);
        return m_jobs.empty();
#endif
        if (!m_idle.wait_for(lock, limit, [this] { return !m_running; })) return false;
        std::thread done = std::move(m_worker);
        lock.unlock();
        if (done.joinable()) done.join();
        return true;
    }

    std::size_t discard(SettingsCommitter& store) {
        std::unique_lock lock(m_mutex);
        m_progress.wait(lock, [&] {
            return std::none_of(m_jobs.begin(), m_jobs.end(),
                                [&](const Job& j) { return j.store == &store && j.inProgress; });
        });
        std::size_t dropped = 0;
        for (auto it = m_jobs.begin(); it != m_jobs.end();) {
            if (it->store == &store) {
                dropped += it->writes.size();
                it = m_jobs.erase(it);
            } else {
                ++it;
            }
        }
        return dropped;
    }

    bool shutdown(std::chrono::milliseconds limit) {
        if (waitIdle(limit)) return true;
        std::unique_lock lock(m_mutex);
        m_abandon = true;
        m_wake.notify_all();
        std::thread worker = std::move(m_worker);
        lock.unlock();
        if (worker.joinable()) worker.join();
        lock.lock();
        std::size_t writes = 0, files = 0;
        for (const Job& j : m_jobs) {
            if (j.store)
                writes += j.writes.size();
            else
                ++files;
        }
        m_jobs.clear();
        m_running = false;
        lock.unlock();
        log::error("saving: gave up at the end with " + std::to_string(writes) +
                   " settings writes and " + std::to_string(files) +
                   " files not on the disk; the disk still holds the state before them");
        return false;
    }

    void setWritable(bool writable, std::string why) {
        std::lock_guard lock(m_mutex);
        m_writable = writable;
        m_notWritableWhy = std::move(why);
    }
    bool writable() {
        std::lock_guard lock(m_mutex);
        return m_writable;
    }
    bool refuse(const fs::path& file) {
        std::lock_guard lock(m_mutex);
        if (m_writable) return false;
        if (!m_refusalLogged) {
            m_refusalLogged = true;
            m_failures.push_back(file.string() + ": not saved, " + m_notWritableWhy);
            m_newFailures = true;
        }
        return true;
    }

    Status status() {
        std::lock_guard lock(m_mutex);
        Status s;
        s.waiting = m_jobs.size();
        s.problem = !m_problem.empty() ? m_problem : m_standing;
#if defined(__EMSCRIPTEN__)
        // In the page the folder is in memory, and the browser's storage is the disk.
        const pagestore::State page = pagestore::state();
        if (s.problem.empty()) s.problem = page.problem;
        s.forGood = page.forGood;
        if (page.waiting) s.waiting += 1;
#endif
        return s;
    }
    void noteProblem(std::string problem) {
        std::lock_guard lock(m_mutex);
        m_standing = std::move(problem);
    }

    std::vector<std::string> takeFailures() {
        std::lock_guard lock(m_mutex);
        m_newFailures = false;
        return std::exchange(m_failures, {});
    }
    bool hasNews() const {
        return m_newFailures.load(std::memory_order_relaxed);
    }
    bool takeRecovered() {
        return m_recovered.exchange(false);
    }

private:
    void run() {
        std::unique_lock lock(m_mutex);
        std::chrono::milliseconds delay{0};
        while (!m_abandon && !m_jobs.empty())
            if (!writeFront(lock, delay))
                m_wake.wait_for(lock, delay, [this] { return m_abandon; });
        m_running = false;
        m_idle.notify_all();
    }

    /// Writes whatever can be written now, in order, and leaves a job that fails at the front
    /// for the next try.
    void drain(std::unique_lock<std::mutex>& lock) {
        std::chrono::milliseconds delay{0};
        bool wrote = false;
        while (!m_jobs.empty()) {
            if (!writeFront(lock, delay)) break;
            wrote = true;
        }
#if defined(__EMSCRIPTEN__)
        // The page copies the folder into the browser's storage after this frame.
        if (wrote) pagestore::written();
#else
        (void)wrote;
#endif
    }

    /// Writes the job at the front of the queue (with the settings commits waiting right behind
    /// it, in one transaction). False when it failed and stays at the front, to be tried again
    /// after `delay`, which grows with each failure of the disk.
    bool writeFront(std::unique_lock<std::mutex>& lock, std::chrono::milliseconds& delay) {
        // References into the queue do not live across the unlocked stretch (a store that
        // closes erases its jobs behind this one); the front stays this job meanwhile.
        size_t taken = 1;
        bool done = false, busy = false;
        std::string error, what;
        m_jobs.front().inProgress = true;
        if (SettingsCommitter* store = m_jobs.front().store) {
            std::vector<SettingWrite> writes = m_jobs.front().writes;
            for (auto it = std::next(m_jobs.begin()); it != m_jobs.end() && it->store == store;
                 ++it, ++taken) {
                it->inProgress = true;
                writes.insert(writes.end(), it->writes.begin(), it->writes.end());
            }
            lock.unlock();
            const auto outcome = store->commitWrites(writes, error);
            done = outcome == SettingsCommitter::Outcome::Done;
            busy = outcome == SettingsCommitter::Outcome::Busy;
            what = "settings";
            lock.lock();
        } else {
            const fs::path file = m_jobs.front().file;
            const std::string failpoints = m_jobs.front().failpoints;
            m_inFlightText = std::move(m_jobs.front().text);
            lock.unlock();
            done = atomicfile::replace(file, m_inFlightText, error, failpoints);
            what = file.string();
            lock.lock();
            m_jobs.front().text = std::move(m_inFlightText);
            m_inFlightText.clear();
        }
        for (size_t i = 0; i < taken; ++i) m_jobs[i].inProgress = false;
        m_progress.notify_all();
        if (done) {
            m_jobs.erase(m_jobs.begin(), m_jobs.begin() + static_cast<std::ptrdiff_t>(taken));
            if (!m_problem.empty() || !m_standing.empty()) m_recovered = true;
            m_problem.clear();
            m_standing.clear();
            m_lastFailure.clear();
            delay = 0ms;
            return true;
        }
        const std::string failure = what + ": " + error;
        if (failure != m_lastFailure) {
            m_lastFailure = failure;
            m_failures.push_back(failure);
            m_newFailures = true;
        }
        if (!m_jobs.front().store && m_jobs.front().kind == FileKind::BestEffort) {
            m_jobs.pop_front();
            return true;
        }
        m_problem = busy ? std::string("another program holds the saved game") : shortReason(error);
        // A lock is tried again at once (the commit has waited for it a little already); the
        // disk at growing intervals.
        delay = busy ? std::chrono::milliseconds(5)
                     : std::clamp(delay * 2, std::chrono::milliseconds(100),
                                  std::chrono::milliseconds(2000));
        return false;
    }

    std::mutex m_mutex;
    std::condition_variable m_idle, m_wake, m_progress;
    std::deque<Job> m_jobs;
    std::string m_inFlightText;  ///< the text of the file being written (its job holds none)
    bool m_running = false;
    bool m_abandon = false;
    std::thread m_worker;
    bool m_writable = true;
    bool m_refusalLogged = false;
    std::string m_notWritableWhy;
    std::string m_problem, m_standing, m_lastFailure;
    std::vector<std::string> m_failures;
    std::atomic<bool> m_newFailures{false};
    std::atomic<bool> m_recovered{false};
};

Writer& writer() {
    static Writer w;
    return w;
}

}  // namespace

void submitSettings(SettingsCommitter& store, std::vector<SettingWrite> writes) {
    if (writes.empty()) return;
    Job job;
    job.store = &store;
    job.writes = std::move(writes);
    writer().submit(std::move(job));
}

bool submitFile(fs::path file, std::string text, FileKind kind, std::string failpoints) {
    if (writer().refuse(file)) return false;
    Job job;
    job.file = std::move(file);
    job.text = std::move(text);
    job.kind = kind;
    job.failpoints = std::move(failpoints);
    writer().submit(std::move(job));
    return true;
}

std::optional<std::string> pendingText(const fs::path& file) {
    return writer().pendingText(file);
}

bool waitIdle(std::chrono::milliseconds limit) {
    return writer().waitIdle(limit);
}

std::size_t discard(SettingsCommitter& store) {
    return writer().discard(store);
}

bool shutdown(std::chrono::milliseconds limit) {
    return writer().shutdown(limit);
}

void setWritable(bool isWritable, std::string why) {
    writer().setWritable(isWritable, std::move(why));
}

bool writable() {
    return writer().writable();
}

Status status() {
    return writer().status();
}

void noteProblem(std::string problem) {
    writer().noteProblem(std::move(problem));
}

std::vector<std::string> takeFailures() {
    return writer().takeFailures();
}

void logFailures() {
#if defined(__EMSCRIPTEN__)
    pagestore::logNews();
#endif
    Writer& w = writer();
    if (w.takeRecovered()) log::info("saving: the disk takes the game's writes again");
    if (!w.hasNews()) return;
    for (const std::string& failure : w.takeFailures())
        log::error("saving: could not save " + failure +
                   " (kept in memory and tried again until it goes through)");
}

}  // namespace sg::diskwriter
