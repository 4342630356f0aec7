// Antimorphisms on symbols (theta(uv) = theta(v) theta(u)), such as the DNA
// complement, and the images of languages and words under them.
// Tested by tests/requests/util_theta_test.cpp and tests/codes/theta_property_test.cpp.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fa/fa.h"

namespace orvex {

// An antimorphic permutation of symbols.
struct Antimorphism {
  std::vector<std::string> order;            // symbols in the order they were given
  std::map<std::string, std::string> image;  // symbol -> its image
  bool operator==(const Antimorphism&) const = default;
};

// A new NFA accepting every word of the language read backwards with each
// symbol replaced by its image; transitions on symbols the map does not know
// are dropped, empty-word transitions are kept (reversed). When two symbols
// of one state have the same image, the one later in `order` wins.
std::shared_ptr<NFA> antimorphicImageNFA(const std::shared_ptr<FA>& language, const Antimorphism& theta);

// The same language, built the quick way when it can be: for a finite
// language given deterministically, whose symbols all have distinct images
// and whose words hold a few symbols per transition at most, the minimal
// automaton of the words' images; otherwise antimorphicImageNFA.
std::shared_ptr<FA> antimorphicImage(const std::shared_ptr<FA>& language, const Antimorphism& theta);

// The word read backwards with each symbol replaced by its image (symbols the
// map does not know stay as they are); the empty word stays Epsilon.
std::string antimorphicImageOfWord(const std::string& word, const Antimorphism& theta);

}  // namespace orvex
