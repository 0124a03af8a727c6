/*
 * Reads a combo box the way a screen reader would, through its accessibility interface alone.
 * readDropDown reads the name, value, text and the items selected while the list is closed. It
 * then opens and closes the list with the show-menu action and reads the items in between. Without
 * a combo-box interface with actions, or without that action, it returns early and leaves the
 * remaining fields at their defaults.
 */
#include "dropdown.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>

namespace {

// The items of the list that is the drop-down's child, and those selected.
void readItems(QAccessibleInterface* face, QStringList* items, QStringList* selected) {
    for (int c = 0; c < face->childCount(); ++c) {
        QAccessibleInterface* list = face->child(c);
        // Only list children that report their own index back are read.
        if (!list || list->role() != QAccessible::List || face->indexOfChild(list) != c)
            continue;
        for (int i = 0; i < list->childCount(); ++i) {
            QAccessibleInterface* item = list->child(i);
            if (!item || item->role() != QAccessible::ListItem)
                continue;
            // items is null on the closed read, which gathers only the selected names.
            if (items)
                *items << item->text(QAccessible::Name);
            if (item->state().selected)
                *selected << item->text(QAccessible::Name);
        }
    }
}

} // namespace

DropDownOnTheBus readDropDown(QWidget* combo) {
    DropDownOnTheBus out;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(combo);
    if (!face || face->role() != QAccessible::ComboBox || !face->actionInterface())
        return out;
    out.name = face->text(QAccessible::Name);
    out.value = face->text(QAccessible::Value);
    if (QAccessibleTextInterface* text = face->textInterface())
        out.text = text->text(0, text->characterCount());
    readItems(face, nullptr, &out.selectedClosed);
    const QString show = QAccessibleActionInterface::showMenuAction();
    if (!face->actionInterface()->actionNames().contains(show))
        return out;
    // The same action is sent twice: the first opens the list, and the second closes it. Both
    // results are checked on the real view.
    face->actionInterface()->doAction(show);
    auto* box = qobject_cast<QComboBox*>(combo);
    out.opened = box && box->view()->isVisible();
    readItems(face, &out.items, &out.selected);
    face->actionInterface()->doAction(show);
    out.closed = box && !box->view()->isVisible();
    return out;
}
