#pragma once

namespace forms {
class ListPage;
}

// Sets the filter panel to "Tümü" with no due date and presses the list
// button: every receivable is listed, the totals painted.
void listEveryReceivable(forms::ListPage& page);
