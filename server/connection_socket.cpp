// The process's open descriptors are listed from /proc/self/fd (a fixed
// path); the connection is the socket whose local port and peer match. A
// 4-tuple names one live TCP connection, and the handler holds its
// connection open, so the answer cannot change while it runs.
// Tested by tests/server/server_test.cpp.
#include "server/connection_socket.h"

#include <dirent.h>
#include <netdb.h>
#include <sys/socket.h>

#include <charconv>
#include <cstring>
#include <memory>

namespace vandrel::server {

namespace {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

// The port and numeric host of a socket address; port -1 for other families.
int portOf(const sockaddr_storage& address, socklen_t length, std::string* host) {
  char text[NI_MAXHOST];
  char service[NI_MAXSERV];
  if (address.ss_family != AF_INET && address.ss_family != AF_INET6) return -1;
  if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, text, sizeof text, service, sizeof service,
                  NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
    return -1;
  }
  if (host != nullptr) *host = text;
  int port = -1;
  std::from_chars(service, service + std::strlen(service), port);
  return port;
}

bool isConnection(int fd, const std::string& remoteAddress, int remotePort, int localPort) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return false;
  if (portOf(address, length, nullptr) != localPort) return false;
  length = sizeof address;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return false;
  std::string host;
  return portOf(address, length, &host) == remotePort && host == remoteAddress;
}

}  // namespace

namespace {

// The first open descriptor that `matches`, or -1.
template <typename Matches>
int findSocket(Matches matches) {
  const std::unique_ptr<DIR, DirCloser> fds(opendir("/proc/self/fd"));
  if (!fds) return -1;
  const int listed = dirfd(fds.get());
  while (const dirent* item = readdir(fds.get())) {
    int fd = -1;
    const char* name = item->d_name;
    const auto [end, failure] = std::from_chars(name, name + std::strlen(name), fd);
    if (failure != std::errc() || *end != '\0' || fd == listed) continue;
    if (matches(fd)) return fd;
  }
  return -1;
}

}  // namespace

int connectionSocket(const ConnectionEnds& ends) {
  if (ends.remotePort < 0 || ends.localPort < 0) return -1;
  return findSocket([&ends](int fd) { return isConnection(fd, ends.remoteAddress, ends.remotePort, ends.localPort); });
}

int listeningSocket(int localPort) {
  if (localPort < 0) return -1;
  return findSocket([localPort](int fd) {
    int listening = 0;
    socklen_t size = sizeof listening;
    if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || listening == 0) return false;
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    return getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
           portOf(address, length, nullptr) == localPort;
  });
}

}  // namespace vandrel::server
