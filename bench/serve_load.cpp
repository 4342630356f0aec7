// Load on a running `vandrel serve` over loopback: CONNECTIONS clients, each
// on its own keep-alive connection, send one small request after another for
// SECONDS, then stop. Prints requests per second, p50, p99 and the longest
// latency, and the replies that were not 200 (no reply counts too).
//   serve_load PORT [CONNECTIONS] [SECONDS] [PATH] [BODY]
// Run by bench/serve_load.sh, which starts the server.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: serve_load PORT [CONNECTIONS] [SECONDS] [PATH] [BODY]\n");
    return 2;
  }
  const int port = std::stoi(argv[1]);
  const int connections = argc > 2 ? std::stoi(argv[2]) : 64;
  const double seconds = argc > 3 ? std::stod(argv[3]) : 5;
  const std::string path = argc > 4 ? argv[4] : "/api/answer";
  const std::string body = argc > 5 ? argv[5]
                                    : R"({"question":1,"property_type":1,"fixed_type":1,"automata_text":"0+10+110",)"
                                      R"("time_limit":10})";
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  std::vector<std::vector<double>> latencies(connections);
  std::atomic<long> failures{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < connections; ++c) {
    clients.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);  // headers and body go in two writes
      while (Clock::now() < end) {
        const auto start = Clock::now();
        const auto reply = client.Post(path, body, "application/json");
        const std::chrono::duration<double, std::milli> spent = Clock::now() - start;
        if (!reply || reply->status != 200) {
          // The first few say why: a status, or the client's error (a failed connection, a time-out).
          if (++failures <= 3) {
            const std::string why = reply ? "status " + std::to_string(reply->status) : httplib::to_string(reply.error());
            std::fprintf(stderr, "not 200 after %.1f ms: %s\n", spent.count(), why.c_str());
          }
        }
        latencies[c].push_back(spent.count());
      }
    });
  }
  for (auto& client : clients) client.join();
  std::vector<double> all;
  for (const auto& list : latencies) all.insert(all.end(), list.begin(), list.end());
  if (all.empty()) return 1;
  std::sort(all.begin(), all.end());
  const auto at = [&all](double q) { return all[std::min(all.size() - 1, static_cast<std::size_t>(q * all.size()))]; };
  std::printf("%d connections, %.1f s: %zu requests, %.0f requests/s, p50 %.2f ms, p99 %.2f ms, max %.2f ms, "
              "not 200: %ld\n",
              connections, seconds, all.size(), all.size() / seconds, at(0.5), at(0.99), all.back(), failures.load());
  return failures.load() == 0 ? 0 : 1;
}
