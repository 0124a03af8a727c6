#pragma once

#include <QValidator>

namespace widgets {

// Refuses an edit that brings in a character the Turkish code page cannot
// hold, so that it is never stored as a question mark, and says why in the
// standard error display once the edit is over.
class Cp1254Validator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override;
};

} // namespace widgets
