// Routes and policies of the HTTP server. Every reply carries the security
// headers; computing requests go through Api, which bounds them; the log
// line names the method, path, status, time and size, never a request's
// texts. Errors say what went wrong in a sentence, never where in the code.
// Tested by tests/server/server_test.cpp.
#include "server/web_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iomanip>
#include <mutex>
#include <sstream>
#include <string_view>
#include <thread>

#include "requests/handlers.h"
#include "server/api.h"
#include "server/catalogue_json.h"
#include "server/connection_socket.h"
#include "server/page_assets.h"

namespace vandrel::server {

namespace {

// A slow client may hold a connection this long between bytes, no longer.
constexpr time_t kReadTimeoutSeconds = 10;
constexpr time_t kWriteTimeoutSeconds = 10;
constexpr time_t kKeepAliveSeconds = 5;
// Requests on one connection before the server closes it; the library's
// default of 5 makes busy clients reconnect, and race the close, all the time.
constexpr std::size_t kRequestsPerConnection = 1000;
// Threads for the cheap requests (page, health, progress, stop) beyond those
// the computations may hold.
constexpr std::size_t kSpareThreads = 8;
// Connections the kernel holds for the server before it accepts them.
constexpr int kListenBacklog = 256;

const char* const kIdPattern = "([A-Za-z0-9_-]{1,64})";

// Where the page finds the full description of the Orvex text format, which
// the transducer help page names; built into the program like the page.
constexpr std::string_view kFormatDocument = "/orvex-format.md";

httplib::Headers securityHeaders() {
  return {{"Content-Security-Policy",
           "default-src 'self'; img-src 'self' blob:; style-src 'self'; script-src 'self'; "
           "object-src 'none'; base-uri 'none'; frame-ancestors 'none'; form-action 'self'"},
          {"X-Content-Type-Options", "nosniff"},
          {"Referrer-Policy", "no-referrer"},
          {"Cache-Control", "no-store"}};
}

void send(httplib::Response& res, const Reply& reply) {
  res.status = reply.status;
  res.set_content(reply.body, reply.contentType.c_str());
  if (reply.status == 503) res.set_header("Retry-After", "1");
}

// The client's id from X-Request-Id when it is a short plain word.
std::string requestId(const httplib::Request& req) {
  const std::string id = req.get_header_value("X-Request-Id");
  const bool plain = !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](unsigned char c) {
    return std::isalnum(c) != 0 || c == '-' || c == '_';
  });
  return plain ? id : std::string();
}

Caller callerOf(const httplib::Request& req) {
  return {requestId(req), {req.remote_addr, req.remote_port, req.local_port}};
}

std::string utcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  std::ostringstream text;
  text << std::put_time(&parts, "%Y-%m-%dT%H:%M:%SZ");
  return text.str();
}

// When the current request began, for the log line.
thread_local std::chrono::steady_clock::time_point requestStart;

const char* reasonOf(int status) {
  switch (status) {
    case 400: return "The request is not usable.";
    case 404: return "There is nothing at this address.";
    case 405: return "This address does not take this method.";
    case 413: return "The request is too large.";
    default: return "The server could not answer this request.";
  }
}

}  // namespace

std::size_t computationMemoryLimit(const ServeOptions& options) {
  if (options.memoryLimit) return *options.memoryLimit;
  return std::max<std::size_t>(default_memory_limit() / std::max<std::size_t>(options.workers, 1), 1);
}

WebServer::WebServer(const ServeOptions& options, std::ostream& log)
    : options_(options),
      log_(log),
      api_(std::make_unique<Api>(ComputeLimits{options.maxTimeSeconds, computationMemoryLimit(options)},
                                 options.workers, options.queue)),
      http_(std::make_unique<httplib::Server>()) {
  const std::size_t threads = options.workers + options.queue + kSpareThreads;
  http_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  http_->set_read_timeout(kReadTimeoutSeconds);
  http_->set_write_timeout(kWriteTimeoutSeconds);
  http_->set_keep_alive_timeout(kKeepAliveSeconds);
  http_->set_keep_alive_max_count(kRequestsPerConnection);
  http_->set_payload_max_length(options.maxBody);
  http_->set_tcp_nodelay(true);
  http_->set_default_headers(securityHeaders());
  addRoutes();
}

WebServer::~WebServer() { stop(); }

void WebServer::addRoutes() {
  httplib::Server& http = *http_;
  http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    requestStart = std::chrono::steady_clock::now();
    if (options_.allowOrigin && req.get_header_value("Origin") == *options_.allowOrigin) {
      res.set_header("Access-Control-Allow-Origin", *options_.allowOrigin);
      res.set_header("Vary", "Origin");
      if (req.method == "OPTIONS") {
        res.set_header("Access-Control-Allow-Methods", "GET, POST, DELETE");
        res.set_header("Access-Control-Allow-Headers", "Content-Type, X-Request-Id");
        res.status = 204;
        return httplib::Server::HandlerResponse::Handled;
      }
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  http.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - requestStart;
    std::ostringstream line;
    line << utcNow() << ' ' << req.method << ' ' << req.path << ' ' << res.status << ' ' << std::fixed
         << std::setprecision(1) << spent.count() << "ms " << res.body.size() << "B\n";
    static std::mutex writing;
    const std::lock_guard lock(writing);
    log_ << line.str() << std::flush;
  });
  http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty()) res.set_content(errorReply(res.status, reasonOf(res.status)).body, "application/json");
  });
  http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    send(res, errorReply(500, reasonOf(500)));
  });

  http.Get("/api/health", [this](const httplib::Request&, httplib::Response& res) {
    const Admission& admission = api_->admission();
    res.set_content("{\"status\":\"ok\",\"running\":" + std::to_string(admission.running()) +
                        ",\"waiting\":" + std::to_string(admission.waiting()) + "}",
                    "application/json");
  });
  http.Get("/api/catalogue", [](const httplib::Request&, httplib::Response& res) {
    static const std::string catalogue = catalogueJson();
    res.set_content(catalogue, "application/json");
  });
  http.Get("/api/help", [](const httplib::Request&, httplib::Response& res) {
    static const std::string help = helpJson(kFormatDocument);
    res.set_content(help, "application/json");
  });
  http.Post("/api/answer", [this](const httplib::Request& req, httplib::Response& res) {
    send(res, api_->answer(req.body, callerOf(req)));
  });
  http.Post("/api/diagram", [this](const httplib::Request& req, httplib::Response& res) {
    send(res, api_->diagram(req.body, callerOf(req)));
  });
  http.Post("/api/check",
            [this](const httplib::Request& req, httplib::Response& res) { send(res, api_->check(req.body)); });
  http.Delete(std::string("/api/answer/") + kIdPattern, [this](const httplib::Request& req, httplib::Response& res) {
    const bool stopped = api_->running().stop(req.matches[1]);
    send(res, stopped ? Reply{200, "application/json", "{\"stopped\":true}"}
                      : errorReply(404, "No computation with this id is running."));
  });
  http.Get(std::string("/api/progress/") + kIdPattern, [this](const httplib::Request& req, httplib::Response& res) {
    const auto progress = api_->running().progress(req.matches[1]);
    if (!progress) return send(res, errorReply(404, "No computation with this id is running."));
    res.set_content("{\"elapsed\":" + std::to_string(progress->elapsedSeconds) +
                        ",\"work\":" + std::to_string(progress->work) + ",\"drawn\":" +
                        std::to_string(progress->drawn) + ",\"to_draw\":" + std::to_string(progress->toDraw) + "}",
                    "application/json");
  });
  http.Get(R"(/[a-z-]*(\.[a-z]+)?)", [](const httplib::Request& req, httplib::Response& res) {
    const PageAsset* asset = findPageAsset(req.path);
    if (asset == nullptr) return send(res, errorReply(404, reasonOf(404)));
    res.set_content(asset->body.data(), asset->body.size(), std::string(asset->contentType).c_str());
  });
  // A known address asked with another method.
  const auto wrongMethod = [](const httplib::Request&, httplib::Response& res) {
    send(res, errorReply(405, reasonOf(405)));
  };
  for (const char* path : {"/api/answer", "/api/diagram", "/api/check"}) {
    http.Get(path, wrongMethod);
    http.Put(path, wrongMethod);
  }
  for (const char* path : {"/api/health", "/api/catalogue", "/api/help"}) {
    http.Post(path, wrongMethod);
    http.Put(path, wrongMethod);
    http.Delete(path, wrongMethod);
  }
}

int WebServer::bind() {
  const int port = options_.port == 0 ? http_->bind_to_any_port(options_.host)
                                      : (http_->bind_to_port(options_.host, options_.port) ? options_.port : -1);
  // The library listens with a backlog of 5, built into it; a class that
  // connects at once overflows that, and a dropped connection fails or waits
  // a second for its retry. Listening again on the socket raises it.
  if (port > 0) {
    if (const int socket = listeningSocket(port); socket >= 0) ::listen(socket, kListenBacklog);
  }
  return port;
}

bool WebServer::serve() { return http_->listen_after_bind(); }

void WebServer::start() {
  serving_ = std::thread([this] { serve(); });
  while (!http_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void WebServer::stop() {
  if (http_) http_->stop();
  if (serving_.joinable()) serving_.join();
}

int runServe(const ServeOptions& options, std::ostream& log) {
  WebServer server(options, log);
  const int port = server.bind();
  if (port < 0) {
    log << "Error: cannot listen on " << options.host << ':' << options.port << ".\n";
    return 2;
  }
  log << "Serving on http://" << (options.host.find(':') != std::string::npos ? "[" + options.host + "]" : options.host)
      << ':' << port << "/ (" << options.workers << " workers)\n"
      << std::flush;
  return server.serve() ? 0 : 2;
}

}  // namespace vandrel::server
