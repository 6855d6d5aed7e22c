/*
 * Lists the project's puzzle pictures and previews the one selected. Each showing rebuilds the
 * list from project_.Pictures, keeping only entries whose id passes IsPuzzlePictureID and
 * recording their picture-list indices in pictureIndices_ so that rows map back to the project.
 * Changing the row decodes that picture for the preview. Play, or a double-click, stores the
 * selected index and closes with mrOk, and hiding stores it again however the dialog is closed.
 */
#include "shell/dialogs/FrmChooseBitmap.h"

#include "graphics/Bitmap32.h"
#include "package/JigsawProject2.h"
#include "package/PackagedProject.h"
#include "shell/dialogs/DialogLayout.h"
#include "shell/dialogs/PicturePreview.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace shell {

using namespace dialog_layout;

TfrmChooseBitmap::TfrmChooseBitmap(const package::TJigsawProject2& project, QWidget* parent)
    : QDialog(parent)
    , project_(project)
{
    setWindowTitle(QStringLiteral("Choose Image to Play"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setHorizontalSpacing(kMargin);
    layout->setVerticalSpacing(6);
    layout->addWidget(MakeLabel(this, "lblList", QStringLiteral("Bitmap List :")), 0, 0);
    layout->addWidget(MakeLabel(this, "lblPreview", QStringLiteral("Preview :")), 0, 1);
    listBox1_ = new QListWidget(this);
    listBox1_->setObjectName(QStringLiteral("ListBox1"));
    listBox1_->setMinimumWidth(220);
    layout->addWidget(listBox1_, 1, 0);
    image32_ = new TPicturePreview(QSize(255, 255), this);
    image32_->setObjectName(QStringLiteral("Image32"));
    layout->addWidget(image32_, 1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnPlay_ = new QPushButton(QStringLiteral("Play"), this);
    btnPlay_->setObjectName(QStringLiteral("btnPlay"));
    btnPlay_->setMinimumWidth(88);
    btnPlay_->setDefault(true);
    buttons->addWidget(btnPlay_);
    layout->addLayout(buttons, 2, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(listBox1_, &QListWidget::currentRowChanged, this, [this] { ShowSelected(); });
    // A double-click on an entry acts as a click on Play.
    connect(listBox1_, &QListWidget::itemDoubleClicked, btnPlay_, &QPushButton::click);
    connect(btnPlay_, &QPushButton::clicked, this, [this] {
        bitmapIndex_ = SelectedPictureIndex();
        done(mrOk);
    });
}

void TfrmChooseBitmap::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    listBox1_->clear();
    pictureIndices_.clear();
    // Skipping pictures that are not puzzle pictures makes rows differ from picture indices: if
    // only pictures 0 and 2 qualify, rows 0 and 1 map to 0 and 2.
    for (size_t i = 0; i < project_.Pictures.size(); ++i) {
        const package::TBMPData& picture = project_.Pictures[i];
        if (!package::IsPuzzlePictureID(picture.id))
            continue;
        listBox1_->addItem(graphics::DisplayText(picture.name));
        pictureIndices_.push_back(static_cast<int>(i));
    }
    // With no qualifying picture no row is selected, so SelectedPictureIndex gives -1 and the
    // preview gets no picture.
    listBox1_->setCurrentRow(pictureIndices_.empty() ? -1 : 0);
    ShowSelected();
}

void TfrmChooseBitmap::hideEvent(QHideEvent* event)
{
    // Recording here covers closing by Escape or the window frame, where the Play handler does not
    // run.
    bitmapIndex_ = SelectedPictureIndex();
    QDialog::hideEvent(event);
}

int TfrmChooseBitmap::SelectedPictureIndex() const
{
    const int row = listBox1_->currentRow();
    // Any row outside pictureIndices_, including -1 for no selection, maps to -1.
    return row >= 0 && row < static_cast<int>(pictureIndices_.size()) ? pictureIndices_[row] : -1;
}

void TfrmChooseBitmap::ShowSelected()
{
    const int index = SelectedPictureIndex();
    // Stays default-constructed when nothing is selected or decoding throws.
    graphics::TBitmap32 picture;
    if (index >= 0) {
        // A picture that does not decode shows an empty preview; playing it reports the error.
        try {
            picture = package::DecodeProjectPicture(project_.Pictures[index]);
        } catch (const graphics::EGraphicsError&) {
        }
    }
    image32_->SetPicture(picture);
}

} // namespace shell
