#pragma once

#include <QLabel>

namespace widgets {

// A label that acts as a link: bold blue text, a hand cursor, clicked() on a
// left click. The window decides what the click opens.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace widgets
