/*
 * Lets the player set the piece count and rotation for a picture of their own, over a preview with
 * the grid drawn on it. The constructor keeps only the picture's size and a scaled copy.
 * engine::PieceCountRange gives the counts the size classes allow between app::kFewestPieces and
 * app::kMostPieces, and that range bounds the slider; with no range, the slider and OK are
 * disabled. Each change of the slider runs ShowGrid, which picks the grid for the count and draws
 * its lines over a fresh copy of the preview.
 */
#include "shell/dialogs/FrmOwnPicture.h"

#include "app/PieceCountRules.h"
#include "shell/dialogs/DialogLayout.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace shell {

using namespace dialog_layout;

namespace {

// The picture within the preview's box, read in place from the bitmap.
QImage PreviewOf(const graphics::TBitmap32& picture)
{
    if (picture.Width() == 0 || picture.Height() == 0)
        return {};
    // The QImage wraps the bitmap's pixels in place, four bytes per pixel, and scaled returns a
    // new image, so the preview returned does not point into picture.
    const QImage view(reinterpret_cast<const uchar*>(picture.Bits()), picture.Width(), picture.Height(),
                      qsizetype(picture.Width()) * 4, QImage::Format_RGB32);
    return view.scaled(TfrmOwnPicture::kPreviewWidth, TfrmOwnPicture::kPreviewHeight, Qt::KeepAspectRatio,
                       Qt::SmoothTransformation);
}

} // namespace

TfrmOwnPicture::TfrmOwnPicture(const graphics::TBitmap32& picture, std::vector<engine::TSizeClass> classes, int pieces,
                               bool rotation, QWidget* parent)
    : QDialog(parent), classes_(std::move(classes)), width_(picture.Width()), height_(picture.Height()),
      picture_(PreviewOf(picture))
{
    setWindowTitle(QStringLiteral("Play a picture of your own"));
    range_ = engine::PieceCountRange(classes_, width_, height_, app::kFewestPieces, app::kMostPieces);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(kSpacing);
    preview_ = new QLabel(this);
    preview_->setObjectName(QStringLiteral("Preview"));
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setMinimumSize(kPreviewWidth, kPreviewHeight);
    layout->addWidget(preview_);

    auto* row = new QHBoxLayout;
    row->setSpacing(kSpacing);
    row->addWidget(MakeLabel(this, "PiecesLabel", QStringLiteral("Pieces:")));
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName(QStringLiteral("Slider"));
    // Without a range the slider spans 0 to 0, and the clamp below then gives 0.
    slider_->setRange(range_ ? range_->first : 0, range_ ? range_->second : 0);
    // A requested count outside the range moves to its nearer end; for example, 500 with a range
    // of 12 to 300 becomes 300.
    slider_->setValue(std::clamp(pieces, slider_->minimum(), slider_->maximum()));
    slider_->setEnabled(range_.has_value());
    row->addWidget(slider_, 1);
    count_ = MakeLabel(this, "Count", {}, Qt::AlignRight | Qt::AlignVCenter);
    count_->setMinimumWidth(90);
    row->addWidget(count_);
    layout->addLayout(row);

    rotation_ = new QCheckBox(QStringLiteral("Pieces are turned"), this);
    rotation_->setObjectName(QStringLiteral("Rotation"));
    rotation_->setChecked(rotation);
    layout->addWidget(rotation_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ok_ = AddButton(this, buttons, QStringLiteral("OK"), mrOk);
    ok_->setObjectName(QStringLiteral("BtnOk"));
    ok_->setDefault(true);
    ok_->setEnabled(range_.has_value());
    cancel_ = AddButton(this, buttons, QStringLiteral("Cancel"), mrCancel);
    cancel_->setObjectName(QStringLiteral("BtnCancel"));
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(slider_, &QSlider::valueChanged, this, &TfrmOwnPicture::ShowGrid);
    // Draws the first grid, because setValue above ran before the connection was made.
    ShowGrid();
}

int TfrmOwnPicture::Pieces() const
{
    return slider_->value();
}

bool TfrmOwnPicture::Rotation() const
{
    return rotation_->isChecked();
}

void TfrmOwnPicture::ShowGrid()
{
    // With no range, or when ChooseGridForPieces finds no grid for the count, a default TPieceGrid
    // is used. The count text and the lines appear only when Columns is above 0.
    grid_ = range_ ? engine::ChooseGridForPieces(classes_, slider_->value(), width_, height_).value_or(engine::TPieceGrid{})
                   : engine::TPieceGrid{};
    count_->setText(grid_.Columns > 0 ? QStringLiteral("%1 pieces").arg(grid_.Columns * grid_.Rows) : QString());
    // Drawing on a copy keeps picture_ free of lines, so each call starts from the clean preview.
    QImage shown = picture_;
    if (!shown.isNull() && grid_.Columns > 0) {
        // The cut stretches the picture to whole cells, so the grid divides it evenly.
        QPainter painter(&shown);
        painter.setPen(QPen(QColor(255, 255, 255, 170), 1));
        for (int c = 1; c < grid_.Columns; ++c) {
            // Positions use 64-bit products before dividing; 4 columns on a 480-pixel preview put
            // lines at 120, 240 and 360.
            const int x = int(qint64(c) * shown.width() / grid_.Columns);
            painter.drawLine(x, 0, x, shown.height() - 1);
        }
        for (int r = 1; r < grid_.Rows; ++r) {
            const int y = int(qint64(r) * shown.height() / grid_.Rows);
            painter.drawLine(0, y, shown.width() - 1, y);
        }
    }
    preview_->setPixmap(QPixmap::fromImage(shown));
}

} // namespace shell
