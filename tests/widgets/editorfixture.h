#pragma once

#include "data/datamodul.h"
#include "platform/messagebox.h"

#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QVariant& value, std::ostream* os) {
    *os << (value.isNull() ? std::string("NULL") : value.toString().toStdString());
}

// Types any text, a key press a character, where the editor's cursor stands.
void typeText(QWidget* editor, const QString& text);

// Editors bound to the card data set over a company database with two
// receivables, made once for the test program. Every test works inside the
// card transaction and rolls it back, so the rows stay as made.
class EditorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    db::DataSet& card() { return dm.Tbl_Cari_Kart; }
    // Shows the window, makes it active and gives the editor the focus.
    void focus(QWidget* editor);
    // Places the cursor at the start and types, as a user would.
    static void type(QWidget* editor, const QString& keys);

    static inline int first = 0;  // "Yılmaz Ticaret", every field filled
    static inline int second = 0; // "Demir Ltd", most fields empty

    data::TFrm_DataModule dm;
    QWidget window;
    platform::MessageBoxScript boxes;

private:
    static inline std::unique_ptr<QTemporaryDir> dir;
    static inline QString database;
};
