#pragma once

#include <QApplication>
#include <QWidget>

// The open window of type T, or null until one is made and after it is destroyed.
template <typename T> T* openWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<T*>(window))
            return found;
    return nullptr;
}
