/*
 * Checks the table of component texts: each key appears once, each group has its expected size and
 * chosen entries have their exact text. It also checks that applying the texts puts Turkish
 * captions into Qt's standard context menus.
 */
#include "core/turkishtexts.h"
#include "platform/componenttexts.h"

#include <QAction>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QSet>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Uses the view's size rather than a terminator, so the key need not end in a null byte.
QString key(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

TEST(ComponentTextTable, HoldsEveryEntryOfEveryGroupOnce) {
    QMap<QString, int> perGroup;
    QSet<QString> keys;
    // Each key is checked for a duplicate before it is added, so the set's size also counts the
    // entries.
    for (const core::ComponentText& entry : core::componentTexts()) {
        const QString k = key(entry.key);
        EXPECT_FALSE(keys.contains(k)) << k.toStdString();
        keys.insert(k);
        // The group is the text before the first dot: QuantumGrid.GridNoDataInfoText counts for
        // QuantumGrid.
        perGroup[k.section(u'.', 0, 0)] += 1;
    }
    EXPECT_EQ(keys.size(), 401);
    // The group counts add up to the 401 above: 2 + 12 + 90 + 17 + 140 + 12 + 83 + 26 + 19.
    const QMap<QString, int> expected{
        {QStringLiteral("cxLibrary"), 2},    {QStringLiteral("PageControl"), 12},
        {QStringLiteral("QuantumGrid"), 90}, {QStringLiteral("Navigator"), 17},
        {QStringLiteral("Editors"), 140},    {QStringLiteral("Datacontroller"), 12},
        {QStringLiteral("Filter"), 83},      {QStringLiteral("GridPopupMenu"), 26},
        {QStringLiteral("GridExport"), 19}};
    EXPECT_EQ(perGroup, expected);
}

TEST(ComponentTextTable, TextsAreExact) {
    // Some entries keep English text and some keep an ampersand mnemonic; both are compared
    // exactly as written.
    const std::pair<const char*, const char*> cases[] = {
        {"QuantumGrid.GridNoDataInfoText", "<Gösterilecek Bilgi Yok>"},
        {"QuantumGrid.GridFilterRowInfoText", "Filtre tanımlamak için burayı tıklayın"},
        {"QuantumGrid.GridNewItemRowInfoText", "Yeni Kayıt eklemek için buraya tıklayın"},
        {"QuantumGrid.GridGroupByBoxCaption",
         "Gruplamak istediğiniz kolonun başlığını sürükleyip buraya bırakın"},
        {"Navigator.NavigatorHint_Append", "Append record"},
        {"Navigator.NavigatorHint_GotoBookmark", "İşaretli Kayda git"},
        {"Editors.EditValidateErrorText",
         "Geçersiz giriş. Değişikliklerin iptali için Escape tuşunu kullanın"},
        {"Editors.EditPostError", "Değiştirilmiş veriyi kaydederken bir hata oluştu."},
        {"Editors.MenuItemCaptionPaste", "Ya&pıştır"},
        {"Editors.EditCheckBoxChecked", "Doğru"},
        {"Editors.DatePopupOK", "Tamam"},
        {"Editors.EditButtonCancel", "Cancel"},
        {"Filter.FilterDialogRows", "Süzme Koşulu :"},
        {"Filter.FilterDialogSingleCharacter", ": tek bir karakter yerine"},
        {"Filter.FilterBoxNonBlanksCaption", "(Boş Olmayanlar)"},
        {"GridExport.WorkbookWrite", "XLS dosyayı kaydederken hata"},
        // An entry the program never shows has no text.
        {"PageControl.TabIndexError", ""},
        {"Yok.Boyle", ""},
    };
    // A key in the table that has no text and a key not in the table at all both give an empty
    // string.
    for (const auto& [k, text] : cases)
        EXPECT_EQ(core::componentText(QString::fromUtf8(k)), QString::fromUtf8(text)) << k;
}

// The context menu's captions without the shortcut Qt appends after a tab.
QStringList captions(QMenu& menu) {
    QStringList result;
    // Separators are skipped because they carry no caption; a mnemonic's ampersand stays in the
    // text, which is why "Ya&pıştır" is matched with it.
    for (const QAction* action : menu.actions())
        if (!action->isSeparator())
            result << action->text().section(u'\t', 0, 0);
    return result;
}

// Both editors are checked because each builds its own standard menu; createStandardContextMenu
// leaves the menu to the caller, so the unique_ptr deletes it.
TEST(ComponentTexts, AppliedToQtElements) {
    platform::applyComponentTexts();
    QLineEdit line;
    QTextEdit text;
    for (QMenu* menu : {line.createStandardContextMenu(), text.createStandardContextMenu()}) {
        const std::unique_ptr<QMenu> owned(menu);
        const QStringList shown = captions(*menu);
        for (const char* caption : {"Kes", "Kopyala", "Ya&pıştır", "Sil"})
            EXPECT_TRUE(shown.contains(QString::fromUtf8(caption)))
                << caption << " in " << shown.join(u'|').toStdString();
    }
    EXPECT_EQ(platform::componentText("QuantumGrid.GridNoDataInfoText"),
              QStringLiteral("<Gösterilecek Bilgi Yok>"));
    EXPECT_EQ(platform::componentText("Editors.DatePopupToday"), QStringLiteral("Bugün"));
    EXPECT_EQ(platform::componentText("Navigator.NavigatorHint_Append"), QStringLiteral("Append record"));
}

} // namespace
