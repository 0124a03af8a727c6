#pragma once

#include <QString>

namespace core {

// An error that can say in a sentence for the user what went wrong; the error
// display puts it before the error's own text. Empty when it cannot.
class ExplainedError {
public:
    virtual QString explanation() const = 0;

protected:
    ExplainedError() = default;
    ExplainedError(const ExplainedError&) = default;
    ExplainedError& operator=(const ExplainedError&) = default;
    ~ExplainedError() = default;
};

} // namespace core
