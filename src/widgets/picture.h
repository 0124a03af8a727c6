#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace widgets {

// A plain drawn picture with a caption, where a window shows an illustration or a logo.
QPixmap captionPicture(QSize size, const QString& caption);

} // namespace widgets
