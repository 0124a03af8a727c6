#include "forms/card/notespage.h"

#include "data/currentuser.h"
#include "data/datamodul.h"
#include "forms/card/cardsupport.h"
#include "forms/card/hatirlatma_kart.h"
#include "platform/messagebox.h"
#include "widgets/gridview.h"

#include <QPushButton>

namespace forms {

NotesPage::NotesPage(QWidget* parent) : QWidget(parent) {
    cxButton1 = commandButton(QStringLiteral("Görüşme Ekle "), "cxButton1", 115);
    onClick(cxButton1, [this] { cxButton1Click(); });
    buildGrid();
    layOutPage(this, cxButton1, cxGridDBBandedTableView1);
}

void NotesPage::buildGrid() {
    auto* v = detailView(QStringLiteral("cxGridDBBandedTableView1"), QStringLiteral("Görüşme Notları"));
    cxGridDBBandedTableView1 = v;
    struct Data {
        const char* field;
        const char* caption;
        int width;
    };
    const Data shown[] = {{"KAYIT_TARIH", "Kayıt Tarihi", 105},
                          {"GORUSME_SONUCU", "Görüşme Sonucu", 111},
                          {"HATIRLATMA_TARIHI", "Sonraki Görüşme", 95},
                          {"KULLANICI", "Kullanıcı", 135}};
    int position = 0;
    for (const Data& d : shown) {
        widgets::GridColumn c;
        c.field = QLatin1String(d.field);
        c.name = v->objectName() + c.field;
        c.caption = QString::fromUtf8(d.caption);
        c.position = position++;
        c.width = d.width;
        c.focusable = false;
        v->addColumn(c);
    }
    for (const auto& [name, text] : {std::pair{"grd_edit", "Düzenle"}, std::pair{"GRD_SIL", "Sil"}}) {
        widgets::GridColumn c;
        c.name = QLatin1String(name);
        c.buttonText = QString::fromUtf8(text);
        c.position = position++;
        c.width = 75;
        c.sortable = false;
        c.filterable = false;
        v->addColumn(c);
    }
    v->setPreview(QStringLiteral("NOTLAR"), 10);
    finishDetailView(v, data::Frm_DataModule->Tbl_Hatirlatma);
    connect(v, &widgets::GridView::buttonClicked, this, [this](const QString& column) {
        if (column == QLatin1String("grd_edit"))
            platform::guarded([this] { grd_editClick(); });
        else if (column == QLatin1String("GRD_SIL"))
            platform::guarded([this] { GRD_SILClick(); });
    });
}

void NotesPage::cxButton1Click() {
    if (!keepCardEdits(window()))
        return;
    data::TFrm_DataModule& dm = *data::Frm_DataModule;
    if (dm.Tbl_Cari_Kart.value(QStringLiteral("id")).isNull()) {
        platform::showMessage(window(),
                              QStringLiteral("Kartta bir alacak kaydı yok; görüşme notu eklenemez."));
        return;
    }
    db::DataSet& notes = dm.Tbl_Hatirlatma;
    notes.insert();
    notes.post();
    notes.edit();
    notes.setValue(QStringLiteral("belvor_id"), dm.Tbl_Cari_Kart.value(QStringLiteral("id")).toInt());
    notes.setValue(QStringLiteral("kullanici"), data::currentUserName());
    notes.setValue(QStringLiteral("kayit_tarih"), nowToTheSecond());
    ShowNoteCard(true);
}

void NotesPage::grd_editClick() {
    if (keepCardEdits(window()))
        ShowNoteCard(false);
}

void NotesPage::GRD_SILClick() {
    data::TFrm_DataModule& dm = *data::Frm_DataModule;
    db::DataSet& notes = dm.Tbl_Hatirlatma;
    if (!notes.isOpen())
        return;
    if (notes.isEmpty()) {
        showNoRecord(this);
        return;
    }
    if (!confirmDelete(this) || !keepCardEdits(window()))
        return;
    notes.remove();
    notes.fullRefresh();
    dm.Tbl_Cari_Kart.fullRefresh();
}

} // namespace forms
