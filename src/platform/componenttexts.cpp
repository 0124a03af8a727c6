#include "platform/componenttexts.h"

#include "core/turkishtexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>
#include <span>

namespace platform {
namespace {

// A text of Qt's own, by the context and source text Qt asks for it with, and
// what answers it: a key of the table, or a text of ours.
struct QtText {
    const char* context;
    const char* source;
    const char* answer;
};

// Qt's elements that a key of the table names.
constexpr QtText kKeyed[] = {
    {"QLineEdit", "Cu&t", "Editors.MenuItemCaptionCut"},
    {"QLineEdit", "&Copy", "Editors.MenuItemCaptionCopy"},
    {"QLineEdit", "&Paste", "Editors.MenuItemCaptionPaste"},
    {"QLineEdit", "Delete", "Editors.MenuItemCaptionDelete"},
    {"QWidgetTextControl", "Cu&t", "Editors.MenuItemCaptionCut"},
    {"QWidgetTextControl", "&Copy", "Editors.MenuItemCaptionCopy"},
    {"QWidgetTextControl", "&Paste", "Editors.MenuItemCaptionPaste"},
    {"QWidgetTextControl", "Delete", "Editors.MenuItemCaptionDelete"},
};

// Qt's texts in our own words: the standard buttons of message boxes and
// dialogs, which no key covers, and the kinds of entries in the file dialog,
// which Qt's Turkish catalogue lacks.
constexpr QtText kOwn[] = {
    {"QPlatformTheme", "&Yes", "Evet"},
    {"QPlatformTheme", "&No", "Hayır"},
    {"QPlatformTheme", "OK", "Tamam"},
    {"QPlatformTheme", "Cancel", "İptal"},
    {"QAbstractFileIconProvider", "Folder", "Klasör"},
    {"QAbstractFileIconProvider", "Drive", "Sürücü"},
    {"QAbstractFileIconProvider", "Shortcut", "Kısayol"},
    {"QAbstractFileIconProvider", "Unknown", "Bilinmiyor"},
};

// Answers a table group as context with the entry's text, and Qt's own texts above.
class ComponentTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (!context || !source)
            return {};
        if (const QtText* keyed = find(kKeyed, context, source))
            return tableText(QLatin1String(keyed->answer));
        if (const QtText* own = find(kOwn, context, source))
            return QString::fromUtf8(own->answer);
        return tableText(QStringLiteral("%1.%2").arg(QLatin1String(context), QLatin1String(source)));
    }

private:
    static const QtText* find(std::span<const QtText> texts, const char* context, const char* source) {
        for (const QtText& text : texts)
            if (std::strcmp(text.context, context) == 0 && std::strcmp(text.source, source) == 0)
                return &text;
        return nullptr;
    }

    // A null text lets the next translator answer; an entry without a text has none to give.
    static QString tableText(const QString& key) {
        const QString text = core::componentText(key);
        return text.isEmpty() ? QString() : text;
    }
};

} // namespace

void applyComponentTexts() {
    static bool applied = false;
    if (applied)
        return;
    applied = true;
    auto* catalogue = new QTranslator(QCoreApplication::instance());
    if (catalogue->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(catalogue);
    // Installed last, so it is asked first.
    QCoreApplication::installTranslator(new ComponentTranslator(QCoreApplication::instance()));
}

QString componentText(const char* key) {
    const char* dot = std::strchr(key, '.');
    if (!dot)
        return QString::fromUtf8(key);
    const QByteArray group(key, dot - key);
    return QCoreApplication::translate(group.constData(), dot + 1);
}

} // namespace platform
