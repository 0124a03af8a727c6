/*
 * Gives screen readers richer views of two widget types through a factory installed once. A
 * CheckList gets a list interface whose children are check-box items; a LookupComboBox gets a
 * combo-box interface whose single child is its popup view, with its current text as both value
 * and read-only text. Any other object gets nullptr, which leaves it to the toolkit. The list
 * makes item interfaces lazily, registers them, and deletes them when it is destroyed.
 */
#include "widgets/accessible.h"

#include "widgets/accessibleitem.h"

#include "widgets/checklist.h"
#include "widgets/dbedits.h"

#include <QAccessibleWidget>
#include <QPointer>

#include <vector>

namespace widgets {

// Drops mnemonic ampersands, surrounding spaces and one trailing colon, trimming again after the
// colon: "&Kaydet :" becomes "Kaydet :", then "Kaydet ", then "Kaydet".
QString accessibleText(const QString& caption) {
    QString text = caption;
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

namespace {

// The toolkit names a drop-down list after its current item on this
// platform; ours are named by their label, the item is the value, and
// setting the value chooses an item as the user would. As the toolkit's own,
// the list of items is the one child: its items tell which is selected, open
// or closed. The current item's text is also the text a screen reader reads.
class LookupInterface : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit LookupInterface(LookupComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    // Adds the text interface; every other interface type comes from the base.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    int childCount() const override { return 1; }
    // The popup's view is index 0; any other index has no child.
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(combo()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == combo()->view() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return combo()->currentText();
        return QAccessibleWidget::text(t);
    }

    // A value is chosen only when it matches some item's text and the combo is enabled; otherwise
    // nothing changes. activated is emitted as for a user's pick, and LookupComboBox forwards it
    // as edited, so the choice reaches the bound field.
    void setText(QAccessible::Text t, const QString& text) override {
        if (t != QAccessible::Value)
            return QAccessibleWidget::setText(t, text);
        const int index = combo()->findText(text);
        if (index < 0 || !combo()->isEnabled())
            return;
        combo()->setCurrentIndex(index);
        emit combo()->activated(index);
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    // Show-menu and press both act as a toggle: they close an open popup, or open a closed one
    // when the combo is enabled.
    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction())
            QAccessibleWidget::doAction(action);
        else if (combo()->view()->isVisible())
            combo()->hidePopup();
        else if (combo()->isEnabled())
            combo()->showPopup();
    }

    // The text interface: the current item's text, read-only, nothing selected.
    QString text(int start, int end) const override { return combo()->currentText().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(combo()->currentText().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // The text is read-only, so there is never a selection.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = *end = 0;
        return {};
    }

private:
    LookupComboBox* combo() const { return static_cast<LookupComboBox*>(widget()); }
};

// One item of a check list: a check box named by its text.
class CheckItemInterface : public AccessibleItem<CheckList> {
public:
    CheckItemInterface(CheckList* list, int row) : AccessibleItem(list), row_(row) {}

    // The item keeps a row number and a guarded owner. Once rows are removed or the list is
    // destroyed, text, rect and state fall back to empty.
    bool isValid() const override { return owner() && row_ < owner()->count(); }
    QString text(QAccessible::Text t) const override {
        return isValid() && t == QAccessible::Name ? item()->text() : QString();
    }
    QRect rect() const override { return isValid() ? onScreen(owner()->visualItemRect(item())) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::CheckBox; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.checkable = true;
        s.checked = isValid() && item()->checkState() == Qt::Checked;
        s.selectable = true;
        s.selected = isValid() && item()->isSelected();
        return s;
    }
    // Offers only the action interface; any other type gets nullptr.
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {toggleAction()}; }
    // Makes the row current before flipping its check, so the list's focus follows the toggle. Any
    // state other than Checked becomes Checked.
    void doAction(const QString& action) override {
        if (action != toggleAction() || !isValid())
            return;
        owner()->setCurrentItem(item());
        item()->setCheckState(item()->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }

private:
    QListWidgetItem* item() const { return owner()->item(row_); }

    int row_;
};

class CheckListInterface : public QAccessibleWidget {
public:
    explicit CheckListInterface(CheckList* list) : QAccessibleWidget(list, QAccessible::List) {}
    ~CheckListInterface() override {
        // Releases every item interface that child() registered.
        for (const QAccessible::Id id : items_)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return list()->count(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Items are made when asked for; one stands for a row whatever item is there.
        while (static_cast<int>(items_.size()) <= index)
            items_.push_back(QAccessible::registerAccessibleInterface(
                new CheckItemInterface(list(), static_cast<int>(items_.size()))));
        // Ids are only ever added, so a row keeps the same interface for as long as the list
        // lives.
        return QAccessible::accessibleInterface(items_[static_cast<size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (size_t i = 0; i < items_.size(); ++i)
            if (QAccessible::accessibleInterface(items_[i]) == child)
                return static_cast<int>(i);
        return -1;
    }
    // x and y are screen coordinates and are mapped into the viewport before the hit test.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QModelIndex index = list()->indexAt(list()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? child(index.row()) : nullptr;
    }

private:
    CheckList* list() const { return static_cast<CheckList*>(widget()); }

    // mutable because the const child() fills it on demand.
    mutable std::vector<QAccessible::Id> items_;
};

// Ignores the class name; the object's type decides.
QAccessibleInterface* interfaceFor(const QString&, QObject* object) {
    if (auto* list = qobject_cast<CheckList*>(object))
        return new CheckListInterface(list);
    if (auto* combo = qobject_cast<LookupComboBox*>(object))
        return new LookupInterface(combo);
    return nullptr;
}

} // namespace

void installAccessibleInterfaces() {
    // A function-local static runs its initializer once, so the many calls from controls install
    // the factory a single time.
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(interfaceFor);
        return true;
    }();
}

} // namespace widgets
