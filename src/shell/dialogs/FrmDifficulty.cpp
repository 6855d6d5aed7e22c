/*
 * Offers the choices of app::kDifficultyChoices in a combo box and keeps the piece-count range in
 * two fields. Showing selects the item DifficultyChoiceOf finds for the current range. Only the
 * activated signal, emitted when the player chooses an item, copies that choice's min and max into
 * the fields. OK and Cancel close with mrOk and mrCancel, but a choice made before Cancel has
 * already changed the range, so the caller must account for that.
 */
#include "shell/dialogs/FrmDifficulty.h"

#include "app/PieceCountRules.h"
#include "shell/dialogs/DialogLayout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace shell {

using namespace dialog_layout;

TfrmDifficulty::TfrmDifficulty(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Change Difficulty"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(kSpacing);
    auto* row = new QHBoxLayout;
    row->setSpacing(kSpacing);
    row->addWidget(MakeLabel(this, "Label1", QStringLiteral("Change Your Pieces :")));
    comboBox1_ = new QComboBox(this);
    comboBox1_->setObjectName(QStringLiteral("ComboBox1"));
    for (const app::TDifficultyChoice& choice : app::kDifficultyChoices)
        comboBox1_->addItem(QString::fromUtf8(choice.text.data(), qsizetype(choice.text.size())));
    comboBox1_->setCurrentIndex(0);
    comboBox1_->setMinimumWidth(160);
    row->addWidget(comboBox1_, 1);
    layout->addLayout(row);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    button1_ = AddButton(this, buttons, QStringLiteral("Ok"), mrOk);
    button1_->setObjectName(QStringLiteral("Button1"));
    button1_->setDefault(true);
    button2_ = AddButton(this, buttons, QStringLiteral("Cancel"), mrCancel);
    button2_->setObjectName(QStringLiteral("Button2"));
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Every choice of the player sets the range, also choosing the item already shown.
    connect(comboBox1_, &QComboBox::activated, this, [this](int item) {
        // Guards against an item outside the choice table, such as -1.
        if (item < 0 || item >= int(app::kDifficultyChoices.size()))
            return;
        numPiecesMin_ = app::kDifficultyChoices[size_t(item)].range.min;
        numPiecesMax_ = app::kDifficultyChoices[size_t(item)].range.max;
    });
}

void TfrmDifficulty::showEvent(QShowEvent* event)
{
    // setCurrentIndex does not emit activated, so selecting the item here leaves numPiecesMin_ and
    // numPiecesMax_ as the caller set them, and the blocker also silences the box's other signals
    // for this change.
    const QSignalBlocker blocker(comboBox1_);
    comboBox1_->setCurrentIndex(app::DifficultyChoiceOf({numPiecesMin_, numPiecesMax_}));
    QDialog::showEvent(event);
}

} // namespace shell
