#pragma once

#include "data/listquery.h"
#include "forms/common/datamodules.h"

#include <QWidget>
#include <utility>
#include <vector>

class QPushButton;

namespace widgets {
class DateEdit;
class GridView;
class LookupComboBox;
} // namespace widgets

namespace forms {

// The main window's page: the filter panel, the command strip and the list of
// receivables over Tbl_Cari_Liste.
class ListPage : public QWidget {
    Q_OBJECT
public:
    // appDir holds the settings folder "Ayarlar" with the list's layout file.
    ListPage(QString appDir, DataModules& modules, QWidget* parent = nullptr);

    widgets::GridView& listView() const { return *cxGridDBBandedTableView1; }
    const data::ListFilter& filter() const { return Tbl_Sorgu; }

    // The list's layout file, restored when the window is shown and stored
    // when it closes; holding Shift skips either. Storing first clears the
    // filter row and throws core::IniWriteError when the file cannot be written.
    void restoreLayout();
    void storeLayout();

    // The list button: rebuilds the query from the filter record and reopens the list.
    void cxButton1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildFilterPanel();
    QWidget* buildCommandStrip();
    void buildList();
    void setDefaults();
    void showFilter();
    void GRD_SILClick();
    void cxButton2Click();
    QString layoutPath() const;

    QString appDir_;
    DataModules& modules_;
    data::ListFilter Tbl_Sorgu;
    bool shown_ = false;

    // The date editors (named after their fields) and the fields they edit.
    std::vector<std::pair<widgets::DateEdit*, QDate data::ListFilter::*>> dateEditors_;
    widgets::LookupComboBox* KAPANDI = nullptr;
    QPushButton* cxButton1 = nullptr;
    QPushButton* cxButton7 = nullptr;
    QPushButton* cxButton3 = nullptr;
    QPushButton* cxButton2 = nullptr;
    QPushButton* cxButton26 = nullptr;
    widgets::GridView* cxGridDBBandedTableView1 = nullptr;
};

} // namespace forms
