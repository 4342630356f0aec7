// Accessible names from captions. Tested by tests/app/window_test.cpp.
#include "app/accessible_names.h"

namespace vandrel::gui {

// Every '&' is removed, a doubled one too, then one closing colon after trimming, so " &Time
// Limit: " becomes "Time Limit".
QString nameFromCaption(const QString& caption) {
  QString name = caption;
  name.remove(QLatin1Char('&'));
  name = name.trimmed();
  if (name.endsWith(QLatin1Char(':'))) name.chop(1);
  return name.trimmed();
}

void nameAfterCaption(QWidget* input, QLabel* caption) {
  caption->setBuddy(input);
  input->setAccessibleName(nameFromCaption(caption->text()));
}

}  // namespace vandrel::gui
