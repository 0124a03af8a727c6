/*
 * A list widget that installs the accessibility factory when constructed.
 */
#include "widgets/checklist.h"

#include "widgets/accessible.h"

namespace widgets {

CheckList::CheckList(QWidget* parent) : QListWidget(parent) {
    installAccessibleInterfaces();
}

} // namespace widgets
