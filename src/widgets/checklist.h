#pragma once

#include <QListWidget>

namespace widgets {

// A list of items ticked on and off. Screen readers see each item as a
// check box they can toggle, which the toolkit's list does not offer.
class CheckList : public QListWidget {
    Q_OBJECT
public:
    explicit CheckList(QWidget* parent = nullptr);
};

} // namespace widgets
