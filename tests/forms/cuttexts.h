#pragma once

#include <QStringList>

class QWidget;

// What a window shows cut off at its present size: the captions of its
// labels, buttons and group boxes, its grids' column headers, and the dates
// in its grids' cells and editors. Each as "object name: text".
QStringList cutTexts(QWidget* window);
