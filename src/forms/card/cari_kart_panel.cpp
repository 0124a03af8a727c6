/*
 * Builds the left half of the receivable card. Fields makes each editor, names it and binds it to
 * a column of the card data set Tbl_Cari_Kart. Group places label and field pairs in a fixed-size
 * box with a two-column grid. buildLeftPanel lays the four groups out two by two above the notes
 * memo. The group builders store their editors in the card's members, so buildLeftPanel has to run
 * before setTabOrder uses those members.
 */
#include "forms/card/cari_kart.h"

#include "data/datamodul.h"
#include "forms/card/cardsupport.h"
#include "widgets/dbedits.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

// The left side of the receivable card: four groups of fields and the notes memo.

namespace forms {

namespace {

// Makes the card's editors, each named and bound to its column of the card's row.
class Fields {
public:
    // Keeps a reference only, so the data set must outlive every editor bound through it.
    explicit Fields(db::DataSet& row) : row_(row) {}

    // Works for any editor type that has setObjectName and bind, and returns the editor typed as
    // passed, so callers can store it directly in a member.
    template <class Editor> Editor* bound(Editor* editor, const char* name, const char* column) const {
        editor->setObjectName(QLatin1String(name));
        editor->bind(row_, QLatin1String(column));
        return editor;
    }
    widgets::TextEdit* text(const char* name, const char* column) const {
        return bound(new widgets::TextEdit, name, column);
    }
    widgets::DateEdit* date(const char* name, const char* column) const {
        return bound(new widgets::DateEdit, name, column);
    }
    widgets::LookupComboBox* lookup(const char* name, const char* column,
                                    const QList<widgets::LookupComboBox::Item>& items) const {
        // The items are set before the combo is bound to its column.
        auto* combo = new widgets::LookupComboBox;
        combo->setItems(items);
        return bound(combo, name, column);
    }

private:
    db::DataSet& row_;
};

// A group whose rows are a label and its field.
class Group {
public:
    // box_ is declared before grid_, so the box exists when the grid is made as its layout. Every
    // box is 215 pixels high, and column 1 stretches so the fields take the spare width.
    Group(const QString& title, int width) : box_(new QGroupBox(title)), grid_(new QGridLayout(box_)) {
        box_->setFixedSize(width, 215);
        grid_->setColumnStretch(1, 1);
        grid_->setVerticalSpacing(4);
    }

    // The label is made by labelFor for this field. Both go into the current row, which then
    // advances. The label is returned so the caller can restyle it, as paintRed does.
    QLabel* add(const QString& caption, QWidget* field) {
        QLabel* label = labelFor(caption, field);
        grid_->addWidget(label, row_, 0);
        grid_->addWidget(field, row_++, 1);
        return label;
    }
    // Fills both columns of one row.
    void addSpanning(QWidget* widget) { grid_->addWidget(widget, row_++, 0, 1, 2); }
    QGroupBox* finish() {
        // A stretch in the first unused row pushes the filled rows to the top; call this once,
        // after the last add.
        grid_->setRowStretch(row_, 1);
        return box_;
    }

private:
    QGroupBox* box_;
    QGridLayout* grid_;
    int row_ = 0;
};

// Works on a copy of the label's palette and changes only WindowText.
void paintRed(QLabel* label) {
    QPalette red = label->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(red);
}

} // namespace

QWidget* TFrm_Cari_Kart::buildLeftPanel() {
    const Fields fields(company().Tbl_Cari_Kart);
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("Panel_Sol"));
    auto* groups = new QGridLayout;
    groups->setSpacing(4);
    groups->addWidget(buildCustomerGroup(), 0, 0);
    groups->addWidget(buildRelativesGroup(), 0, 1);
    groups->addWidget(buildDocumentGroup(), 1, 0);
    groups->addWidget(buildConversationGroup(), 1, 1);

    // The memo is bound to the NOTLAR column like the group fields.
    cxDBMemo1 = fields.bound(new widgets::MemoEdit, "cxDBMemo1", "NOTLAR");
    cxDBMemo1->setWantTabs(true);
    // Reached by the mouse only: Tab and Enter belong to its text.
    cxDBMemo1->setFocusPolicy(Qt::ClickFocus);
    QLabel* notes = labelFor(QStringLiteral("NOTLAR :"), cxDBMemo1);
    QFont bold = notes->font();
    bold.setBold(true);
    notes->setFont(bold);

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(groups);
    layout->addWidget(notes);
    layout->addWidget(cxDBMemo1, 1);
    return panel;
}

QGroupBox* TFrm_Cari_Kart::buildCustomerGroup() {
    const Fields fields(company().Tbl_Cari_Kart);
    ed2 = fields.text("ed2", "ADI_UNVANI");
    ed1 = fields.text("ed1", "KODU");
    cxDBTextEdit1 = fields.text("cxDBTextEdit1", "SEHIR");
    // Each item pairs a caption with the value stored in the column: "Evet" stores "True".
    cxDBImageComboBox1 = fields.lookup("cxDBImageComboBox1", "SSK_DURUMU",
                                       {{QStringLiteral("Evet"), QStringLiteral("True")},
                                        {QStringLiteral("Hayır"), QStringLiteral("False")}});
    ed3 = fields.text("ed3", "CEP_TEL");
    cxDBTextEdit2 = fields.text("cxDBTextEdit2", "IS_TEL");
    cxDBTextEdit3 = fields.text("cxDBTextEdit3", "TELEFON");
    Group group(QStringLiteral(" Müşteri Bilgileri "), 292);
    paintRed(group.add(QStringLiteral("Adı/Ünvanı :"), ed2));
    group.add(QStringLiteral("Müşteri Kodu :"), ed1);
    group.add(QStringLiteral("Şehir :"), cxDBTextEdit1);
    group.add(QStringLiteral("Ssk var mı :"), cxDBImageComboBox1);
    group.add(QStringLiteral("Cep Telefonu :"), ed3);
    group.add(QStringLiteral("İş Telefonu :"), cxDBTextEdit2);
    group.add(QStringLiteral("Ev Telefonu :"), cxDBTextEdit3);
    return group.finish();
}

QGroupBox* TFrm_Cari_Kart::buildRelativesGroup() {
    const Fields fields(company().Tbl_Cari_Kart);
    cxDBTextEdit6 = fields.text("cxDBTextEdit6", "YAKIN1");
    cxDBTextEdit5 = fields.text("cxDBTextEdit5", "YAKIN1_TEL");
    cxDBTextEdit7 = fields.text("cxDBTextEdit7", "YAKIN2");
    cxDBTextEdit4 = fields.text("cxDBTextEdit4", "YAKIN2_TEL");
    cxDBTextEdit9 = fields.text("cxDBTextEdit9", "YAKIN3");
    cxDBTextEdit8 = fields.text("cxDBTextEdit8", "YAKIN3_TEL");
    // The pairs are in the order of the three relatives, and the loop numbers their headings 1 to
    // 3.
    const std::pair<widgets::TextEdit*, widgets::TextEdit*> blocks[] = {
        {cxDBTextEdit6, cxDBTextEdit5}, {cxDBTextEdit7, cxDBTextEdit4}, {cxDBTextEdit9, cxDBTextEdit8}};
    Group group(QStringLiteral(" Yakınları "), 240);
    int number = 1;
    // Each relative takes three grid rows, a spanning heading then name and phone, so the group
    // holds nine rows.
    for (const auto& [name, phone] : blocks) {
        auto* heading = new QWidget;
        auto* line = new QHBoxLayout(heading);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(new QLabel(QStringLiteral("%1. Yakını ").arg(number++)));
        auto* rule = new QFrame;
        rule->setFrameShape(QFrame::HLine);
        rule->setFrameShadow(QFrame::Sunken);
        line->addWidget(rule, 1);
        group.addSpanning(heading);
        group.add(QStringLiteral("Adı Soyadı :"), name);
        group.add(QStringLiteral("Telefon :"), phone);
    }
    return group.finish();
}

QGroupBox* TFrm_Cari_Kart::buildDocumentGroup() {
    const Fields fields(company().Tbl_Cari_Kart);
    cxDBTextEdit12 = fields.text("cxDBTextEdit12", "EVRAK_NO");
    cxDBDateEdit1 = fields.date("cxDBDateEdit1", "EVRAK_TARIHI");
    cxDBTextEdit10 = fields.text("cxDBTextEdit10", "EVRAK_TURU");
    cxDBCurrencyEdit1 = fields.bound(new widgets::AmountEdit, "cxDBCurrencyEdit1", "TUTAR");
    cxDBDateEdit3 = fields.date("cxDBDateEdit3", "VADE");
    cxDBTextEdit11 = fields.text("cxDBTextEdit11", "GRUP");
    cxDBImageComboBox2 = fields.lookup("cxDBImageComboBox2", "DURUMU",
                                       {{QStringLiteral("Aktif"), 1}, {QStringLiteral("Kapandı"), 2}});
    cxDBDateEdit2 = fields.date("cxDBDateEdit2", "KAPANMA_TARIH");
    Group group(QStringLiteral(" Evrak Bilgileri "), 292);
    group.add(QStringLiteral("Evrak No :"), cxDBTextEdit12);
    group.add(QStringLiteral("Evrak Tarihi :"), cxDBDateEdit1);
    group.add(QStringLiteral("Evrak Türü :"), cxDBTextEdit10);
    paintRed(group.add(QStringLiteral("Borç Tutarı :"), cxDBCurrencyEdit1));
    group.add(QStringLiteral("Vade Tarihi :"), cxDBDateEdit3);
    group.add(QStringLiteral("Grup :"), cxDBTextEdit11);
    group.add(QStringLiteral("Durumu :"), cxDBImageComboBox2);
    group.add(QStringLiteral("Kapanma Tarihi:"), cxDBDateEdit2);
    return group.finish();
}

QGroupBox* TFrm_Cari_Kart::buildConversationGroup() {
    const Fields fields(company().Tbl_Cari_Kart);
    Group group(QStringLiteral(" Görüşme Bilgileri "), 240);
    // They only show what was entered and what the follow-up summary computed.
    const auto shown = [&group](const QString& caption, QWidget* field) {
        field->setEnabled(false);
        group.add(caption, field);
    };
    shown(QStringLiteral("Kayıt Tarihi :"), fields.text("cxDBTextEdit13", "KAYIT_TARIHI"));
    shown(QStringLiteral("Kullanıcı :"), fields.text("cxDBTextEdit18", "KULLANICI"));
    shown(QStringLiteral("Son Görüşme :"), fields.text("cxDBTextEdit15", "OP_TARIH"));
    shown(QStringLiteral("Görüşme Sonucu:"), fields.text("cxDBTextEdit16", "OP_SONUC"));
    shown(QStringLiteral("Ödeme Sözü :"), fields.text("cxDBTextEdit17", "OP_ODEME_TARIH"));
    // An amount editor, unlike the text fields above it in this group.
    shown(QStringLiteral("Ödeme Tutarı :"),
          fields.bound(new widgets::AmountEdit, "cxDBCurrencyEdit2", "OP_ODEME_TUTAR"));
    return group.finish();
}

} // namespace forms
