#pragma once

#include "data/datamodul.h"
#include "forms/mainwindow/listpage.h"
#include "platform/desktop.h"
#include "platform/messagebox.h"
#include "widgets/grid/gridview.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

// A list of UTF-8 texts.
inline QStringList texts(std::initializer_list<const char*> items) {
    QStringList out;
    for (const char* t : items)
        out << QString::fromUtf8(t);
    return out;
}

namespace widgets {
class DateEdit;
class LookupComboBox;
} // namespace widgets

// The list page over a company made once for the test program, dated around
// today. Each test gets a fresh page and rolls back what it left in Tr_Edit.
//
//   KODU  DURUMU  VADE    TUTAR   follow-up (days from today)
//   A1    1       -10     100,00  note -3 (next +2), promise +5
//   A2    1       0       200,50  none                           "Yılmaz Ltd"
//   A3    1       +1      300,00  none
//   A4    1       empty    40,00  none
//   K1    2       -5     1000,00  none
//   A5    1       -20      75,25  note -1 (next +7)              "Demir Ltd"
//   A6    1       -10      10,00  note -30
class ListPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static QDate day(int offset) { return QDate::currentDate().addDays(offset); }
    static QString company() { return database; }

    // Makes and shows the page, which sets its defaults and loads the list.
    void showPage();
    db::DataSet& list() { return dm.Tbl_Cari_Liste; }
    widgets::GridView& view() { return page->listView(); }
    int column(const char* name) { return view().columnIndex(QLatin1String(name)); }
    // KODU down the rows the grid shows.
    QStringList codes();
    widgets::DateEdit* dateEdit(const char* field);
    widgets::LookupComboBox* kapandi();
    // Types a date into an editor as a user would; an invalid date clears it with Delete.
    void typeDate(const char* field, const QDate& date);
    void pressList();
    // Types over a list cell's text and presses Enter, as a user edits "Kullanıcı" or "Grup".
    void typeInCell(int row, const char* field, const QString& text);
    // A value read in a transaction of its own, so only committed work shows.
    static QVariant committed(const QString& sql);
    QString layoutPath() const;

    // The page works on the company module alone.
    static data::TFrm_DataModule& makeCompany(forms::DataModules& modules) {
        modules.company = std::make_unique<data::TFrm_DataModule>();
        return *modules.company;
    }
    forms::DataModules modules;
    data::TFrm_DataModule& dm = makeCompany(modules);
    std::unique_ptr<forms::ListPage> page;
    QTemporaryDir appDir;
    platform::MessageBoxScript boxes;
    platform::Desktop saved;
    bool shift = false;

    static inline std::unique_ptr<QTemporaryDir> dir;
    static inline QString database;
};
