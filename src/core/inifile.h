#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>

namespace core {

// Raised when an initialisation file cannot be written; the text is the one the
// Windows initialisation-file service shows.
class IniWriteError : public std::runtime_error {
public:
    explicit IniWriteError(const QString& path);
};

// Raised when a file that is there cannot be read: taking it for an empty one
// would let the next save drop everything it holds.
class IniReadError : public std::runtime_error {
public:
    explicit IniReadError(const QString& path);
};

enum class FileMode {
    Default,   // an existing file keeps its permissions, a new one gets the process's usual ones
    OwnerOnly, // the file is readable and writable by its owner only (0600) after every save
};

// A Windows-style initialisation file, written in cp1254. A file in UTF-8 (with
// a byte order mark, or valid UTF-8 beyond ASCII) is read as UTF-8 and written
// back in cp1254. Section and key names match without regard to case; writing
// one key leaves every other line as it was.
class IniFile {
public:
    // A missing file, or a folder in its place, reads as empty; any other file
    // that cannot be read throws IniReadError.
    explicit IniFile(QString path);

    const QString& path() const { return path_; }

    // Trimmed value of the first matching key, surrounding quotes removed, at most
    // 2047 characters; def when the section or key is missing.
    QString value(const QString& section, const QString& key, const QString& def = {}) const;
    void setValue(const QString& section, const QString& key, const QString& value);

    QStringList sections() const;
    QStringList keys(const QString& section) const;

    void removeSection(const QString& section);
    void removeSectionsIf(const std::function<bool(const QString& section)>& matches);

    // Writes the whole file with CRLF line ends into a new file that then takes
    // the old one's place, so a failed save leaves the old file whole. Throws
    // IniWriteError, or EncodingError when a text does not fit cp1254 (the file
    // is then untouched).
    void save(FileMode mode = FileMode::Default) const;

private:
    struct Range {
        qsizetype begin; // the section's header line
        qsizetype end;   // one past its last line
    };
    std::optional<Range> findSection(const QString& section) const;
    std::optional<qsizetype> findKey(const Range& range, const QString& key) const;

    QString path_;
    QStringList lines_;
};

QString readProfileString(const QString& path, const QString& section, const QString& key,
                          const QString& def = {});
void writeProfileString(const QString& path, const QString& section, const QString& key, const QString& value,
                        FileMode mode = FileMode::Default);

} // namespace core
