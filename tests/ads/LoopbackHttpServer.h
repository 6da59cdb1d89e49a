/*
 * Gives tests a real HTTP peer. The constructor binds and listens before starting the thread, so
 * url() can be used at once. The thread takes connections one at a time, reads the request head,
 * copies the current answer under the mutex and sends it. Destruction raises the stop flag, which
 * the waiting loops check.
 */
#pragma once
// A tiny HTTP server on 127.0.0.1 for tests: every request gets the same answer (status, body,
// and an optional delay before answering). It runs on its own thread until destroyed.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace sg::test {

class LoopbackHttpServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
        int delayMs = 0;
    };

    explicit LoopbackHttpServer(Answer answer) : m_answer(std::move(answer)) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port; getsockname below reads it back.
        addr.sin_port = 0;
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(m_fd, 8);
        socklen_t len = sizeof addr;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { run(); });
    }
    ~LoopbackHttpServer() {
        m_stop = true;
        // The join comes before the close because the thread uses the listening socket until it
        // ends.
        if (m_thread.joinable()) m_thread.join();
        ::close(m_fd);
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    std::string url(const std::string& path = "/config") const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    int requests() const { return m_requests; }
    // A request already waiting out its delay keeps the answer it copied; later ones get the new
    // answer.
    void setAnswer(Answer a) {
        std::lock_guard lock(m_mutex);
        m_answer = std::move(a);
    }

    /// An address where nothing listens (a port that was just free).
    static std::string unusedUrl() {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        int port = ntohs(addr.sin_port);
        ::close(fd);
        return "http://127.0.0.1:" + std::to_string(port) + "/config";
    }

private:
    void run() {
        while (!m_stop) {
            pollfd p{m_fd, POLLIN, 0};
            // The 20 ms limit lets the loop notice a stop even when nobody connects.
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(m_fd, nullptr, nullptr);
            if (c < 0) continue;
            serve(c);
            ::close(c);
        }
    }
    void serve(int c) {
        std::string request;
        char buf[1024];
        // The head can arrive in pieces, so reading goes on until the blank line that ends it.
        while (request.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            request.append(buf, static_cast<size_t>(n));
        }
        // Counted before the delay, so requests() includes those still waiting for their answer.
        ++m_requests;
        Answer a;
        {
            std::lock_guard lock(m_mutex);
            a = m_answer;
        }
        // The delay is slept in 5 ms pieces so that destruction need not wait for all of it; a
        // stop ends the connection unanswered.
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(a.delayMs);
        while (!m_stop && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (m_stop) return;
        std::string head = "HTTP/1.1 " + std::to_string(a.status) +
                           " X\r\nContent-Type: application/json\r\nContent-Length: " +
                           std::to_string(a.body.size()) + "\r\nConnection: close\r\n\r\n";
        std::string out = head + a.body;
        size_t sent = 0;
        while (sent < out.size()) {
            // send may take only part of the data, hence the loop. MSG_NOSIGNAL makes a client
            // that hung up an error return instead of a SIGPIPE, which would end the test process
            // by default.
            ssize_t n = ::send(c, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }

    Answer m_answer;
    std::mutex m_mutex;
    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::thread m_thread;
};

}  // namespace sg::test
