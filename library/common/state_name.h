// State names: a small tagged value (none, boolean, integer, text, tuple of
// names, set of state indices) with structural equality and hashing. Composite
// names share their payload and cache their hash, so copying one is cheap.
// Tested by tests/library/common_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace orvex {

class StateName {
 public:
  enum class Kind : std::uint8_t { None, Boolean, Integer, Text, Tuple, IndexSet };

  StateName() : value_(std::monostate{}) { rehash(); }
  StateName(std::int64_t n) : value_(n) { rehash(); }  // NOLINT: names are built from numbers freely
  StateName(int n) : StateName(static_cast<std::int64_t>(n)) {}
  StateName(std::size_t n) : StateName(static_cast<std::int64_t>(n)) {}
  StateName(std::string text) : value_(std::move(text)) { rehash(); }  // NOLINT
  StateName(const char* text) : StateName(std::string(text)) {}       // NOLINT

  static StateName boolean(bool b);
  static StateName tuple(std::vector<StateName> elements);
  static StateName pair(StateName first, StateName second);
  // A set of indices; duplicates are dropped and the indices kept sorted.
  static StateName indexSet(std::vector<std::size_t> indices);

  Kind kind() const { return static_cast<Kind>(value_.index()); }
  bool isNone() const { return kind() == Kind::None; }
  bool asBoolean() const { return std::get<bool>(value_); }
  std::int64_t asInteger() const { return std::get<std::int64_t>(value_); }
  const std::string& asText() const { return std::get<std::string>(value_); }
  const std::vector<StateName>& elements() const { return std::get<TuplePtr>(value_)->elements; }
  const std::vector<std::size_t>& indices() const { return std::get<SetPtr>(value_)->indices; }

  std::size_t hash() const { return hash_; }
  // General text form: texts bare, integers in decimal, tuples as (a, b),
  // index sets as {0, 1}, booleans as True/False, none as None.
  std::string str() const;

  friend bool operator==(const StateName& a, const StateName& b);
  friend bool operator!=(const StateName& a, const StateName& b) { return !(a == b); }
  // A fixed total order (by kind first), for sorted containers of names.
  friend bool operator<(const StateName& a, const StateName& b);

 private:
  struct TupleData {
    std::vector<StateName> elements;
  };
  struct SetData {
    std::vector<std::size_t> indices;  // sorted, without repetitions
  };
  using TuplePtr = std::shared_ptr<const TupleData>;
  using SetPtr = std::shared_ptr<const SetData>;

  void rehash();

  std::variant<std::monostate, bool, std::int64_t, std::string, TuplePtr, SetPtr> value_;
  std::size_t hash_ = 0;  // structural hash of value_, computed once
};

// Renders a name for the automaton text format: text loses its blanks, tuples
// become (a,b), index sets {0,1}; a rendering longer than one character is
// enclosed in double quotes.
std::string statePP(const StateName& name);

}  // namespace orvex

template <>
struct std::hash<orvex::StateName> {
  std::size_t operator()(const orvex::StateName& name) const noexcept { return name.hash(); }
};
