// A tiny HTTP server on 127.0.0.1 for the update check's tests: it answers every
// request with one canned response, never answers at all, or sends an endless body.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

class CLocalHttpServer {
 public:
  enum Mode { kAnswer, kSilent, kEndless };

  CLocalHttpServer(Mode mode, std::string strResponse = std::string())
      : m_mode(mode), m_strResponse(std::move(strResponse)) {
    m_fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    int one = 1;
    setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(m_fd, 8) == 0) {
      socklen_t n = sizeof a;
      getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &n);
      m_nPort = ntohs(a.sin_port);
    }
    m_thread = std::thread([this] { Serve(); });
  }
  ~CLocalHttpServer() {
    m_bStop = true;
    m_thread.join();
    close(m_fd);
  }

  // A body with the usual headers around it.
  static std::string Response(const std::string& strBody) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(strBody.size()) +
           "\r\nConnection: close\r\n\r\n" + strBody;
  }

  int Port() const { return m_nPort; }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_nPort); }
  // The head of the last request received (request line and headers).
  std::string LastRequest() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_strRequest;
  }
  // Body bytes sent by the endless mode before the client went away.
  size_t BytesSent() const { return m_nSent; }

 private:
  bool Wait(int fd, short events, int nMs) {
    pollfd p{fd, events, 0};
    return poll(&p, 1, nMs) > 0;
  }
  void Serve() {
    while (!m_bStop) {
      if (!Wait(m_fd, POLLIN, 20)) continue;
      int c = accept(m_fd, nullptr, nullptr);
      if (c < 0) continue;
      std::string head;
      char buf[1024];
      while (!m_bStop && head.find("\r\n\r\n") == std::string::npos && Wait(c, POLLIN, 2000)) {
        ssize_t n = read(c, buf, sizeof buf);
        if (n <= 0) break;
        head.append(buf, static_cast<size_t>(n));
      }
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_strRequest = head.substr(0, head.find("\r\n\r\n"));
      }
      if (m_mode == kAnswer) {
        (void)!write(c, m_strResponse.data(), m_strResponse.size());
      } else if (m_mode == kEndless) {
        const std::string head200 = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n";
        (void)!write(c, head200.data(), head200.size());
        std::string chunk(4096, 'x');
        while (!m_bStop && Wait(c, POLLOUT, 2000)) {
          ssize_t n = send(c, chunk.data(), chunk.size(), MSG_NOSIGNAL);
          if (n <= 0) break;
          m_nSent += static_cast<size_t>(n);
        }
      } else {
        while (!m_bStop) usleep(10000);  // keeps the connection open and says nothing
      }
      close(c);
    }
  }

  Mode m_mode;
  std::string m_strResponse;
  int m_fd = -1;
  int m_nPort = 0;
  std::atomic<bool> m_bStop{false};
  std::atomic<size_t> m_nSent{0};
  std::mutex m_mutex;
  std::string m_strRequest;
  std::thread m_thread;
};
