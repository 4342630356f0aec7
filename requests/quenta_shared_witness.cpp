// Witness sentences and word-list text.
// Tested by tests/requests/quenta_shared_witness_test.cpp.
#include "requests/quenta_shared_witness.h"

#include <set>

namespace vandrel {

namespace {

// A missing word is written as "None".
std::string wordOf(const std::optional<std::string>& word) { return word.value_or("None"); }

// "['a', 'b']"
std::string listText(const std::vector<std::string>& words) {
  // Words are put between single quotes without escaping, so ["a", "b"] gives "['a', 'b']" and an
  // empty list gives "[]".
  std::string out = "[";
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) out += ", ";
    out += "'" + words[i] + "'";
  }
  return out + "]";
}

// The words of a factorization written one after another, as they are.
std::string concatenation(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& word : words) out += word;
  return out;
}

// Gives one sentence for each kind of violation. For factorizations, the word shown is the first
// factorization joined up. A missing factorization counts as empty.
struct SentenceOf {
  std::string operator()(const orvex::WitnessTriple& triple) const {
    return "Witness: The word '" + wordOf(triple.input) + "' results from '" + wordOf(triple.first) + "' and '" +
           wordOf(triple.second) + "'";
  }
  std::string operator()(const orvex::Factorizations& factors) const {
    const std::vector<std::string> first = factors.first.value_or(std::vector<std::string>{});
    const std::vector<std::string> second = factors.second.value_or(std::vector<std::string>{});
    return "Witness: The word '" + concatenation(first) + "' can be factored as " + listText(first) + " and " +
           listText(second);
  }
  std::string operator()(const orvex::WitnessPair& pair) const {
    return "Witness: The words '" + wordOf(pair.input) + "' and '" + wordOf(pair.output) + "' violate the property";
  }
  std::string operator()(const orvex::NoAnswer&) const { return "N/A"; }
};

std::string quoted(const std::string& word) { return "'" + word + "'"; }

// Appends the word unless an earlier entry holds it already.
void addWitness(std::vector<WitnessWord>& words, const std::string& word, std::string caption) {
  // Linear scan: for a repeated word the first caption stays, and the order of first appearance is
  // kept.
  for (const WitnessWord& known : words) {
    if (known.word == word) return;
  }
  words.push_back(WitnessWord{word, std::move(caption)});
}

struct WordsOf {
  std::vector<WitnessWord> operator()(const orvex::WitnessPair& pair) const {
    std::vector<WitnessWord> words;
    // An empty pair yields no entries. When both words are equal, only one entry is kept, with the
    // caption naming the word twice.
    if (pair.none()) return words;
    const std::string u = wordOf(pair.input);
    const std::string v = wordOf(pair.output);
    addWitness(words, u, quoted(u) + " violates with " + quoted(v));
    addWitness(words, v, quoted(v) + " violates with " + quoted(u));
    return words;
  }
  std::vector<WitnessWord> operator()(const orvex::WitnessTriple& triple) const {
    std::vector<WitnessWord> words;
    if (triple.none()) return words;
    const std::string w = wordOf(triple.input);
    const std::string u = wordOf(triple.first);
    const std::string v = wordOf(triple.second);
    // The first word's entry comes before the second's. If both words are the same, only the first
    // caption is kept.
    addWitness(words, u, quoted(u) + " gives " + quoted(w) + ", as " + quoted(v) + " does");
    addWitness(words, v, quoted(v) + " gives " + quoted(w) + ", as " + quoted(u) + " does");
    return words;
  }
  std::vector<WitnessWord> operator()(const orvex::Factorizations& factors) const {
    std::vector<WitnessWord> words;
    if (factors.none()) return words;
    const std::vector<std::string> first = factors.first.value_or(std::vector<std::string>{});
    const std::vector<std::string> second = factors.second.value_or(std::vector<std::string>{});
    const std::string whole = concatenation(first);
    // Factors of the first factorization come first, then those of the second, each kept once. For
    // first ["a", "ab"] and second ["aa", "b"], the whole word is "aab" and the entries are a, ab,
    // aa, b.
    for (const std::vector<std::string>* list : {&first, &second}) {
      for (const std::string& factor : *list) {
        addWitness(words, factor, quoted(factor) + " is a factor of " + quoted(whole) + ", factored two ways");
      }
    }
    return words;
  }
  std::vector<WitnessWord> operator()(const orvex::NoAnswer&) const { return {}; }
};

}  // namespace

std::vector<WitnessWord> witness_words(const orvex::Violation& witness) { return std::visit(WordsOf{}, witness); }

std::vector<WitnessWord> witness_words(const std::string& word) {
  // A word that can be added gives one entry, however the violation forms would list it.
  return {WitnessWord{word, quoted(word) + " can be added"}};
}

// The theta flag has no effect on the sentence.
std::string format_counter_example(const orvex::Violation& witness, bool /*theta*/) {
  return std::visit(SentenceOf{}, witness);
}

std::string format_counter_example(const std::string& word, bool /*theta*/) {
  return "Witness: The word '" + word + "' can be added to the language";
}

std::string write_witness(const std::vector<std::string>& witness) {
  // The set sorts the words and drops duplicates, so the output follows string order, not witness
  // order. For ["b", "a", "b"] it is "a\nb\n", and for no words it is empty.
  const std::set<std::string> distinct(witness.begin(), witness.end());
  std::string out;
  for (const std::string& word : distinct) out += word + "\n";
  return out;
}

}  // namespace vandrel
