#pragma once

#include "data/datamodul.h"
#include "widgets/grid/gridview.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// A grid view over the list data set of a company with five receivables,
// made once for the test program. Each test works inside Tr_Edit and rolls
// it back, so the rows stay as made.
class GridTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A view named "grid" like the main list: a hidden left band, the data,
    // and the command buttons pinned right.
    std::unique_ptr<widgets::GridView> makeView();
    db::DataSet& list() { return dm.Tbl_Cari_Liste; }
    int column(const char* name) const { return view->columnIndex(QLatin1String(name)); }
    // The column's texts down the rows shown.
    QStringList texts(const char* name) const;
    // A value as the database now has it, read inside the list's transaction.
    QVariant stored(int id, const char* column);
    void show();

    data::TFrm_DataModule dm;
    std::unique_ptr<widgets::GridView> view;

    static inline QList<int> ids; // in the order made
    static inline std::unique_ptr<QTemporaryDir> dir;
    static inline QString database;
};
