// vandrel._core.Automaton: the compiled side of vandrel.Language. Every
// method that may run long takes the time and memory limits and runs through
// runReleased; the pure-Python class gives the operators and the texts.
// Tested by tests/python/test_language.py.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "common/symbols.h"
#include "draw/render.h"
#include "python/core/bind.h"
#include "python/core/language.h"
#include "python/core/language_words.h"
#include "python/core/records_py.h"
#include "python/core/run_call.h"

namespace py = pybind11;

namespace vandrel::python {

namespace {

using LanguagePtr = std::shared_ptr<Language>;
using Seconds = std::optional<double>;
using Bytes = std::optional<std::size_t>;

// The symbols of a word given as a str (one symbol a character; "" and the
// reserved text for the empty word are the empty word) or as a sequence of
// symbols.
std::vector<std::string> symbolsOfWord(const py::handle& word) {
  // A str is split into symbols by orvex::symbolsOf, except that "" and the Epsilon text both give
  // the empty word, so accepts("") and accepts(Epsilon) test the same word.
  if (py::isinstance<py::str>(word)) {
    const std::string text = word.cast<std::string>();
    if (text.empty() || text == orvex::Epsilon) return {};
    return orvex::symbolsOf(text);
  }
  // Any other iterable is read item by item; an item that is not a str raises py::type_error,
  // which reaches Python as TypeError.
  std::vector<std::string> symbols;
  for (const py::handle symbol : py::iter(word)) {
    if (!py::isinstance<py::str>(symbol)) throw py::type_error("A word is a str or a sequence of symbols (str).");
    symbols.push_back(symbol.cast<std::string>());
  }
  return symbols;
}

// Appends one word to the list, a str read character by character.
void addWord(orvex::WordList& words, const py::handle& word) {
  // A non-str word goes through symbolsOfWord and is added one symbol at a time.
  if (!py::isinstance<py::str>(word)) {
    for (const std::string& symbol : symbolsOfWord(word)) words.addSymbol(symbol);
  } else {
    // The str's UTF-8 bytes are read in place; a null pointer means Python has set an exception,
    // which error_already_set rethrows.
    Py_ssize_t size = 0;
    const char* data = PyUnicode_AsUTF8AndSize(word.ptr(), &size);
    if (data == nullptr) throw py::error_already_set();
    const std::string_view text(data, static_cast<std::size_t>(size));
    // The Epsilon text adds no symbol, but endWord below still closes the word, so it becomes the
    // empty word.
    if (text != orvex::Epsilon) {
      for (std::size_t at = 0; at < text.size();) {
        // symbolLengthAt gives the byte length of the symbol starting at `at`. One-byte symbols
        // use the char overload of addSymbol, and longer ones pass as a string.
        const std::size_t length = orvex::symbolLengthAt(text, at);
        if (length == 1) {
          words.addSymbol(text[at]);
        } else {
          words.addSymbol(std::string(text.substr(at, length)));
        }
        at += length;
      }
    }
  }
  // Every item closes exactly one word, empty or not, so ofWords gets one word per item.
  words.endWord();
}

// Runs one computation giving a value under the call's limits.
template <typename Compute>
auto limited(Seconds seconds, Bytes bytes, Compute compute) {
  // result is default-constructed before the call, and the lambda assigns it inside runReleased.
  // Compute's return type must therefore be default-constructible and assignable.
  const Limits limits = limitsOf(seconds, bytes);
  decltype(compute()) result{};
  // The lambda captures result by reference, so the value written under the limits is the one
  // returned.
  runReleased(limits, [&] { result = compute(); });
  return result;
}

LanguagePtr read(const std::string& text, Seconds seconds, Bytes bytes) {
  return limited(seconds, bytes, [&] { return Language::read(text); });
}

LanguagePtr ofWords(const py::iterable& items, Seconds seconds, Bytes bytes) {
  // The Python objects are turned into a WordList before limited is entered, so only
  // Language::ofWords runs under the limits.
  orvex::WordList words;
  for (const py::handle item : items) addWord(words, item);
  return limited(seconds, bytes, [&] { return Language::ofWords(words); });
}

py::list wordList(const Language& language, std::size_t maxLength, Seconds seconds, Bytes bytes) {
  // Only the enumeration on the DFA is limited; turning each word into a Python str happens
  // afterwards, outside the limits.
  const std::vector<std::string> words =
      limited(seconds, bytes, [&] { return wordsUpTo(*language.dfa(), maxLength); });
  py::list out;
  for (const std::string& word : words) out.append(textOf(word));
  return out;
}

// An empty optional from wordCount reaches Python as None through pybind11/stl.h.
std::optional<std::uint64_t> count(const Language& language, Seconds seconds, Bytes bytes) {
  return limited(seconds, bytes, [&] { return wordCount(*language.dfa()); });
}

std::vector<std::string> alphabet(const Language& language) {
  // Sigma is copied into a vector in its own iteration order, and pybind11 returns it as a list.
  const auto& sigma = language.automaton()->Sigma;
  return {sigma.begin(), sigma.end()};
}

// The DOT text of the diagram with the (word, caption) pairs traced on it,
// or the sentence saying why there is none.
draw::DotText diagramDot(const Language& language, const std::vector<std::pair<std::string, std::string>>& traced) {
  std::vector<draw::TracedWord> words;
  // An empty traced word is replaced by the Epsilon text. The diagram is drawn on a trimmed copy,
  // so the language's own automaton is not changed.
  for (const auto& [word, caption] : traced) words.push_back({word.empty() ? orvex::Epsilon : word, caption});
  return draw::diagramDot(*draw::trimmedCopy(*language.automaton()), words);
}

// (svg, "") or ("", why there is none).
std::pair<std::string, std::string> diagramSvg(const Language& language,
                                               const std::vector<std::pair<std::string, std::string>>& traced) {
  // Both limits are empty here, so diagram_svg takes no limits from Python. When the DOT text is
  // empty, the message goes in the second slot and no rendering is attempted.
  return limited(Seconds{}, Bytes{}, [&] {
    const draw::DotText text = diagramDot(language, traced);
    if (text.dot.empty()) return std::pair<std::string, std::string>{"", text.message};
    return std::pair<std::string, std::string>{draw::renderSvg(text.dot), ""};
  });
}

// One binary operation under limits.
template <LanguagePtr (Language::*operation)(const Language&) const>
LanguagePtr binary(const Language& left, const Language& right, Seconds seconds, Bytes bytes) {
  // The operation is a template argument, so each binding is its own function; for example,
  // binary<&Language::unite> calls left.unite(right) under the limits.
  return limited(seconds, bytes, [&] { return (left.*operation)(right); });
}

template <LanguagePtr (Language::*operation)() const>
LanguagePtr unary(const Language& language, Seconds seconds, Bytes bytes) {
  return limited(seconds, bytes, [&] { return (language.*operation)(); });
}

}  // namespace

void bindLanguage(py::module_& module) {
  // Both keyword arguments default to None and are shared by every method that takes limits.
  const py::arg_v timeLimit = py::arg("time_limit") = py::none();
  const py::arg_v memoryLimit = py::arg("memory_limit") = py::none();

  py::class_<Language, LanguagePtr>(module, "Automaton", "The compiled side of vandrel.Language.")
      .def_static("read", &read, py::arg("text"), timeLimit, memoryLimit)
      .def_static("of_words", &ofWords, py::arg("words"), timeLimit, memoryLimit)
      .def("accepts", [](const Language& language, const py::handle& word) {
        // accepts takes no limits and runs directly on the parsed symbols.
        return language.accepts(symbolsOfWord(word));
      }, py::arg("word"))
      .def("unite", &binary<&Language::unite>, py::arg("other"), timeLimit, memoryLimit)
      .def("intersect", &binary<&Language::intersect>, py::arg("other"), timeLimit, memoryLimit)
      .def("subtract", &binary<&Language::subtract>, py::arg("other"), timeLimit, memoryLimit)
      .def("complement", &unary<&Language::complement>, timeLimit, memoryLimit)
      .def("minimal", &unary<&Language::minimal>, timeLimit, memoryLimit)
      .def("words", &wordList, py::arg("max_length"), timeLimit, memoryLimit)
      .def("count", &count, timeLimit, memoryLimit)
      .def_property_readonly("state_count", [](const Language& language) { return language.automaton()->size(); })
      .def_property_readonly("alphabet", &alphabet)
      .def("request_text", [](const Language& language) { return textOf(language.requestText()); })
      .def("orvex_text", [](const Language& language) { return textOf(language.orvexText()); })
      .def("diagram_dot", [](const Language& language, const std::vector<std::pair<std::string, std::string>>& traced) {
        // Unlike diagram_svg, diagram_dot builds the text outside limited.
        const draw::DotText text = diagramDot(language, traced);
        return std::make_pair(textOf(text.dot), textOf(text.message));
      }, py::arg("traced"))
      .def("diagram_svg", [](const Language& language, const std::vector<std::pair<std::string, std::string>>& traced) {
        // The pair is unpacked only so that each part can pass through textOf before it returns to
        // Python.
        const auto [svg, message] = diagramSvg(language, traced);
        return std::make_pair(textOf(svg), textOf(message));
      }, py::arg("traced"));
}

}  // namespace vandrel::python
