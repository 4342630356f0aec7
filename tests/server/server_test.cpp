// The web server, started in-process on a free loopback port: its answers
// are the command line's bytes for the same request, its refusals are plain
// and bounded, and a computation stops when its client asks or leaves.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <future>
#include <optional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "requests/catalogue.h"
#include "requests/handlers.h"
#include "requests/help_texts.h"
#include "server/web_server.h"

namespace vandrel::server {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// A request that only a long exploration answers: maximality, under the
// identity, of a universal language whose subset automaton has 2^22 states.
json heavyRequest() {
  // The time limit of 60 seconds keeps the computation running long enough for a test to stop it,
  // time it out or hang up on it.
  return {{"question", 2},
          {"property_type", 3},
          {"automata_text", "(0+1)*0(0+1)^22+(0+1)*"},
          {"transducer_text", "@Transducer 0 * 0\n0 0 0 0\n0 1 1 0"},
          {"time_limit", 60}};
}

// Runs a WebServer in-process for one test: constructing it binds and starts the server, and
// destroying it stops the server.
class Served {
 public:
  // log_ is declared before server_, so it already exists when the server is given it here.
  explicit Served(ServeOptions options = defaultOptions()) : server_(options, log_) {
    // bind comes before start and returns the port actually taken, which matters because the
    // default options ask for port 0.
    port_ = server_.bind();
    server_.start();
  }
  ~Served() { server_.stop(); }
  static ServeOptions defaultOptions() {
    ServeOptions options;
    // Port 0 lets the system choose a free port, so tests don't collide. Two workers and a queue
    // of four leave room for the concurrency tests to tighten both.
    options.port = 0;
    options.workers = 2;
    options.queue = 4;
    return options;
  }
  httplib::Client client() const {
    httplib::Client c("127.0.0.1", port_);
    // 120 seconds is past the heavy request's 60-second limit, so the client never gives up before
    // the server replies.
    c.set_read_timeout(120);
    return c;
  }
  int port() const { return port_; }
  // Stops serving (every reply and its log line is done then) and gives the log.
  std::string stopAndLog() {
    server_.stop();
    return log_.str();
  }
  // Waits (bounded) until the server reports that many running computations.
  bool waitForRunning(std::size_t count) const { return waitFor(count, std::nullopt); }
  // The same, with that many waiting for a worker too.
  bool waitFor(std::size_t running, std::optional<std::size_t> waiting) const {
    // 2000 tries 10 ms apart bounds the wait at about twenty seconds plus request time. A failed
    // or refused health request simply counts as a try.
    for (int tries = 0; tries < 2000; ++tries) {
      auto reply = client().Get("/api/health");
      if (reply) {
        const json health = json::parse(reply->body);
        // An empty waiting leaves the waiting count unchecked, which is how waitForRunning ignores
        // the queue.
        if (health["running"] == running && (!waiting || health["waiting"] == *waiting)) return true;
      }
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }

 private:
  // The log is read only after stop, once every reply has written its line.
  std::ostringstream log_;  // the request log; read once the server has stopped
  WebServer server_;
  // -1 until bind reports the real port.
  int port_ = -1;
};

// What `vandrel FILE` prints for the request.
std::string commandLineAnswer(const std::string& request) {
  // mkstemp rewrites the XXXXXX in this writable array in place and creates the file, so name then
  // holds the real path.
  char name[] = "/tmp/vandrel-server-test-XXXXXX";
  const int fd = mkstemp(name);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, request.data(), request.size()), static_cast<ssize_t>(request.size()));
  close(fd);
  std::string out;
  // VANDREL_PROGRAM is the built command-line program's path. Its stderr is discarded so that only
  // stdout is compared with the server's body.
  FILE* program = popen((std::string(VANDREL_PROGRAM) + " " + name + " 2>/dev/null").c_str(), "r");
  char buffer[4096];
  while (std::size_t got = fread(buffer, 1, sizeof buffer, program)) out.append(buffer, got);
  pclose(program);
  std::filesystem::remove(name);
  return out;
}

// Shared transducer texts that the requests below reuse.
const std::string kIdentity = "@Transducer 0 * 0\n0 0 0 0\n0 1 1 0";
const std::string kSubstitution = "@Transducer 0 1 * 0\n0 0 0 0\n0 1 1 0\n0 0 1 1\n0 1 0 1\n1 0 0 1\n1 1 1 1";

// Each request is posted to the server and also given to the command-line program as a file. The
// server's JSON body plus one newline must equal the program's output. Requests with a missing
// property, an unknown question or a malformed expression are included, and they too must come
// back with status 200.
TEST(Server, AnswersAreTheCommandLinesBytesForEveryQuestionAndProperty) {
  const Served served;
  // Constructions are random draws unless the words are forced, as here.
  const std::vector<json> requests = {
      {{"question", 1}, {"property_type", 1}, {"fixed_type", 1}, {"automata_text", "0+10+110"}},
      {{"question", 1}, {"property_type", 1}, {"fixed_type", 6}, {"automata_text", "0+01+10"}},
      {{"question", 1}, {"property_type", 1}, {"fixed_type", "INFIX"}, {"automata_text", "0+00"}},
      {{"question", 1}, {"property_type", 2}, {"transducer_text", "1*0*"}, {"automata_text", "0+10+110"}},
      {{"question", 1}, {"property_type", 3}, {"transducer_text", kSubstitution}, {"automata_text", "000+111"}},
      {{"question", 1}, {"property_type", 4}, {"transducer_text", kSubstitution}, {"automata_text", "000+011"}},
      {{"question", 1},
       {"property_type", 5},
       {"transducer_text", "@Transducer 0 * 0\n0 a t 0\n0 t a 0\n0 c g 0\n0 g c 0"},
       {"theta_text", "@Theta\na t\nc g"},
       {"automata_text", "at"}},
      {{"question", 2}, {"property_type", 1}, {"fixed_type", 1}, {"automata_text", "0+10+11"}},
      {{"question", 2}, {"property_type", 2}, {"transducer_text", "1*0*"}, {"automata_text", "0+10"}},
      {{"question", 2}, {"property_type", 3}, {"transducer_text", kIdentity}, {"automata_text", "(0+1)*"}},
      {{"question", 2}, {"property_type", 4}, {"transducer_text", kSubstitution}, {"automata_text", "000"}},
      {{"question", 3}, {"property_type", 1}, {"fixed_type", 1}, {"s_int", 2}, {"n_int", 4}, {"l_int", 2}},
      {{"question", 3}, {"property_type", 2}, {"transducer_text", "1*0*"}, {"s_int", 1}, {"n_int", 1}, {"l_int", 3}},
      {{"question", 3}, {"property_type", 3}, {"transducer_text", kIdentity}, {"s_int", 1}, {"n_int", 1}, {"l_int", 2}},
      {{"question", 4},
       {"property_type", 1},
       {"fixed_type", 1},
       {"automata_text", "0+10+11"},
       {"epsilon", 0.1},
       {"dirichletT", 2.001},
       {"displacement", 1}},
      {{"question", 1}},
      {{"question", 9}, {"property_type", 1}},
      {{"question", 1}, {"property_type", 1}, {"fixed_type", 1}, {"automata_text", "(("}},
  };
  for (json request : requests) {
    // The same 30-second limit goes to both sides, so a time-out, should one happen, would appear
    // in both.
    request["time_limit"] = 30;
    SCOPED_TRACE(request.dump());
    const auto reply = served.client().Post("/api/answer", request.dump(), "application/json");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->get_header_value("Content-Type"), "application/json");
    // The program ends its output with a newline that the server's body lacks.
    EXPECT_EQ(reply->body + "\n", commandLineAnswer(request.dump()));
  }
}

// Malformed bodies get 400 on each of the three computation paths. Only the message prefix is
// compared, because for "not JSON" and "empty" the parser's own detail follows it.
TEST(Server, UnusableInputIsRefusedWithAClearMessage) {
  const Served served;
  struct Case {
    const char* what;
    std::string body;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"not JSON", "{\"question\": 1,, }", "The request is not usable: "},
      {"a list", "[1]", "The request is not usable: The input is a JSON list, not an object."},
      {"a list value", "{\"question\": [1]}", "The request is not usable: The field \"question\" holds a list"},
      {"not UTF-8", "{\"automata_text\": \"\xC0\xAF\"}", "The request is not UTF-8 text."},
      {"empty", "", "The request is not usable: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* path : {"/api/answer", "/api/diagram", "/api/check"}) {
      const auto reply = served.client().Post(path, c.body, "application/json");
      ASSERT_TRUE(reply);
      EXPECT_EQ(reply->status, 400);
      const std::string message = json::parse(reply->body).at("error_message");
      // rfind with position 0 returns 0 only when the message begins with the expected prefix.
      EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
    }
  }
}

TEST(Server, WrongMethodsAndAddressesAreRefused) {
  const Served served;
  httplib::Client c = served.client();
  // 405 is for a known path with the wrong method. 404 is for unknown paths, including a path
  // climbing out with "..", and for unknown ids on the cancel and progress paths.
  EXPECT_EQ(c.Get("/api/answer")->status, 405);
  EXPECT_EQ(c.Post("/api/health", "", "text/plain")->status, 405);
  EXPECT_EQ(c.Delete("/api/catalogue")->status, 405);
  EXPECT_EQ(c.Get("/api/nothing")->status, 404);
  EXPECT_EQ(c.Get("/etc/passwd")->status, 404);
  EXPECT_EQ(c.Get("/../CMakeLists.txt")->status, 404);
  EXPECT_EQ(c.Delete("/api/answer/no-such-id")->status, 404);
  EXPECT_EQ(c.Get("/api/progress/no-such-id")->status, 404);
  const auto refused = c.Get("/api/answer");
  // A method refusal also carries a JSON body with error_message.
  EXPECT_EQ(json::parse(refused->body).at("error_message"), "This address does not take this method.");
}

// With maxBody at 1024, a body holding 2000 zeros is refused with 413. The same request with a
// one-character text then gets 200, so the refusal rests on size alone.
TEST(Server, ABodyPastTheLimitIsRefused) {
  ServeOptions options = Served::defaultOptions();
  options.maxBody = 1024;
  const Served served(options);
  json request{{"question", 1}, {"property_type", 1}, {"automata_text", std::string(2000, '0')}};
  const auto reply = served.client().Post("/api/answer", request.dump(), "application/json");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 413);
  request["automata_text"] = "0";
  EXPECT_EQ(served.client().Post("/api/answer", request.dump(), "application/json")->status, 200);
}

TEST(Server, EveryReplyCarriesTheSecurityHeaders) {
  const Served served;
  httplib::Client c = served.client();
  // Covers a static page, a JSON endpoint, a refused body and an unknown path.
  for (const auto& reply : {c.Get("/"), c.Get("/api/health"), c.Post("/api/answer", "x", "application/json"),
                            c.Get("/missing")}) {
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->get_header_value("X-Content-Type-Options"), "nosniff");
    EXPECT_EQ(reply->get_header_value("Referrer-Policy"), "no-referrer");
    EXPECT_NE(reply->get_header_value("Content-Security-Policy").find("default-src 'self'"), std::string::npos);
    // The default options set no allowOrigin, so no reply may carry the cross-origin header.
    EXPECT_FALSE(reply->has_header("Access-Control-Allow-Origin"));
  }
}

// With allowOrigin set, the header echoes that origin only to a request naming it, and other
// origins get no header at all.
TEST(Server, CrossOriginAccessOnlyForTheNamedOrigin) {
  ServeOptions options = Served::defaultOptions();
  options.allowOrigin = "https://class.example.org";
  const Served served(options);
  httplib::Client c = served.client();
  EXPECT_EQ(c.Get("/api/health", {{"Origin", "https://class.example.org"}})->get_header_value(
                "Access-Control-Allow-Origin"),
            "https://class.example.org");
  EXPECT_FALSE(c.Get("/api/health", {{"Origin", "https://other.example.org"}})->has_header(
      "Access-Control-Allow-Origin"));
}

// None of the three static files may hold an absolute http or https address or a "//cdn"
// reference, and together they must stay under 200 KiB.
TEST(Server, ThePageIsServedFromTheProgramAndFetchesNothingElsewhere) {
  const Served served;
  httplib::Client c = served.client();
  std::size_t total = 0;
  for (const char* path : {"/", "/app.js", "/style.css"}) {
    SCOPED_TRACE(path);
    const auto reply = c.Get(path);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body.find("http://"), std::string::npos);
    EXPECT_EQ(reply->body.find("https://"), std::string::npos);
    EXPECT_EQ(reply->body.find("//cdn"), std::string::npos);
    total += reply->body.size();
  }
  EXPECT_LT(total, 200u * 1024);
  EXPECT_EQ(c.Get("/")->get_header_value("Content-Type"), "text/html; charset=utf-8");
}

// /api/help must list one page for each number from kFirstPage to kLastPage inclusive, and each
// page must match help::page field by field. formatDocument is a path that is then fetched from
// the same server.
TEST(Server, HelpPagesAreTheWindowsTextsAndTheFormatDocumentIsServed) {
  const Served served;
  httplib::Client c = served.client();
  const auto reply = c.Get("/api/help");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  const json help = json::parse(reply->body);
  const std::string document = help.at("formatDocument");
  ASSERT_EQ(help.at("pages").size(), std::size_t(help::kLastPage - help::kFirstPage + 1));
  for (const json& shown : help["pages"]) {
    const help::Page page = help::page(shown.at("number"), document);
    SCOPED_TRACE(page.title);
    EXPECT_EQ(shown.at("title"), page.title);
    EXPECT_EQ(shown.at("main"), page.mainText);
    ASSERT_EQ(shown.at("labels").size(), page.labels.size());
    for (std::size_t i = 0; i < page.labels.size(); ++i) {
      const json& label = shown["labels"][i];
      EXPECT_EQ(label.at("text"), page.labels[i].text);
      EXPECT_EQ(label.at("row"), page.labels[i].row);
      EXPECT_EQ(label.at("column"), page.labels[i].column);
      EXPECT_EQ(label.at("example"), page.labels[i].example);
      EXPECT_EQ(label.at("centred"), page.labels[i].centred);
    }
  }
  // The document the transducer page names is the program's own copy, shown as text.
  const auto described = c.Get(document);
  ASSERT_TRUE(described);
  EXPECT_EQ(described->status, 200);
  EXPECT_EQ(described->get_header_value("Content-Type"), "text/plain; charset=utf-8");
  // VANDREL_SOURCE_DIR is the source tree. The file is read in binary mode so the comparison is
  // byte for byte.
  std::ifstream source(std::string(VANDREL_SOURCE_DIR) + "/docs/orvex-format.md", std::ios::binary);
  EXPECT_EQ(described->body, std::string(std::istreambuf_iterator<char>(source), {}));
  EXPECT_EQ(c.Post("/api/help", "", "application/json")->status, 405);
}

// The catalogue's lists must have the same lengths as the compiled tables. Each question must list
// as many properties as catalogue::number gives for its lastProperty.
TEST(Server, TheCatalogueHoldsEveryEntryOfTheTables) {
  const Served served;
  const json catalogue = json::parse(served.client().Get("/api/catalogue")->body);
  ASSERT_EQ(catalogue["questions"].size(), std::size(catalogue::kQuestions));
  ASSERT_EQ(catalogue["properties"].size(), std::size(catalogue::kProperties));
  ASSERT_EQ(catalogue["fixedKinds"].size(), std::size(catalogue::kFixedKinds));
  for (std::size_t i = 0; i < std::size(catalogue::kQuestions); ++i) {
    const auto& entry = catalogue::kQuestions[i];
    EXPECT_EQ(catalogue["questions"][i]["caption"], entry.caption);
    EXPECT_EQ(catalogue["questions"][i]["properties"].size(),
              static_cast<std::size_t>(catalogue::number(entry.lastProperty)));
  }
  // Index 4 spot-checks one property caption against its table entry.
  EXPECT_EQ(catalogue["properties"][4]["caption"], catalogue::kProperties[4].caption);
  EXPECT_EQ(catalogue["startingValues"]["time_limit"], catalogue::kStartingValues.timeLimitSeconds);
  EXPECT_EQ(catalogue["nothingChosen"], catalogue::kNothingChosenCaption);
}

// Each text field is reported true or false for whether its text has an accepted form. A leading
// "#" comment line is accepted. The comparison is on exact bytes, so the key order and the absence
// of spaces are part of what is tested.
TEST(Server, CheckTellsWhichTextsHaveAnAcceptedForm) {
  const Served served;
  const json texts{{"automata_text", "# a comment\n0+10+110"},
                   {"transducer_text", "not a transducer"},
                   {"theta_text", "@Theta\na t\nc g"}};
  const auto reply = served.client().Post("/api/check", texts.dump(), "application/json");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->body, R"({"automata_text":true,"transducer_text":false,"theta_text":true})");
}

// An answerable request yields an SVG. A construction request, question 3, has no automaton to
// draw, so it gets 422 with a message saying why.
TEST(Server, ADiagramTracesTheAnswerOrSaysWhyThereIsNone) {
  const Served served;
  const json drawn{{"question", 1}, {"property_type", 1}, {"fixed_type", 1}, {"automata_text", "0+01"}};
  const auto reply = served.client().Post("/api/diagram", drawn.dump(), "application/json");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->get_header_value("Content-Type"), "image/svg+xml");
  EXPECT_NE(reply->body.find("<svg"), std::string::npos);

  const json none{{"question", 3}, {"property_type", 1}, {"s_int", 2}, {"n_int", 2}, {"l_int", 2}};
  const auto refused = served.client().Post("/api/diagram", none.dump(), "application/json");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 422);
  EXPECT_EQ(json::parse(refused->body).at("error_message"), "No diagram was drawn: A construction request has no automaton.");
}

// The text is a path to a file that holds a valid expression. The server must read the path itself
// as the expression, matching the program given the same JSON, and so reply with an error_message
// instead of the file's answer.
TEST(Server, ATextNamingAFileIsReadAsTextNeverAsTheFile) {
  const Served served;
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "vandrel-server-test-automaton";
  std::ofstream(file) << "0+10+110";
  const json request{{"question", 1}, {"property_type", 1}, {"fixed_type", 1}, {"automata_text", file.string()},
                     {"time_limit", 30}};
  const json fromContents{{"question", 1}, {"property_type", 1}, {"fixed_type", 1}, {"automata_text", "0+10+110"}};
  const auto reply = served.client().Post("/api/answer", request.dump(), "application/json");
  const auto contents = served.client().Post("/api/answer", fromContents.dump(), "application/json");
  std::filesystem::remove(file);
  ASSERT_TRUE(reply && contents);
  EXPECT_EQ(reply->body + "\n", commandLineAnswer(request.dump()));
  EXPECT_NE(reply->body, contents->body);
  EXPECT_TRUE(json::parse(reply->body).contains("error_message"));
}

// With one worker and no queue, a second computation is refused at once with 503 and Retry-After 1
// while the first runs. The X-Request-Id header names the running computation so that progress and
// DELETE can reach it.
TEST(Server, AFullQueueTurnsRequestsAwayAndStopEndsTheRunningOne) {
  ServeOptions options = Served::defaultOptions();
  options.workers = 1;
  options.queue = 0;
  const Served served(options);
  auto heavy = std::async(std::launch::async, [&served] {
    return served.client().Post("/api/answer", {{"X-Request-Id", "heavy-1"}}, heavyRequest().dump(),
                                "application/json");
  });
  // Waits until the first request holds the worker, so the second one is sure to find none free.
  ASSERT_TRUE(served.waitForRunning(1));

  const auto turnedAway = served.client().Post("/api/answer", heavyRequest().dump(), "application/json");
  ASSERT_TRUE(turnedAway);
  EXPECT_EQ(turnedAway->status, 503);
  EXPECT_EQ(turnedAway->get_header_value("Retry-After"), "1");
  // Health takes no worker, so it still gets 200 while the only worker is busy.
  EXPECT_EQ(served.client().Get("/api/health")->status, 200);  // cheap requests are still answered

  const auto progress = served.client().Get("/api/progress/heavy-1");
  ASSERT_TRUE(progress);
  EXPECT_EQ(progress->status, 200);
  EXPECT_TRUE(json::parse(progress->body).contains("work"));

  // DELETE stops the named computation, and its blocked client then receives the stopped message
  // as its reply.
  EXPECT_EQ(served.client().Delete("/api/answer/heavy-1")->status, 200);
  const auto stopped = heavy.get();
  ASSERT_TRUE(stopped);
  EXPECT_EQ(stopped->body, R"({"error_message":"The computation was stopped."})");
  EXPECT_TRUE(served.waitForRunning(0));
  // The stop must also bring wait_for_abandoned_computations(10) to return true.
  EXPECT_TRUE(wait_for_abandoned_computations(10));
}

// Two workers and a queue of two allow four requests in all: two heavy ones running and two small
// ones waiting. A fifth is turned away.
TEST(Server, RequestsPastTheQueueAreTurnedAwayAndAWaitingOneIsServedOnceAWorkerFrees) {
  ServeOptions options = Served::defaultOptions();
  options.workers = 2;
  options.queue = 2;
  const Served served(options);
  const auto post = [&served](json request, const std::string& id) {
    return std::async(std::launch::async, [&served, request, id] {
      return served.client().Post("/api/answer", {{"X-Request-Id", id}}, request.dump(), "application/json");
    });
  };
  auto heavy1 = post(heavyRequest(), "heavy-1");
  auto heavy2 = post(heavyRequest(), "heavy-2");
  // Both heavy requests must be running before the small ones are sent, so that the small ones
  // land in the queue and not on a worker.
  ASSERT_TRUE(served.waitFor(2, 0));
  const json small{{"question", 1}, {"property_type", 1}, {"fixed_type", 1}, {"automata_text", "0+10+110"},
                   {"time_limit", 30}};
  auto waiting1 = post(small, "small-1");
  auto waiting2 = post(small, "small-2");
  // The queue is now full.
  ASSERT_TRUE(served.waitFor(2, 2));

  // Each computation path, /api/check included, is refused with the busy message while the queue
  // is full.
  for (const char* path : {"/api/answer", "/api/diagram", "/api/check"}) {
    SCOPED_TRACE(path);
    const auto turnedAway = served.client().Post(path, small.dump(), "application/json");
    ASSERT_TRUE(turnedAway);
    EXPECT_EQ(turnedAway->status, 503);
    EXPECT_EQ(turnedAway->get_header_value("Retry-After"), "1");
    EXPECT_EQ(json::parse(turnedAway->body).at("error_message"), "The server is busy; please try again in a moment.");
  }
  // Nothing was served meanwhile: the waiting requests still wait.
  EXPECT_EQ(waiting1.wait_for(0s), std::future_status::timeout);
  EXPECT_EQ(waiting2.wait_for(0s), std::future_status::timeout);

  // One worker frees: the waiting requests get it in turn, while the other heavy request runs on.
  EXPECT_EQ(served.client().Delete("/api/answer/heavy-1")->status, 200);
  const std::string expected = commandLineAnswer(small.dump());
  for (auto* waiting : {&waiting1, &waiting2}) {
    const auto answered = waiting->get();
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->status, 200);
    EXPECT_EQ(answered->body + "\n", expected);
  }
  EXPECT_EQ(heavy2.wait_for(0s), std::future_status::timeout);
  // Only heavy-2 should be left running, with nothing waiting.
  EXPECT_TRUE(served.waitFor(1, 0));

  EXPECT_EQ(served.client().Delete("/api/answer/heavy-2")->status, 200);
  // heavy-1's reply was already the stopped message from the earlier DELETE. Reading it here only
  // collects it.
  EXPECT_EQ(heavy1.get()->body, R"({"error_message":"The computation was stopped."})");
  EXPECT_EQ(heavy2.get()->body, R"({"error_message":"The computation was stopped."})");
  EXPECT_TRUE(served.waitFor(0, 0));
}

// In one case the request asks for 0.3 s under a 60 s cap. In the other it asks for 60 s under a
// 0.3 s cap. Either way the computation ends after 0.3 s and must give the program's time-out
// answer.
TEST(Server, ARequestPastItsTimeLimitGetsTheCommandLinesTimeOut) {
  // The request's own limit, and the server's cap on a longer one.
  struct Case {
    double requested;
    double cap;
  };
  for (const Case c : {Case{0.3, 60}, Case{60, 0.3}}) {
    SCOPED_TRACE(c.requested);
    ServeOptions options = Served::defaultOptions();
    options.workers = 1;
    options.maxTimeSeconds = c.cap;
    const Served served(options);
    json request = heavyRequest();
    request["time_limit"] = c.requested;
    const auto reply = served.client().Post("/api/answer", request.dump(), "application/json");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    // The program has no server cap, so it is given the effective 0.3 s limit to produce the same
    // time-out.
    request["time_limit"] = 0.3;
    EXPECT_EQ(reply->body + "\n", commandLineAnswer(request.dump()));
    EXPECT_EQ(reply->body, R"({"error_message":"The function timed out."})");

    // The worker is free again, and a diagram still gets drawn for a request out of time.
    const auto diagram = served.client().Post("/api/diagram", request.dump(), "application/json");
    ASSERT_TRUE(diagram);
    EXPECT_EQ(diagram->status, 200);
    EXPECT_NE(diagram->body.find("<svg"), std::string::npos);
    EXPECT_TRUE(served.waitForRunning(0));
  }
}

// A raw socket lets the test close the connection before any reply comes. The server must then
// notice the hang-up and stop the computation, bringing the running count back to zero.
TEST(Server, AClientThatHangsUpStopsItsComputation) {
  const Served served;
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(socket, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(served.port()));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const std::string body = heavyRequest().dump();
  // A hand-built HTTP/1.1 request whose Content-Length is the exact body size, so the server reads
  // the whole body and starts computing.
  const std::string request = "POST /api/answer HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                              "Content-Length: " +
                              std::to_string(body.size()) + "\r\n\r\n" + body;
  ASSERT_EQ(send(socket, request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));
  ASSERT_TRUE(served.waitForRunning(1));
  // Closing here hangs up while the computation is still running.
  close(socket);
  EXPECT_TRUE(served.waitForRunning(0));
  EXPECT_TRUE(wait_for_abandoned_computations(10));
}

TEST(Server, TheLogHasOneLinePerRequestAndNoneOfItsTexts) {
  // Not const, because stopAndLog stops the server.
  Served served;
  const json request{{"question", 1}, {"property_type", 1}, {"fixed_type", 1}, {"automata_text", "secret0110"}};
  served.client().Post("/api/answer", request.dump(), "application/json");
  served.client().Get("/api/health");
  const std::string log = served.stopAndLog();
  // The automaton text sent in the request must not appear anywhere in the log.
  EXPECT_EQ(log.find("secret0110"), std::string::npos);
  // The spaces on both sides make each check match the method, path and status as whole fields of
  // one log line.
  EXPECT_NE(log.find(" POST /api/answer 200 "), std::string::npos) << log;
  EXPECT_NE(log.find(" GET /api/health 200 "), std::string::npos) << log;
}

}  // namespace
}  // namespace vandrel::server
