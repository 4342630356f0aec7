// The number panels of the Home page: the construction integers S, N, L and
// the approximation parameters epsilon, t and displacement. Every change of an
// entry re-evaluates the panel's entries and colours each by its validity.
// Tested by tests/app/panels_test.cpp.
#pragma once

#include <QLineEdit>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "app/looks.h"

namespace vandrel::gui {

// A heading over rows of a label and an entry, each entry with a validity rule.
class NumberEntriesFrame : public PanelFrame {
 public:
  QLineEdit* entry(int row) const { return rows_.at(std::size_t(row)).entry; }
  // Whether the entry of the row shows the valid look.
  bool looksValid(int row) const;

 protected:
  NumberEntriesFrame(const QString& heading, QWidget* parent);
  // Adds a row (numbered from 0) below the heading.
  QLineEdit* addRow(const QString& label, Qt::Alignment labelAlignment, const QString& initialText,
                    std::function<bool(const QString&)> valid);
  // Colours every entry by its rule.
  void evaluate();

 private:
  struct Row {
    QLineEdit* entry;                          // the typed value
    std::function<bool(const QString&)> valid;  // when the entry turns green
  };
  std::vector<Row> rows_;  // in grid order, below the heading
};

struct ConstructionValues {
  std::optional<std::int64_t> s_int;  // alphabet size S
  std::optional<std::int64_t> n_int;  // number of words N
  std::optional<std::int64_t> l_int;  // word length L
};

class ConstructionFrame : public NumberEntriesFrame {
 public:
  explicit ConstructionFrame(QWidget* parent = nullptr);
  ConstructionValues getConstructionValues() const;
};

struct ApproximationValues {
  std::optional<double> epsilon;            // error bound
  std::optional<std::int64_t> displacement;  // displacement of the length distribution
  std::optional<double> dirichletT;          // parameter t of the length distribution
};

class ApproximationFrame : public NumberEntriesFrame {
 public:
  explicit ApproximationFrame(QWidget* parent = nullptr);
  ApproximationValues getApproximationValues() const;
};

}  // namespace vandrel::gui
