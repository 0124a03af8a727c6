/*
 * Builds the fixed-size about dialog with no title bar: a white panel holding a drawn caption
 * picture, a display-only grid of product and contact rows, and a "Kapat" button that accepts the
 * dialog, all set 6 pixels in so the darker window background shows as a frame.
 */
#include "forms/ui/hakkinda.h"

#include "forms/common/windowparts.h"
#include "forms/ui/maker.h"
#include "widgets/accessible.h"
#include "widgets/picture.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace forms {
namespace {

// One grid row: the caption fills the shaded header column and also names the value label for
// accessibility.
struct Row {
    QString caption;
    QString value;
};

// The property rows: a header column and the values, for display only.
QWidget* propertyGrid() {
    const Row rows[] = {
        {QStringLiteral("Ürün Adı"), QStringLiteral(": NOLT Belvor Takip Programı")},
        {QStringLiteral("Ürün Sürümü"), QStringLiteral(": 2.0.0")},
        {QStringLiteral("E-Mail"), QStringLiteral(": ") + maker::email},
        {QStringLiteral("Web Adresi"), QStringLiteral(": ") + maker::web},
        {QStringLiteral("Gsm No"), QStringLiteral(": ") + maker::gsm},
        {QStringLiteral("Telefon"), QStringLiteral(": ") + maker::phone},
    };
    auto* grid = new QWidget;
    grid->setObjectName(QStringLiteral("cxVerticalGrid1"));
    grid->setFixedSize(342, 150);
    grid->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(0);
    layout->setVerticalSpacing(1);
    // The column minimum equals the headers' fixed width of 89, so the value column starts at the
    // same place on every row.
    layout->setColumnMinimumWidth(0, 89);
    int r = 0;
    for (const Row& row : rows) {
        auto* header = new QLabel(row.caption);
        header->setFixedWidth(89);
        header->setAutoFillBackground(true);
        header->setBackgroundRole(QPalette::Button);
        header->setContentsMargins(4, 2, 4, 2);
        header->setAccessibleName(row.caption);
        auto* value = new QLabel(row.value);
        // Value labels are named value0 to value5 in row order.
        value->setObjectName(QStringLiteral("value%1").arg(r));
        value->setContentsMargins(4, 2, 4, 2);
        value->setAccessibleName(row.caption);
        layout->addWidget(header, r, 0);
        layout->addWidget(value, r, 1);
        ++r;
    }
    // A stretching empty row after the last one, here row 6, keeps the six rows packed at the top
    // of the fixed 342×150 grid.
    layout->setRowStretch(r, 1);
    return grid;
}

} // namespace

TFRMHAKKINDA::TFRMHAKKINDA(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("Hakkında"));
    // The window is fixed at 369×314 whatever size its layout would ask for.
    setFixedSize(369, 314);
    // The frame in the button-shadow colour around a white inner area.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Dark);

    QWidget* inner = filledPanel(Qt::white);

    auto* logo = new QLabel;
    logo->setPixmap(widgets::captionPicture(QSize(250, 100), QStringLiteral("NOLT Belvor Takip")));
    logo->setAlignment(Qt::AlignCenter);
    logo->setFixedHeight(113);
    logo->setAccessibleName(QStringLiteral("NOLT Belvor Takip"));

    auto* close = new QPushButton(QStringLiteral("Kapat"));
    close->setObjectName(QStringLiteral("cxButton1"));
    close->setAccessibleName(widgets::accessibleText(close->text()));
    close->setFixedSize(75, 25);
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* innerLayout = new QVBoxLayout(inner);
    innerLayout->setContentsMargins(8, 0, 8, 8);
    innerLayout->addWidget(logo);
    innerLayout->addWidget(propertyGrid(), 0, Qt::AlignHCenter);
    innerLayout->addStretch();
    innerLayout->addWidget(close, 0, Qt::AlignRight);

    auto* frame = new QVBoxLayout(this);
    // This 6-pixel margin is where the Dark background shows around the white panel.
    frame->setContentsMargins(6, 6, 6, 6);
    frame->addWidget(inner);
}

} // namespace forms
