#pragma once

namespace forms {
class ListPage;
}

// Sets the filter panel of a shown list page to every receivable: "Tümü" and
// no due date, as a clerk would choose them.
void filterEveryReceivable(forms::ListPage& page);
