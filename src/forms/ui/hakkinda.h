#pragma once

#include <QDialog>

namespace forms {

// The about window: the product's name and version and the maker's contact
// details. It has no title bar; "Kapat" or Escape (the dialog's own
// rule, whichever control has the focus) closes it.
class TFRMHAKKINDA : public QDialog {
    Q_OBJECT
public:
    explicit TFRMHAKKINDA(QWidget* parent = nullptr);
};

} // namespace forms
