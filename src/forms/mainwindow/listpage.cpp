/*
 * Builds the receivables list page: a filter panel whose date and closed-state editors write into
 * the filter Tbl_Sorgu, a command strip, and a banded grid on the company's list data set with
 * edit and delete button columns. The first show fills the filter with defaults, shows it in the
 * editors and runs the list. The list button runs it again with the current filter once pending
 * typed input is accepted. The grid's layout is read from and written to a file in the user's
 * settings folder, and both are skipped while Shift is held.
 */
#include "forms/mainwindow/listpage.h"

#include "core/settings.h"
#include "data/datamodul.h"
#include "forms/card/receivablecommands.h"
#include "forms/common/gridexport.h"
#include "forms/common/windowparts.h"
#include "forms/import/cariexcel.h"
#include "forms/mainwindow/kolon_ayarla.h"
#include "platform/desktop.h"
#include "platform/errors.h"
#include "platform/messagebox.h"
#include "widgets/dbedits.h"
#include "widgets/grid/gridlayout.h"
#include "widgets/grid/gridtable.h"
#include "widgets/grid/gridview.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace forms {

namespace {

const QString kHint = QStringLiteral(
    "Not : Detaylı arama ve filtreleme için alt bölümdeki arama yapılacak alan için (Arama ve filtreleme "
    "için "
    "tıklayın) bölümünü kullanabilirsiniz. Kelime aramalarında %aranacak kelime şeklinde detaylı arama "
    "yapabilirsiniz.");

// A labelled editor in a group box row; screen readers get the label and the group.
void addRow(QGridLayout* grid, int row, const QString& label, QWidget* editor, const QString& group) {
    // labelFor makes the label for the editor. The group's title, trimmed of the padding spaces it
    // carries, becomes the editor's accessible description.
    grid->addWidget(labelFor(label, editor), row, 0);
    editor->setAccessibleDescription(group.trimmed());
    grid->addWidget(editor, row, 1);
}

// Each box holds two label and editor rows, under a title that also describes both editors to
// screen readers.
QGroupBox* group(const QString& title, const QString& first, QWidget* a, const QString& second, QWidget* b) {
    auto* box = new QGroupBox(title);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setVerticalSpacing(2);
    addRow(grid, 0, first, a, title);
    addRow(grid, 1, second, b, title);
    return box;
}

} // namespace

ListPage::ListPage(QString appDir, DataModules& modules, QWidget* parent)
    : QWidget(parent), appDir_(std::move(appDir)), modules_(modules) {
    buildList();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildFilterPanel());
    layout->addWidget(buildCommandStrip());
    layout->addWidget(cxGridDBBandedTableView1, 1);
}

QWidget* ListPage::buildFilterPanel() {
    auto* panel = new QWidget;
    panel->setFixedHeight(82);
    // Each date editor is tied to a pointer to one ListFilter member: a commit writes that member,
    // and showFilter reads the same member back into the editor.
    auto date = [this](const char* name, QDate data::ListFilter::*field) {
        auto* e = new widgets::DateEdit;
        e->setObjectName(QLatin1String(name));
        e->setFixedWidth(90);
        // Only text the editor has taken counts: a refusal undone with Escape shows the old
        // date again, and the query must still use it.
        connect(e, &widgets::DateEdit::committed, this, [this, e, field] {
            // A committed value that gives no typed value leaves the filter field as it was.
            if (const auto value = e->typedValue())
                Tbl_Sorgu.*field = value->toDate();
        });
        // Recorded so showFilter can fill every date editor from Tbl_Sorgu without naming each
        // one.
        dateEditors_.emplace_back(e, field);
        return e;
    };
    auto* OSF = date("OSF", &data::ListFilter::OSF);
    auto* OSE = date("OSE", &data::ListFilter::OSE);
    auto* SGF = date("SGF", &data::ListFilter::SGF);
    auto* SGE = date("SGE", &data::ListFilter::SGE);
    auto* GF = date("GF", &data::ListFilter::GF);
    auto* GE = date("GE", &data::ListFilter::GE);
    auto* VT = date("VT", &data::ListFilter::VT);
    KAPANDI = new widgets::LookupComboBox;
    KAPANDI->setObjectName(QStringLiteral("KAPANDI"));
    // The filter keeps the item's code, not its caption: "2" for Evet, "1" for Hayır, and an empty
    // string for Tümü.
    KAPANDI->setItems({{QStringLiteral("Evet"), QStringLiteral("2")},
                       {QStringLiteral("Hayır"), QStringLiteral("1")},
                       {QStringLiteral("Tümü"), QString(QLatin1String(""))}});
    connect(KAPANDI, &widgets::LookupComboBox::edited, this, [this] {
        // Only an edit that gives a typed value changes the filter.
        if (const auto value = KAPANDI->typedValue())
            Tbl_Sorgu.KAPANDI = value->toString();
    });

    const QString start = QStringLiteral("Başlangıç :"), end = QStringLiteral("Bitiş :");
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 4);
    row->addWidget(group(QStringLiteral(" Ödeme Sözü "), start, OSF, end, OSE));
    row->addWidget(group(QStringLiteral(" Son Görüşme "), start, SGF, end, SGE));
    row->addWidget(group(QStringLiteral(" Sonraki Görüşme "), start, GF, end, GE));
    row->addWidget(group(QStringLiteral(" Diğer "), QStringLiteral("Kapandı :"), KAPANDI,
                         QStringLiteral("Vade <= :"), VT));

    cxButton1 = new QPushButton(QStringLiteral("Kayıt\nListele"));
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton1->setAccessibleName(QStringLiteral("Kayıt Listele"));
    QFont bold = cxButton1->font();
    bold.setBold(true);
    cxButton1->setFont(bold);
    cxButton1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    cxButton1->setMinimumWidth(80);
    // A click runs the query through cxButton1Click, which first accepts any pending typed input.
    connect(cxButton1, &QPushButton::clicked, this, &ListPage::cxButton1Click);
    row->addWidget(cxButton1);
    row->addStretch();
    return panel;
}

QWidget* ListPage::buildCommandStrip() {
    QWidget* strip = filledPanel(QColor(254, 213, 71));
    strip->setObjectName(QStringLiteral("Panel2"));
    strip->setFixedHeight(35);

    cxButton7 = new QPushButton(QStringLiteral("Müşteri Ekle"));
    cxButton7->setObjectName(QStringLiteral("cxButton7"));
    cxButton7->setAccessibleName(cxButton7->text());
    QFont bold = cxButton7->font();
    bold.setBold(true);
    cxButton7->setFont(bold);
    connect(cxButton7, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { addReceivable(appDir_, modules_); }); });

    cxButton3 = new QPushButton(QStringLiteral("Excel'den Aktar"));
    cxButton3->setObjectName(QStringLiteral("cxButton3"));
    cxButton3->setAccessibleName(cxButton3->text());
    connect(cxButton3, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { (new TFrm_Cari_Excel(modules_, window()))->exec(); }); });

    auto* hint = new QLabel(kHint);
    hint->setObjectName(QStringLiteral("Label1"));
    hint->setWordWrap(true);
    cxButton2 = new QPushButton(QStringLiteral("Kolon Gizle/Göster"));
    cxButton2->setObjectName(QStringLiteral("cxButton2"));
    cxButton2->setAccessibleName(cxButton2->text());
    // Taking focus only by click keeps this button out of the Tab order.
    cxButton2->setFocusPolicy(Qt::ClickFocus);
    connect(cxButton2, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { cxButton2Click(); }); });

    cxButton26 = new QPushButton(QStringLiteral("Excel'e Aktar >>"));
    cxButton26->setObjectName(QStringLiteral("cxButton26"));
    cxButton26->setAccessibleName(cxButton26->text());
    connect(cxButton26, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { exportGrid(this, *cxGridDBBandedTableView1); }); });

    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(cxButton7);
    row->addWidget(cxButton3);
    row->addWidget(hint, 1);
    row->addWidget(cxButton2);
    row->addWidget(cxButton26);
    return strip;
}

void ListPage::buildList() {
    using widgets::GridColumn;
    using widgets::Summary;
    auto* v = new widgets::GridView(QStringLiteral("cxGridDBBandedTableView1"));
    cxGridDBBandedTableView1 = v;
    v->setAccessibleName(QStringLiteral("Alacak listesi"));
    v->mainTable().setAccessibleName(QStringLiteral("Alacak listesi"));
    v->pinnedTable().setAccessibleName(QStringLiteral("Alacak komutları"));
    // The builders below put the data columns in band 1 and the two command columns in band 2;
    // band 0 receives no columns here.
    v->addBand({QStringLiteral("cxGridDBBandedTableView1Band0"), false, false});
    v->addBand({QStringLiteral("cxGridDBBandedTableView1Band1"), true, false});
    v->addBand({QStringLiteral("cxGridDBBandedTableView1Band2"), true, true});

    struct Data {
        const char* field;
        const char* caption;
        int position; // in the middle band
        int width;
    };
    // In the order of the view's column list.
    const Data head[] = {{"KODU", "Müşteri Kodu", 5, 70},
                         {"ADI_UNVANI", "Adı/Ünvanı", 4, 150},
                         {"CEP_TEL", "Cep Telefonu", 6, 85},
                         {"TUTAR", "Tutar", 7, 85},
                         {"VADE", "Vade Tarihi", 3, 65}};
    const Data tail[] = {{"EVRAK_TURU", "E.Türü", 0, 50},
                         {"EVRAK_NO", "Evrak No", 1, 75},
                         {"EVRAK_TARIHI", "Evrak Tarihi", 2, 65},
                         {"OP_ODEME_TARIH", "Ödeme Sözü", 8, 75},
                         {"OP_ODEME_TUTAR", "Ödeme Sözü Tutarı", 9, 100},
                         {"OP_TARIH", "Son Görüşme", 10, 75},
                         {"OP_SONRAKI_TARIH", "Sonraki Görüşme", 11, 93},
                         {"OP_SONUC", "Görüşme Durumu", 12, 100},
                         {"SEHIR", "Şehir", 13, 100},
                         {"KULLANICI", "Kullanıcı", 14, 120},
                         {"GRUP", "Grup", 15, 100}};
    auto add = [v](const Data& d) {
        GridColumn c;
        c.name = QLatin1String(d.field);
        c.field = c.name;
        c.caption = QString::fromUtf8(d.caption);
        c.band = 1;
        c.position = d.position;
        c.width = d.width;
        // Only KULLANICI and GRUP can take focus or be edited; every other data column is
        // read-only.
        const bool editable = c.name == QLatin1String("KULLANICI") || c.name == QLatin1String("GRUP");
        c.focusable = editable;
        c.editable = editable;
        // VADE is the one data column that cannot be sorted.
        c.sortable = c.name != QLatin1String("VADE");
        if (c.name == QLatin1String("TUTAR")) {
            // Footers: TUTAR shows a sum with two decimals, and EVRAK_TURU shows a count of rows.
            c.summary = Summary::Sum;
            c.summaryFormat = QStringLiteral(",0.00");
        } else if (c.name == QLatin1String("EVRAK_TURU")) {
            c.summary = Summary::Count;
            c.summaryFormat = QStringLiteral(" ,0");
        }
        v->addColumn(c);
    };
    // Command columns have no field, cannot be sorted or filtered, and show a button;
    // buttonClicked identifies them by name.
    auto command = [v](const char* name, const QString& caption, const QString& button, int position) {
        GridColumn c;
        c.name = QLatin1String(name);
        c.caption = caption;
        c.buttonText = button;
        c.band = 2;
        c.position = position;
        c.width = 75;
        c.sortable = false;
        c.filterable = false;
        v->addColumn(c);
    };
    for (const Data& d : head)
        add(d);
    // The edit column's caption is one space and the delete column's is empty; the column dialog
    // trims captions, so it lists both by their button text.
    command("GRD_DEGISTIR", QStringLiteral(" "), QStringLiteral("Düzenle"), 0);
    command("GRD_SIL", QString(), QStringLiteral("Sil"), 1);
    for (const Data& d : tail)
        add(d);

    v->setRowHeight(25);
    v->setHeaderHeight(23);
    v->setFilterRowInvitation(QStringLiteral("Arama ve filtreleme için buraya tıklayın."));
    v->setDataSet(modules_.company->Tbl_Cari_Liste);
    // Grid failures are shown to the user, not raised.
    connect(v, &widgets::GridView::failed, this, [](const QString& text) { platform::showError(text); });
    connect(v, &widgets::GridView::buttonClicked, this, [this](const QString& column) {
        if (column == QLatin1String("GRD_SIL"))
            platform::guarded([this] { GRD_SILClick(); });
        else if (column == QLatin1String("GRD_DEGISTIR"))
            platform::guarded([this] { openReceivable(appDir_, modules_); });
    });
    connect(v, &widgets::GridView::rowDoubleClicked, this,
            [this] { platform::guarded([this] { openReceivable(appDir_, modules_); }); });
}

void ListPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Defaults are set only on the first show, so switching pages or restoring the window keeps
    // the filter the user set.
    if (shown_)
        return;
    shown_ = true;
    setDefaults();
}

void ListPage::setDefaults() {
    // The filter is reset, then SIRALA, KAPANDI and VT are set; every other date stays invalid and
    // shows as empty.
    Tbl_Sorgu = data::ListFilter{};
    Tbl_Sorgu.SIRALA = 2;
    Tbl_Sorgu.KAPANDI = QStringLiteral("1");
    Tbl_Sorgu.VT = QDate::currentDate();
    // The editors are filled before the query runs, so they show the filter it uses.
    showFilter();
    cxButton1Click();
}

void ListPage::showFilter() {
    for (const auto& [editor, field] : dateEditors_) {
        const QDate& d = Tbl_Sorgu.*field;
        // An invalid date is shown as an empty editor, not as a date.
        editor->setValue(d.isValid() ? QVariant(d) : QVariant());
    }
    KAPANDI->setValue(Tbl_Sorgu.KAPANDI);
}

void ListPage::cxButton1Click() {
    // Text typed into a date editor counts once it reads as a date.
    if (!widgets::acceptPendingInput(this))
        return;
    platform::guarded([this] { modules_.company->openList(Tbl_Sorgu); });
}

void ListPage::GRD_SILClick() {
    // Nothing is deleted unless the user confirms.
    if (!confirmDelete(this))
        return;
    modules_.company->deleteListReceivable();
}

void ListPage::cxButton2Click() {
    // The dialog sets WA_DeleteOnClose, so when exec ends through close it frees itself.
    auto* dialog = new TFrm_Kolon_Ayarla(listView(), window());
    dialog->exec();
}

QString ListPage::layoutPath() const {
    // The layout lives in the file AListe in the application's own settings folder.
    return core::ownSettingsFolder(appDir_) + QStringLiteral("/AListe");
}

void ListPage::restoreLayout() {
    // Holding Shift while the window is shown skips the saved layout, so the grid keeps the layout
    // it was built with.
    if (platform::desktop().shiftDown())
        return;
    widgets::restoreGridLayout(layoutPath(), {cxGridDBBandedTableView1});
}

void ListPage::storeLayout() {
    // The filter is cleared before the Shift check, so it is never saved and is cleared even when
    // storing is skipped.
    cxGridDBBandedTableView1->clearFilter();
    if (platform::desktop().shiftDown())
        return;
    // closeEvent runs this under guarded, where a failure here can keep the main window open.
    widgets::storeGridLayout(layoutPath(), {cxGridDBBandedTableView1});
}

} // namespace forms
