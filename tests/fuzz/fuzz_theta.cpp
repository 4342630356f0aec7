// Fuzz target: the antimorphism ("@Theta") text and the theta image of a
// language.
//
// A text either reads, after the cleaning the request layer gives it, or is
// refused with ThetaFormatError. A map read lists every symbol it knows once
// and sends each to a symbol it knows. The theta image of a small fixed
// language holds theta(v) for every short word v of the language over the
// mapped symbols (when the map is one-to-one there), and every short word it
// holds is theta(v) of such a v.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "fa/nfa.h"
#include "fuzz_support.h"
#include "reex/reex.h"
#include "requests/util.h"
#include "requests/util_theta.h"

namespace {

constexpr std::size_t kMaxWordLength = 3;

std::string asWord(const std::string& text) { return text.empty() ? orvex::Epsilon : text; }

void checkMap(const vandrel::ThetaMap& theta) {
  const std::set<std::string> listed(theta.order.begin(), theta.order.end());
  fuzz::check(listed.size() == theta.order.size(), "a symbol listed twice in the theta order");
  std::set<std::string> keys;
  for (const auto& [symbol, image] : theta.image) {
    keys.insert(symbol);
    fuzz::check(theta.image.count(image) == 1, "theta sends " + symbol + " to " + image + ", which it does not map");
    fuzz::check(symbol.size() == 1 && image.size() == 1, "theta symbols must be single characters");
  }
  fuzz::check(keys == listed, "theta order and image disagree on the symbols");
}

void checkImage(const vandrel::ThetaMap& theta) {
  // A few mapped and unmapped symbols; the map decides which are which.
  static const auto language = orvex::str2regexp("(AC+Gb)*T?+C1+@epsilon")->toNFA();
  const auto image = vandrel::apply_theta_antimorphism(language, theta);
  std::vector<std::string> mapped;
  for (const std::string& symbol : language->Sigma) {
    if (theta.image.count(symbol)) mapped.push_back(symbol);
  }
  // Two symbols with one image keep the transitions of only one of them, so
  // the image is complete only for a map that is one-to-one on the language.
  std::set<std::string> imagesOfMapped;
  for (const std::string& symbol : mapped) imagesOfMapped.insert(theta.image.at(symbol));
  const bool oneToOne = imagesOfMapped.size() == mapped.size();
  std::set<std::string> images;
  for (const std::string& v : fuzz::wordsUpTo(mapped, kMaxWordLength)) {
    const std::string u = vandrel::reverse_theta_antimorphism(asWord(v), theta);
    if (language->evalWordP(std::string_view(v))) {
      fuzz::check(!oneToOne || image->evalWordP(std::string_view(u == orvex::Epsilon ? "" : u)),
                  "theta image misses theta(" + v + ") = " + u);
      images.insert(u == orvex::Epsilon ? "" : u);
    }
  }
  std::vector<std::string> imageSymbols(image->Sigma.begin(), image->Sigma.end());
  for (const std::string& u : fuzz::wordsUpTo(imageSymbols, kMaxWordLength)) {
    if (image->evalWordP(std::string_view(u))) {
      fuzz::check(images.count(u) == 1, "theta image holds " + u + ", the image of no word of the language");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(fuzz::asText(data, size));
  vandrel::ThetaMap theta;
  try {
    theta = vandrel::parse_theta_str(vandrel::strip_blanks(vandrel::with_line_feeds(text)));
  } catch (const vandrel::ThetaFormatError&) {
    return 0;
  }
  checkMap(theta);
  try {
    fuzz::BoundedRun run;
    checkImage(theta);
  } catch (const orvex::Interrupted&) {
  }
  return 0;
}
