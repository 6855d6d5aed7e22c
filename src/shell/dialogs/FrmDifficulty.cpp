#include "shell/dialogs/FrmDifficulty.h"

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
    comboBox1_->addItems({QStringLiteral("< 25 pieces"), QStringLiteral("25 - 50 pieces"),
                          QStringLiteral("50 -100 pieces"), QStringLiteral("100 - 150 pieces"),
                          QStringLiteral("150 - 200 pieces"), QStringLiteral("> 200 pieces")});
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
        if (item < 0 || item >= kItems)
            return;
        numPiecesMin_ = kRanges[item].min;
        numPiecesMax_ = kRanges[item].max;
    });
}

int TfrmDifficulty::ItemOfRange(int32_t min, int32_t max)
{
    for (int item = 0; item < 3; ++item)
        if (min == kRanges[item].min && max == kRanges[item].max)
            return item;
    if (min > 200)
        return 5;
    if (min > 150)
        return 4;
    if (min > 100)
        return 3;
    return 0;
}

void TfrmDifficulty::showEvent(QShowEvent* event)
{
    const QSignalBlocker blocker(comboBox1_);
    comboBox1_->setCurrentIndex(ItemOfRange(numPiecesMin_, numPiecesMax_));
    QDialog::showEvent(event);
}

} // namespace shell
