#pragma once

#include "forms/common/windowparts.h"

class QPushButton;

namespace data {
class TFrm_DataModule;
}

namespace db {
class DataSet;
}

namespace widgets {
class GridView;
}

namespace forms {

// True when the field that has the focus holds input it refused: the refusal
// was shown as the focus tried to leave it, and a command waits for it.
bool inputRefused(QWidget* window);

// Before a note or promise command re-reads the card row, what was typed into
// the card's fields goes into the row, so that nothing typed is lost; it stays
// uncommitted until "Kaydet". False when a field refuses its input.
bool keepCardEdits(QWidget* card, data::TFrm_DataModule& company);

// A card page: a strip with its add button at the top, the grid filling the rest.
void layOutPage(QWidget* page, QPushButton* add, QWidget* grid);

// A notes or promises view: rows 25 and captions 23 pixels high, no footer,
// the visible columns in band 0 and the key ID in a hidden band 1, by which
// the newest row stands first.
widgets::GridView* detailView(const QString& name, const QString& accessibleName);
// Adds the hidden key column, sorts by it and binds the view to the data set.
void finishDetailView(widgets::GridView* view, db::DataSet& dataSet);

} // namespace forms
