#pragma once

namespace data {
class TFrm_DataModule;
}
namespace forms {
class ListPage;
}

// Sets the filter panel to "Tümü" with no due date and presses the list
// button: every receivable is listed, the totals painted.
void listEveryReceivable(forms::ListPage& page);

// The list button on a list closed first: every row is read, where a press on
// an unchanged panel reads only what changed since the last one.
void readWholeList(forms::ListPage& page, data::TFrm_DataModule& dm);
