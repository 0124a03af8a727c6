#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// A drop-down list as a screen reader finds it: opened through its
// accessibility interface, its items read from the list that is its child.
struct DropDownOnTheBus {
    QString name;
    QString value;
    // Read while the list is closed: the text interface's text and the items selected.
    QString text;
    QStringList selectedClosed;
    bool opened = false;
    QStringList items;
    QStringList selected;
    bool closed = false; // closed again through the same interface
};

DropDownOnTheBus readDropDown(QWidget* combo);
