// Finding the socket of a request's connection, which the HTTP library does
// not hand to its handlers: the open descriptor whose two ends have the
// request's addresses and ports. The server watches it to notice a client
// that hangs up while its computation runs. Likewise the listening socket,
// whose backlog the server raises.
// Tested by tests/server/server_test.cpp (a client that disconnects).
#pragma once

#include <string>

namespace vandrel::server {

// The two ends of a connection as the HTTP library gives them (numeric addresses).
struct ConnectionEnds {
  std::string remoteAddress;
  int remotePort = -1;
  int localPort = -1;
};

// The descriptor of that connection, or -1 when none is found.
int connectionSocket(const ConnectionEnds& ends);

// The descriptor of this process's socket listening on the local port, or -1.
int listeningSocket(int localPort);

}  // namespace vandrel::server
