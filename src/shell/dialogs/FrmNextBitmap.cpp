#include "shell/dialogs/FrmNextBitmap.h"

#include "shell/dialogs/DialogLayout.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

using namespace dialog_layout;

TfrmNextBitmap::TfrmNextBitmap(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Next Bitmap"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(kSpacing);
    QFrame* panel = MakePanel(this);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(28, 22, 28, 22);
    lbl1_ = MakeLabel(panel, "Lbl1", QStringLiteral("Continue With Next Bitmap ?"), Qt::AlignCenter);
    lbl1_->setFont(HeadlineFont(27, true));
    panelLayout->addWidget(lbl1_);
    layout->addWidget(panel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnPlayNext_ = AddButton(this, buttons, QStringLiteral("Play Next Bitmap"), mrOk);
    btnPlayNext_->setObjectName(QStringLiteral("btnPlayNext"));
    btnPlayNext_->setDefault(true);
    btnPlayCurrent_ = AddButton(this, buttons, QStringLiteral("Play Current Bitmap"), mrYes);
    btnPlayCurrent_->setObjectName(QStringLiteral("btnPlayCurrent"));
    btnStop_ = AddButton(this, buttons, QStringLiteral("Stop"), mrCancel);
    btnStop_->setObjectName(QStringLiteral("btnStop"));
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace shell
