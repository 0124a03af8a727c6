/*
 * Holds an initialisation file as a list of lines, read once in the constructor and edited in
 * memory, so comments, blank lines and unknown entries survive a save. Every lookup rescans the
 * lines: findSection gives the first header whose name matches plus the lines up to the next
 * header, and findKey searches that range for the first matching key. setValue changes or inserts
 * a single line, removeSectionsIf drops whole sections, and save encodes every line to cp1254 and
 * replaces the file in one step. readProfileString and writeProfileString read the file afresh on
 * each call.
 */
#include "core/inifile.h"

#include "core/cp1254.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace core {
namespace {

// The longest value the Windows service returns (its buffer holds 2048 with the terminator).
constexpr qsizetype kMaxValueLength = 2047;

bool sameName(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

std::optional<QString> sectionName(const QString& line) {
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'[')) {
        return std::nullopt;
    }
    // The last ']' closes the name, so "[a]b]" names "a]b"; a '[' without any ']' is an ordinary
    // line.
    const qsizetype close = trimmed.lastIndexOf(u']');
    if (close < 0) {
        return std::nullopt;
    }
    return trimmed.mid(1, close - 1).trimmed();
}

struct Entry {
    QString key;
    QString value;
};

std::optional<Entry> entry(const QString& line) {
    const QString trimmed = line.trimmed();
    const qsizetype eq = trimmed.indexOf(u'=');
    // Comment lines and headers are never entries even when they hold '='; the key ends at the
    // first '=', so a value may contain more of them.
    if (trimmed.startsWith(u';') || trimmed.startsWith(u'[') || eq < 0) {
        return std::nullopt;
    }
    return Entry{trimmed.left(eq).trimmed(), trimmed.mid(eq + 1).trimmed()};
}

QString unquoted(const QString& value) {
    // Only a matching pair of quotes is removed; a value opened with one kind of quote and closed
    // with the other stays as written.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front()) {
        return value.mid(1, value.size() - 2);
    }
    return value;
}

// Nothing at the path, or a folder, holds no settings that a save could lose.
bool holdsNoFile(const QString& path) {
    struct stat info {};
    // Any stat failure other than a missing path, or a non-folder within the path, counts as a
    // file that is there, so the constructor throws instead of starting empty.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR;
    return S_ISDIR(info.st_mode);
}

// Files are written in cp1254, but one an administrator saved from a UTF-8
// editor is read as it was meant: a byte order mark says so, and so does text
// beyond ASCII that decodes as UTF-8 without a fault (Turkish cp1254 text
// practically never does).
QString decodeText(const QByteArray& bytes) {
    const QByteArrayView bom("\xEF\xBB\xBF");
    if (bytes.startsWith(bom))
        return QString::fromUtf8(QByteArrayView(bytes).sliced(bom.size()));
    // All-ASCII text reads the same in both encodings and goes straight to cp1254.
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
    if (!ascii) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(bytes);
        if (!utf8.hasError())
            return text;
    }
    return decodeCp1254(bytes);
}

} // namespace

IniReadError::IniReadError(const QString& path)
    : std::runtime_error(QStringLiteral("Ayar dosyası okunamadı: %1").arg(path).toStdString()) {}

IniWriteError::IniWriteError(const QString& path)
    : std::runtime_error(QStringLiteral("Unable to write to %1").arg(path).toStdString()) {}

IniFile::IniFile(QString path) : path_(std::move(path)) {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        // Only a missing file or a folder reads as empty; every other open failure throws.
        if (holdsNoFile(path_)) {
            return;
        }
        throw IniReadError(path_);
    }
    const QByteArray bytes = file.readAll();
    // A read error after a successful open also throws, so a partly read file is never saved over.
    if (file.error() != QFileDevice::NoError) {
        throw IniReadError(path_);
    }
    const QString text = decodeText(bytes);
    if (text.isEmpty()) {
        return;
    }
    // LF and CRLF files split into the same lines: the text is cut at each newline, the empty
    // piece after a final newline is dropped and each trailing carriage return is removed.
    lines_ = text.split(u'\n');
    if (text.endsWith(u'\n')) {
        lines_.removeLast();
    }
    for (QString& line : lines_) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
    }
}

std::optional<IniFile::Range> IniFile::findSection(const QString& section) const {
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const auto name = sectionName(lines_[i]);
        if (!name || !sameName(*name, section)) {
            continue;
        }
        qsizetype end = i + 1;
        // Later duplicates of a section are not merged: the range stops at the next header,
        // whatever its name.
        while (end < lines_.size() && !sectionName(lines_[end])) {
            ++end;
        }
        return Range{i, end};
    }
    return std::nullopt;
}

std::optional<qsizetype> IniFile::findKey(const Range& range, const QString& key) const {
    for (qsizetype i = range.begin + 1; i < range.end; ++i) {
        const auto e = entry(lines_[i]);
        if (e && sameName(e->key, key)) {
            return i;
        }
    }
    return std::nullopt;
}

QString IniFile::value(const QString& section, const QString& key, const QString& def) const {
    const auto range = findSection(section);
    const auto line = range ? findKey(*range, key) : std::nullopt;
    if (!line) {
        return def;
    }
    // The entry is parsed again from the found line, which findKey has already shown to be one, so
    // the dereference holds.
    return unquoted(entry(lines_[*line])->value).left(kMaxValueLength);
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    const auto range = findSection(section);
    if (!range) {
        // A missing section is appended at the end of the file, together with its key.
        lines_ << QLatin1Char('[') + section + QLatin1Char(']') << key + QLatin1Char('=') + value;
        return;
    }
    if (const auto line = findKey(*range, key)) {
        // Keep the key as the file spells it.
        lines_[*line] = entry(lines_[*line])->key + QLatin1Char('=') + value;
        return;
    }
    // After the section's last non-blank line, so blank lines between sections stay between them.
    qsizetype at = range->end;
    // The walk stops at the header line; for a header, "a=1", a blank line and the next header,
    // the new key goes right after "a=1".
    while (at - 1 > range->begin && lines_[at - 1].trimmed().isEmpty()) {
        --at;
    }
    lines_.insert(at, key + QLatin1Char('=') + value);
}

QStringList IniFile::sections() const {
    QStringList names;
    for (const QString& line : lines_) {
        const auto name = sectionName(line);
        // Each name is kept once, in its first spelling, even when a section repeats.
        if (name && !names.contains(*name, Qt::CaseInsensitive)) {
            names << *name;
        }
    }
    return names;
}

QStringList IniFile::keys(const QString& section) const {
    QStringList names;
    const auto range = findSection(section);
    if (!range) {
        return names;
    }
    for (qsizetype i = range->begin + 1; i < range->end; ++i) {
        const auto e = entry(lines_[i]);
        if (e && !names.contains(e->key, Qt::CaseInsensitive)) {
            names << e->key;
        }
    }
    return names;
}

void IniFile::removeSection(const QString& section) {
    removeSectionsIf([&section](const QString& name) { return sameName(name, section); });
}

void IniFile::removeSectionsIf(const std::function<bool(const QString&)>& matches) {
    QStringList kept;
    bool removing = false;
    for (const QString& line : lines_) {
        if (const auto name = sectionName(line)) {
            // Every header decides for the lines up to the next header, so all matching sections
            // go, duplicates included; lines before the first header are always kept.
            removing = matches(*name);
        }
        if (!removing) {
            kept << line;
        }
    }
    lines_ = std::move(kept);
}

void IniFile::save(FileMode mode) const {
    QByteArray bytes;
    for (const QString& line : lines_) {
        // The whole text is encoded before the file is opened, so an EncodingError leaves the old
        // file in place.
        bytes += encodeCp1254(line);
        bytes += "\r\n";
    }
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) {
        throw IniWriteError(path_);
    }
    if (mode == FileMode::OwnerOnly &&
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        throw IniWriteError(path_);
    }
    // A short write or a failed commit throws; a QSaveFile that is never committed does not
    // replace the old file.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        throw IniWriteError(path_);
    }
}

QString readProfileString(const QString& path, const QString& section, const QString& key,
                          const QString& def) {
    return IniFile(path).value(section, key, def);
}

void writeProfileString(const QString& path, const QString& section, const QString& key, const QString& value,
                        FileMode mode) {
    // The whole file is read, one line is changed and the whole file is written back, so an
    // unreadable file throws before anything is saved.
    IniFile file(path);
    file.setValue(section, key, value);
    file.save(mode);
}

} // namespace core
