/*
 * Shows the project's skins as a list beside a preview, with OK and Cancel buttons. Each time the
 * dialog is shown, showEvent rebuilds the list and a matching vector of square thumbnails made
 * from each skin's window bitmap, then preselects the entry at SkinIndex. ShowSelected keeps the
 * preview in step with the list's current row. The skin index works both ways: the caller sets it
 * before exec(), and the OK handler writes the selected row back.
 */
#include "shell/dialogs/FrmSelectSkin.h"

#include "graphics/BmpCodec.h"
#include "graphics/Resampler.h"
#include "package/JigsawProject2.h"
#include "shell/dialogs/DialogLayout.h"
#include "shell/dialogs/PicturePreview.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

using namespace dialog_layout;

namespace {

// The skin picture stretched to the thumbnail size; a picture that does not decode gives a
// transparent thumbnail so the numbering of the entries stays.
graphics::TBitmap32 Thumbnail(const package::TBytes& bmp)
{
    // Every thumbnail is exactly kThumbSize square whatever the skin's proportions, because the
    // whole picture is stretched onto the whole thumbnail.
    graphics::TBitmap32 thumb(TfrmSelectSkin::kThumbSize, TfrmSelectSkin::kThumbSize);
    try {
        graphics::TBitmap32 picture = graphics::DecodeBMP(bmp);
        if (picture.Empty())
            return thumb;
        picture.SetResampler(graphics::TResamplerKind::Linear);
        graphics::StretchTransfer(thumb, thumb.BoundsRect(), picture, picture.BoundsRect());
    } catch (const graphics::EGraphicsError&) {
    }
    return thumb;
}

} // namespace

TfrmSelectSkin::TfrmSelectSkin(const package::TJigsawProject2& project, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
    , project_(project)
{
    setWindowTitle(QStringLiteral("Select Skin"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(kSpacing);
    auto* row = new QHBoxLayout;
    row->setSpacing(kMargin);
    listBox1_ = new QListWidget(this);
    listBox1_->setObjectName(QStringLiteral("ListBox1"));
    // The list's height matches the preview's, which is two pixels larger than a thumbnail to make
    // room for the preview's one-pixel frame on each side.
    listBox1_->setFixedSize(150, kThumbSize + 2);
    row->addWidget(listBox1_);
    image_ = new TPicturePreview(QSize(kThumbSize + 2, kThumbSize + 2), this);
    image_->setObjectName(QStringLiteral("Image"));
    row->addWidget(image_);
    layout->addLayout(row);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOk_ = new QPushButton(QStringLiteral("&OK"), this);
    btnOk_->setObjectName(QStringLiteral("btnOk"));
    btnOk_->setMinimumWidth(88);
    btnOk_->setDefault(true);
    buttons->addWidget(btnOk_);
    btnCancel_ = AddButton(this, buttons, QStringLiteral("Cancel"), mrCancel);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(listBox1_, &QListWidget::currentRowChanged, this, [this] { ShowSelected(); });
    connect(btnOk_, &QPushButton::clicked, this, [this] {
        // currentRow is -1 when nothing is selected, so OK can hand back -1. In this code
        // skinIndex_ is written only here and by SetSkinIndex.
        skinIndex_ = listBox1_->currentRow();
        done(mrOk);
    });
}

void TfrmSelectSkin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The list is rebuilt on every show, so it follows the project's current skins. Each thumbnail
    // is pushed before its row is added, so imageList1_ is never shorter than the list when a row
    // change runs ShowSelected.
    listBox1_->clear();
    imageList1_.clear();
    for (size_t i = 0; i < project_.Skins.size(); ++i) {
        imageList1_.push_back(Thumbnail(project_.Skins[i].windowBitmap));
        listBox1_->addItem(QStringLiteral("Skin #%1").arg(i + 1));
    }
    // A preset outside the list selects nothing. For example, with 3 skins and SkinIndex 5 there
    // is no current row and the preview stays empty.
    const bool preset = skinIndex_ >= 0 && skinIndex_ < listBox1_->count();
    listBox1_->setCurrentRow(preset ? skinIndex_ : -1);
    // ShowSelected is also called directly because setCurrentRow emits currentRowChanged only when
    // the row really changes. After clear() the row is already -1, so setting -1 would emit
    // nothing and the old preview would stay.
    ShowSelected();
}

void TfrmSelectSkin::ShowSelected()
{
    // For -1, or a row with no thumbnail, the preview gets an empty bitmap and shows the bare box.
    const int row = listBox1_->currentRow();
    if (row >= 0 && row < static_cast<int>(imageList1_.size()))
        image_->SetPicture(imageList1_[row]);
    else
        image_->SetPicture({});
}

} // namespace shell
