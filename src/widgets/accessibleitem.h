#pragma once

#include <QAccessible>
#include <QPointer>
#include <QWidget>

namespace widgets {

// An element inside a widget that screen readers see on its own, such as a
// cell or a list item: no object and no children of its own; its widget is
// its parent. Actions are the element's only way of changing anything.
template <typename Owner>
class AccessibleItem : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit AccessibleItem(Owner* owner) : owner_(owner) {}

    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(owner_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

protected:
    Owner* owner() const { return owner_; }
    // Where the item is drawn in the owner's viewport, in screen coordinates.
    QRect onScreen(const QRect& inViewport) const {
        return {owner_->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size()};
    }

private:
    QPointer<Owner> owner_;
};

} // namespace widgets
