// State names and their text-format rendering.
// Tested by tests/library/common_test.cpp.
#include "common/state_name.h"

#include <algorithm>

#include "common/symbols.h"

namespace orvex {

namespace {

// Mixes value into seed so that the order of combining matters. Tuple and index-set hashes
// therefore depend on element order, which indexSet fixes by sorting.
std::size_t combineHash(std::size_t seed, std::size_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// The parts joined by the separator between the two brackets. Built by
// appending: g++ 12 at -O3 warns falsely on chains of string operator+.
std::string enclosed(char open, const std::vector<std::string>& parts, const char* separator, char close) {
  std::string out(1, open);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out.append(separator);
    out.append(parts[i]);
  }
  out.push_back(close);
  return out;
}

// statePP's rendering before quoting; recursive only along tuple nesting,
// which the library builds (pairs of pairs), never the user's input.
std::string renderBare(const StateName& name) {
  // None and Boolean fall to the default and render as in str(); only Text, Tuple and IndexSet
  // differ. Example: the pair of "a b" and 3 renders as (ab,3), with no blank after the comma.
  switch (name.kind()) {
    case StateName::Kind::Text: {
      std::string text = name.asText();
      text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
      return text;
    }
    case StateName::Kind::Integer:
      return std::to_string(name.asInteger());
    case StateName::Kind::Tuple: {
      std::vector<std::string> parts;
      for (const StateName& element : name.elements()) parts.push_back(renderBare(element));
      return enclosed('(', parts, ",", ')');
    }
    case StateName::Kind::IndexSet: {
      std::vector<std::string> parts;
      for (std::size_t index : name.indices()) parts.push_back(std::to_string(index));
      return enclosed('{', parts, ",", '}');
    }
    default:
      return name.str();
  }
}

}  // namespace

// Every factory sets value_ after default construction and then calls rehash(). Without that call,
// hash_ would keep the hash of None, and operator==, which compares hashes first, would reject
// names with equal payloads.
StateName StateName::boolean(bool b) {
  StateName name;
  name.value_ = b;
  name.rehash();
  return name;
}

StateName StateName::tuple(std::vector<StateName> elements) {
  StateName name;
  name.value_ = std::make_shared<const TupleData>(TupleData{std::move(elements)});
  name.rehash();
  return name;
}

// Reserving two slots lets both names move in without a reallocation.
StateName StateName::pair(StateName first, StateName second) {
  std::vector<StateName> elements;
  elements.reserve(2);
  elements.push_back(std::move(first));
  elements.push_back(std::move(second));
  return tuple(std::move(elements));
}

// Sorting and dropping repeats makes the set canonical: {3, 1, 3} is stored as {1, 3}, so sets
// given in any order compare and hash equal.
StateName StateName::indexSet(std::vector<std::size_t> indices) {
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  StateName name;
  name.value_ = std::make_shared<const SetData>(SetData{std::move(indices)});
  name.rehash();
  return name;
}

void StateName::rehash() {
  // Seeding with the variant index keeps kinds apart, so integer 1 and boolean true start from
  // different seeds.
  std::size_t h = std::hash<std::size_t>{}(value_.index());
  switch (kind()) {
    case Kind::None:
      break;
    case Kind::Boolean:
      h = combineHash(h, asBoolean() ? 1 : 0);
      break;
    case Kind::Integer:
      h = combineHash(h, std::hash<std::int64_t>{}(asInteger()));
      break;
    case Kind::Text:
      h = combineHash(h, std::hash<std::string>{}(asText()));
      break;
    case Kind::Tuple:
      // Uses each element's cached hash, so the cost is linear in the direct elements, not in the
      // whole nested tree.
      for (const StateName& element : elements()) h = combineHash(h, element.hash());
      break;
    case Kind::IndexSet:
      for (std::size_t index : indices()) h = combineHash(h, index);
      break;
  }
  hash_ = h;
}

std::string StateName::str() const {
  switch (kind()) {
    case Kind::None:
      return "None";
    case Kind::Boolean:
      return asBoolean() ? "True" : "False";
    case Kind::Integer:
      return std::to_string(asInteger());
    case Kind::Text:
      return asText();
    case Kind::Tuple: {
      std::vector<std::string> parts;
      for (const StateName& element : elements()) parts.push_back(element.str());
      // Tuples and index sets here use ", " between parts, unlike statePP's bare comma, so pair(1,
      // "a") gives (1, a).
      return enclosed('(', parts, ", ", ')');
    }
    case Kind::IndexSet: {
      std::vector<std::string> parts;
      for (std::size_t index : indices()) parts.push_back(std::to_string(index));
      return enclosed('{', parts, ", ", '}');
    }
  }
  return {};
}

bool operator==(const StateName& a, const StateName& b) {
  // Different hashes or kinds settle inequality cheaply. Only then are payloads compared, tuples
  // recursively through this same operator.
  if (a.hash_ != b.hash_ || a.value_.index() != b.value_.index()) return false;
  switch (a.kind()) {
    case StateName::Kind::None:
      return true;
    case StateName::Kind::Boolean:
      return a.asBoolean() == b.asBoolean();
    case StateName::Kind::Integer:
      return a.asInteger() == b.asInteger();
    case StateName::Kind::Text:
      return a.asText() == b.asText();
    case StateName::Kind::Tuple:
      return a.elements() == b.elements();
    case StateName::Kind::IndexSet:
      return a.indices() == b.indices();
  }
  return false;
}

bool operator<(const StateName& a, const StateName& b) {
  // Orders by kind first, so every integer sorts before every text. Within a kind, false precedes
  // true, and tuples and index sets compare lexicographically.
  if (a.value_.index() != b.value_.index()) return a.value_.index() < b.value_.index();
  switch (a.kind()) {
    case StateName::Kind::None:
      return false;
    case StateName::Kind::Boolean:
      return a.asBoolean() < b.asBoolean();
    case StateName::Kind::Integer:
      return a.asInteger() < b.asInteger();
    case StateName::Kind::Text:
      return a.asText() < b.asText();
    case StateName::Kind::Tuple:
      return a.elements() < b.elements();
    case StateName::Kind::IndexSet:
      return a.indices() < b.indices();
  }
  return false;
}

std::string statePP(const StateName& name) {
  std::string rendered = renderBare(name);
  // A one-character rendering stays bare (counted in characters, not bytes).
  if (rendered.empty() || symbolLengthAt(rendered, 0) == rendered.size()) return rendered;
  return enclosed('"', {rendered}, "", '"');
}

}  // namespace orvex
