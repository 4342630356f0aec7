// The result panel of the Home page: one centred text wrapping at 777 pixels,
// in the normal look or the red error look.
// Tested by tests/app/window_test.cpp.
#pragma once

#include <QFrame>
#include <QString>
#include <QTextEdit>

#include "requests/records.h"

namespace vandrel::gui {

class ResultFrame : public QFrame {
 public:
  explicit ResultFrame(QWidget* parent = nullptr);

  // Plain text: the normal look and the text as it is.
  void setResult(const QString& text);
  // A record: its error message in the error look (REQUEST_FAILED when the
  // message is empty or none), else its result (and proof) in the normal look;
  // a record of neither shape leaves the panel as it was. The panel is shown
  // in every case.
  void setResult(const ResultRecord& record);

  QString text() const { return view_->toPlainText(); }
  bool isErrorLook() const { return errorLook_; }

 private:
  void display(const QString& text, bool errorLook);
  void fitToText();

  QTextEdit* view_;         // read-only and selectable, so witnesses can be copied
  bool errorLook_ = false;  // the red look is on
};

}  // namespace vandrel::gui
