#include "platform/save/SaveFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <deque>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <utility>

#include "platform/persist/AtomicFile.h"
#include "platform/persist/FileAside.h"
#include "platform/persist/SettingsStore.h"
#include "platform/sys/FailPoint.h"

namespace sg::savefile {

namespace fs = std::filesystem;

namespace {

fs::path& folderOverride() {
    static fs::path p;
    return p;
}

/// The save writer: one thread at a time, started when there is something to write.
class BackgroundWriter {
public:
    ~BackgroundWriter() { waitIdle(); }

    void submit(fs::path file, std::string text) {
        std::unique_lock lock(m_mutex);
        for (Job& j : m_jobs)
            if (j.file == file) {
                j.text = std::move(text);
                return;
            }
        m_jobs.push_back({std::move(file), std::move(text)});
        if (m_running) return;
        if (m_worker.joinable()) m_worker.join();  // finished: it has set m_running false
        m_running = true;
        m_worker = std::thread([this] { run(); });
    }

    void waitIdle() {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [this] { return !m_running; });
        std::thread done = std::move(m_worker);
        lock.unlock();
        if (done.joinable()) done.join();
    }

    std::vector<std::string> takeFailures() {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_failures, {});
    }

private:
    struct Job {
        fs::path file;
        std::string text;
    };

    void run() {
        std::unique_lock lock(m_mutex);
        while (!m_jobs.empty()) {
            Job job = std::move(m_jobs.front());
            m_jobs.pop_front();
            lock.unlock();
            std::string error;
            bool ok = writeAtomically(job.file, job.text, error);
            lock.lock();
            if (!ok) m_failures.push_back(job.file.string() + ": " + error);
        }
        m_running = false;
        m_idle.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    std::vector<std::string> m_failures;
    bool m_running = false;
    std::thread m_worker;
};

BackgroundWriter& writer() {
    static BackgroundWriter w;
    return w;
}

}  // namespace

void writeInBackground(fs::path file, std::string text) {
    writer().submit(std::move(file), std::move(text));
}

void waitForWrites() {
    writer().waitIdle();
}

std::vector<std::string> takeWriteFailures() {
    return writer().takeFailures();
}

void setFolder(fs::path folder) {
    folderOverride() = std::move(folder);
}

fs::path folder() {
    if (!folderOverride().empty()) return folderOverride();
    const SettingsStore& store = Settings::current();
    if (!store.isPersistent()) return {};
    fs::path parent = store.file().parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

bool writeAtomically(const fs::path& file, std::string_view text, std::string& error) {
    return atomicfile::replace(file, text, error, "scene-save");
}

ReadResult read(const fs::path& file, std::string& text, std::string& error) {
    switch (atomicfile::read(file, text, error)) {
        case atomicfile::ReadResult::Ok:
            return ReadResult::Ok;
        case atomicfile::ReadResult::Missing:
            return ReadResult::Missing;
        case atomicfile::ReadResult::Failed:
            break;
    }
    return ReadResult::Failed;
}

bool moveAside(const fs::path& file, fs::path& aside, std::string& error) {
    return fileaside::moveAside(file, {}, aside, error);
}

}  // namespace sg::savefile
