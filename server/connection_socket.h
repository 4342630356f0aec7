// Finding the socket of a request's connection, which the HTTP library does
// not hand to its handlers: the open descriptor whose two ends have the
// request's addresses and ports. The server watches it to notice a client
// that hangs up while its computation runs.
// Tested by tests/server/server_test.cpp (a client that disconnects).
#pragma once

#include <string>

namespace vandrel::server {

// The descriptor connected from remoteAddress:remotePort to localPort (numeric
// addresses, as the library writes them), or -1 when none is found.
int connectionSocket(const std::string& remoteAddress, int remotePort, int localPort);

}  // namespace vandrel::server
