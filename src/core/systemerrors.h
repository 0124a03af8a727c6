#pragma once

#include <QString>

class QFileDevice;

namespace core {

// The Turkish sentence for an error number of the operating system (errno),
// as the system's reason for a failed file operation reads to a clerk; empty
// for a number the table lacks.
QString systemErrorSentence(int code);

// Why a file could not be opened or written, in Turkish: the sentence of the
// error number Qt made the file's error text from, or of what lies at the
// file's place (a folder, a file that may not be written) when Qt said it in
// words of its own, or else of `code`, errno as it stood when the failure was
// met (a short write, a full disk, leaves Qt with "Unknown error"). The
// file's own text when the table has no sentence.
QString fileErrorReason(const QFileDevice& file, int code = 0);

} // namespace core
