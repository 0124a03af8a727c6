#include "dropdown.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>

DropDownOnTheBus readDropDown(QWidget* combo) {
    DropDownOnTheBus out;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(combo);
    if (!face || face->role() != QAccessible::ComboBox || !face->actionInterface())
        return out;
    out.name = face->text(QAccessible::Name);
    out.value = face->text(QAccessible::Value);
    const QString show = QAccessibleActionInterface::showMenuAction();
    if (!face->actionInterface()->actionNames().contains(show))
        return out;
    face->actionInterface()->doAction(show);
    auto* box = qobject_cast<QComboBox*>(combo);
    out.opened = box && box->view()->isVisible();
    for (int c = 0; c < face->childCount(); ++c) {
        QAccessibleInterface* list = face->child(c);
        if (!list || list->role() != QAccessible::List || face->indexOfChild(list) != c)
            continue;
        for (int i = 0; i < list->childCount(); ++i) {
            QAccessibleInterface* item = list->child(i);
            if (!item || item->role() != QAccessible::ListItem)
                continue;
            out.items << item->text(QAccessible::Name);
            if (item->state().selected)
                out.selected << item->text(QAccessible::Name);
        }
    }
    face->actionInterface()->doAction(show);
    out.closed = box && !box->view()->isVisible();
    return out;
}
