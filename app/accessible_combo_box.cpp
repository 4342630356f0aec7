// The accessible description of CenteredComboBox, installed as a Qt
// accessibility factory the first time a list is built. It covers what the
// lists of this window need: name, value, the popup list as the one child,
// and the actions that open it or step through the entries.
// Tested by tests/app/window_test.cpp.
#include "app/accessible_combo_box.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>

#include "app/centered_combo_box.h"

namespace vandrel::gui {

namespace {

class AccessibleDropDownList : public QAccessibleWidget {
 public:
  explicit AccessibleDropDownList(CenteredComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

  QString text(QAccessible::Text kind) const override {
    switch (kind) {
      case QAccessible::Name:
        return list()->accessibleName();
      case QAccessible::Value:
        return list()->currentText();
      default:
        return QAccessibleWidget::text(kind);
    }
  }

  int childCount() const override { return 1; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && child->object() == list()->view() ? 0 : -1;
  }

  QStringList actionNames() const override {
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action == showMenuAction() || action == pressAction()) {
      list()->showPopup();
    } else {
      QAccessibleWidget::doAction(action);
    }
  }

 private:
  CenteredComboBox* list() const { return static_cast<CenteredComboBox*>(widget()); }
};

QAccessibleInterface* describeList(const QString&, QObject* object) {
  auto* list = dynamic_cast<CenteredComboBox*>(object);
  return list != nullptr ? new AccessibleDropDownList(list) : nullptr;
}

}  // namespace

void describeDropDownListsByCaption() {
  static const bool installed = [] {
    QAccessible::installFactory(describeList);
    return true;
  }();
  (void)installed;
}

}  // namespace vandrel::gui
