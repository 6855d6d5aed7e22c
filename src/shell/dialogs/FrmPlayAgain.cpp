/*
 * Builds the question with LayOutQuestion: Play Again closes with mrOk and is the default, and
 * Stop closes with mrCancel.
 */
#include "shell/dialogs/FrmPlayAgain.h"

#include "shell/dialogs/DialogLayout.h"

#include <QLabel>
#include <QPushButton>

namespace shell {

using namespace dialog_layout;

TfrmPlayAgain::TfrmPlayAgain(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Play"));
    std::vector<QPushButton*> buttons;
    lbl1_ = LayOutQuestion(this, QStringLiteral("Play Again ?"), HeadlineFont(48, false), {32, 18, 32, 18},
                           {{"btnTrayAgain", QStringLiteral("Play Again"), mrOk}, {"btnStop", QStringLiteral("Stop"), mrCancel}},
                           buttons);
    // buttons holds the buttons in spec order.
    btnTrayAgain_ = buttons[0];
    btnStop_ = buttons[1];
}

} // namespace shell
