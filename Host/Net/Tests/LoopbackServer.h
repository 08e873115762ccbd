#pragma once
// An HTTP server on 127.0.0.1, on a port the system picks, serving from a thread of its own
// while it lives: the other end of the network tests and the download benchmark.
//
// Routes are added before Start. A route that must hold its answer back waits on Gate(), which
// the test opens (the server's destructor opens it too, so that it can stop).

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace Host::Testing {

class LoopbackServer {
public:
    // A latch that handlers wait on until the test opens it. A test that needs a request to be
    // held at the server steps its frames until Waiting() says so, never for a time.
    class Gate {
    public:
        void Open() {
            {
                std::lock_guard lock(mutex_);
                open_ = true;
            }
            opened_.notify_all();
        }
        void Wait() {
            std::unique_lock lock(mutex_);
            ++waiting_;
            opened_.wait(lock, [this] { return open_; });
            --waiting_;
        }
        // Handlers waiting now.
        int Waiting() const {
            std::lock_guard lock(mutex_);
            return waiting_;
        }

    private:
        mutable std::mutex mutex_;
        std::condition_variable opened_;
        bool open_ = false;
        int waiting_ = 0;
    };

    LoopbackServer() {
        // A thread per connection, for as many as the download benchmark opens at once.
        server_.new_task_queue = [] { return new httplib::ThreadPool(128); };
        server_.set_socket_options([this](int socket) {
            int yes = 1;
            ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            listening_ = socket;
        });
    }

    httplib::Server& Routes() { return server_; }
    Gate& HeldBack() { return gate_; }

    void Start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("the loopback server could not bind");
        // The library listens with a backlog of 5, which drops the connects of many clients at
        // once (each then waits a second or more for its retry); listening again widens it.
        if (::listen(listening_, 1024) != 0)
            throw std::runtime_error("the loopback server could not widen its backlog");
        // Connections made before the thread listens wait in the socket's backlog.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the thread runs would be lost and the thread never end.
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~LoopbackServer() {
        gate_.Open();
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }

    int Port() const { return port_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    httplib::Server server_;
    Gate gate_;
    std::thread thread_;
    int port_ = 0;
    int listening_ = -1;
};

// A loopback port on which nothing listens, while this lives: its socket is bound and never
// listens, so a connection to it is refused, and no other socket can take the port meanwhile.
class RefusingPort {
public:
    RefusingPort() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t size = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            if (fd_ >= 0) ::close(fd_);
            throw std::runtime_error("no loopback port to refuse on");
        }
        port_ = ntohs(address.sin_port);
    }
    ~RefusingPort() { ::close(fd_); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    int Port() const { return port_; }

private:
    int fd_;
    int port_ = 0;
};

}  // namespace Host::Testing
