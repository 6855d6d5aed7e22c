#include "shell/dialogs/FrmPlayAgain.h"

#include "shell/dialogs/DialogLayout.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

using namespace dialog_layout;

TfrmPlayAgain::TfrmPlayAgain(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Play"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(kSpacing);
    QFrame* panel = MakePanel(this);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(32, 18, 32, 18);
    lbl1_ = MakeLabel(panel, "Lbl1", QStringLiteral("Play Again ?"), Qt::AlignCenter);
    lbl1_->setFont(HeadlineFont(48, false));
    panelLayout->addWidget(lbl1_);
    layout->addWidget(panel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnTrayAgain_ = AddButton(this, buttons, QStringLiteral("Play Again"), mrOk);
    btnTrayAgain_->setObjectName(QStringLiteral("btnTrayAgain"));
    btnTrayAgain_->setDefault(true);
    btnStop_ = AddButton(this, buttons, QStringLiteral("Stop"), mrCancel);
    btnStop_->setObjectName(QStringLiteral("btnStop"));
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace shell
