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

std::string errnoText(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

using fileaside::withSuffix;

bool writeAll(int fd, std::string_view text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

/// The save writer: one thread at a time, started when there is something to write.
class BackgroundWriter {
public:
    ~BackgroundWriter() { waitIdle(); }

    void submit(fs::path file, std::string text) {
#if defined(__EMSCRIPTEN__)
        // The page has no threads: the write happens now, on the main thread.
        std::string error;
        if (!writeAtomically(file, text, error)) m_failures.push_back(file.string() + ": " + error);
#else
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
#endif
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
    std::error_code ec;
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    fs::create_directories(dir, ec);
    if (ec) {
        error = "cannot create folder " + dir.string() + ": " + ec.message();
        return false;
    }
    const fs::path tmp = withSuffix(file, ".tmp");
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errnoText("open " + tmp.string());
        return false;
    }
    bool ok = writeAll(fd, text);
    if (!ok) error = errnoText("write " + tmp.string());
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = errnoText("fsync " + tmp.string());
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errnoText("close " + tmp.string());
    }
    if (ok) failpoint::reach("scene-save-before-rename");
    if (ok && ::rename(tmp.c_str(), file.c_str()) != 0) {
        ok = false;
        error = errnoText("rename to " + file.string());
    }
    if (!ok) {
        fs::remove(tmp, ec);
        return false;
    }
    failpoint::reach("scene-save-after-rename");
    // The rename itself lives in the folder: flush it too, so the new name survives a power cut.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        (void)::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

ReadResult read(const fs::path& file, std::string& text, std::string& error) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file, ec))) return ReadResult::Missing;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file.string();
        return ReadResult::Failed;
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    if (in.bad()) {
        error = "cannot read " + file.string();
        return ReadResult::Failed;
    }
    text = std::move(buf).str();
    return ReadResult::Ok;
}

bool moveAside(const fs::path& file, fs::path& aside, std::string& error) {
    return fileaside::moveAside(file, {}, aside, error);
}

}  // namespace sg::savefile
