// Graphviz rendering: one context for the whole process, behind a mutex,
// because the library keeps global state (its parser, its error handler) and
// is not safe to call from two threads at once. Every graph is closed and
// every layout freed on every path; the context itself lives until exit.
// Tested by tests/draw/render_test.cpp.
#include "draw/render.h"

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include <algorithm>
#include <mutex>

#include "fa/fa.h"

#if defined(__SANITIZE_ADDRESS__)
#define VANDREL_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANDREL_LEAK_CHECKS 1
#endif
#endif
#ifdef VANDREL_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

namespace vandrel::draw {

namespace {

std::mutex& graphvizMutex() {
  static std::mutex mutex;
  return mutex;
}

// Graphviz's messages of the current call, caught instead of printed.
std::string& graphvizMessages() {
  static std::string messages;
  return messages;
}

int catchMessage(char* text) {
  graphvizMessages() += text;
  return 0;
}

struct ContextDeleter {
  void operator()(GVC_t* context) const { gvFreeContext(context); }
};

// Created on first use, with the mutex held; freed at exit.
GVC_t* graphvizContext() {
  static const std::unique_ptr<GVC_t, ContextDeleter> context = [] {
    agseterrf(catchMessage);
#ifdef VANDREL_LEAK_CHECKS
    // Graphviz keeps the text of its plugin configuration to the end and
    // never frees it, even in gvFreeContext; that one buffer is not ours.
    __lsan_disable();
#endif
    GVC_t* created = gvContext();
#ifdef VANDREL_LEAK_CHECKS
    __lsan_enable();
#endif
    return std::unique_ptr<GVC_t, ContextDeleter>(created);
  }();
  return context.get();
}

struct GraphCloser {
  void operator()(Agraph_t* graph) const { agclose(graph); }
};

std::string failure(const std::string& what) {
  std::string messages = graphvizMessages();
  while (!messages.empty() && (messages.back() == '\n' || messages.back() == ' ')) messages.pop_back();
  return messages.empty() ? what : what + ": " + messages;
}

bool endsWithDot(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return tail == ".dot";
}

}  // namespace

std::string renderSvg(const std::string& dot) {
  const std::lock_guard<std::mutex> lock(graphvizMutex());
  GVC_t* context = graphvizContext();
  if (context == nullptr) throw DrawError("Graphviz could not be started.");
  graphvizMessages().clear();

  const std::unique_ptr<Agraph_t, GraphCloser> graph(agmemread(dot.c_str()));
  if (graph == nullptr) throw DrawError(failure("Graphviz could not read the diagram"));
  if (gvLayout(context, graph.get(), "dot") != 0) throw DrawError(failure("Graphviz could not lay out the diagram"));

  char* data = nullptr;
  unsigned int length = 0;
  const int status = gvRenderData(context, graph.get(), "svg", &data, &length);
  std::string svg;
  if (status == 0 && data != nullptr) svg.assign(data, length);
  if (data != nullptr) gvFreeRenderData(data);
  gvFreeLayout(context, graph.get());
  if (status != 0 || svg.empty()) throw DrawError(failure("Graphviz could not render the diagram"));
  return svg;
}

DiagramFile diagramFor(const std::string& fileName, const std::shared_ptr<orvex::FA>& automaton,
                       const std::vector<TracedWord>& words) {
  const DotText text = diagramDot(*automaton, words);
  if (text.dot.empty()) return {"", text.message};
  if (endsWithDot(fileName)) return {text.dot, ""};
  return {renderSvg(text.dot), ""};
}

std::shared_ptr<orvex::FA> trimmedCopy(const orvex::FA& automaton) {
  std::shared_ptr<orvex::OFA> copy;
  if (const auto* nfa = dynamic_cast<const orvex::NFA*>(&automaton)) {
    copy = nfa->dup();
  } else if (const auto* dfa = dynamic_cast<const orvex::DFA*>(&automaton)) {
    copy = dfa->dup();
  } else {
    throw DrawError("This kind of automaton cannot be drawn.");
  }
  copy->trim();
  return copy;
}

}  // namespace vandrel::draw
