#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace widgets {

// A plain drawn picture with a caption, where a window shows an illustration or a logo.
QPixmap captionPicture(QSize size, const QString& caption);

// The 16 by 16 pictures in front of every row of the company and user lists.
enum class RowPicture { Company, User };
QIcon rowPicture(RowPicture kind);

} // namespace widgets
