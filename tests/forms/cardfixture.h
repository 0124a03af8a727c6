#pragma once

#include "fixture.h"

#include "data/datamodul.h"
#include "forms/card/cari_kart.h"
#include "forms/card/hatirlatma_kart.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <functional>

namespace widgets {
class GridView;
}

inline void PrintTo(const QVariant& value, std::ostream* os) {
    *os << (value.isNull() ? std::string("NULL") : value.toString().toStdString());
}

// Company "A" connected as after the sign-in of "ali" (Ali Veli), with two
// committed receivables and the list open over every receivable.
class CardTest : public WindowTest {
protected:
    static inline const QString kUser = QStringLiteral("Ali Veli");

    void SetUp() override;
    void TearDown() override;

    data::TFrm_DataModule& dm() const { return *modules.company; }
    int addReceivable(const QString& name, const QVariant& vade = {});
    // The list stands on the receivable, as a click on its row leaves it.
    void selectInList(int id);

    // What other connections see: a value read in a transaction of its own.
    QVariant committed(const QString& sql) const { return scalar(companyA, sql); }
    // A value read inside the card transaction.
    QVariant inCard(const QString& sql) const;

    // Runs `step` inside the modal loop that `open` starts, with its window
    // active. A window the step leaves open fails the test and is closed; the
    // window active before is active again afterwards.
    void modal(const std::function<void()>& open, const std::function<void()>& step);

    static forms::TFrm_Cari_Kart& card();
    template <typename T> static T* control(QWidget* window, const char* name) {
        T* found = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void click(QWidget* button);
    // Types any text where the widget's cursor stands.
    static void type(QWidget* widget, const QString& text);
    // Replaces a line editor's text by typing.
    static void retype(QWidget* editor, const QString& text);
    static void choose(QComboBox* combo, const QString& text);
    // A key pressed on the widget that has the focus.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Clicks the command button of a shown row.
    static void clickButton(widgets::GridView& view, int row, const char* column);

    // A text with a receivable's id for %1.
    static QString sql(const char* text, int id) { return QString::fromLatin1(text).arg(id); }
    // The open card's "Kaydet", "İptal" and page control.
    static QPushButton* saveButton();
    static QPushButton* cancelButton();
    static QTabWidget* pages();
    // The note card on a new note: text, result and next date typed, then "Tamam".
    static void writeNote(const QString& text, const QString& result, const QString& next);
    // "Görüşme Ekle " on the card, then the note card as writeNote fills it.
    void addNote(const QString& text, const QString& result = QStringLiteral("ARANACAK"),
                 const QString& next = QStringLiteral("10092024"));
    // "Ödeme Sözü Ekle ", then the amount and the date typed into the new row's cells.
    void addPromise(const QString& amount, const QString& date);

    int first = 0;  // "Yılmaz Ticaret"
    int second = 0; // "Demir Ltd"
    bool shift = false;
};
