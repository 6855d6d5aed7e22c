/*
 * Builds the three-way question asked after a picture of a sequence with LayOutQuestion, which
 * fills buttons in the order of the specs.
 */
#include "shell/dialogs/FrmNextBitmap.h"

#include "shell/dialogs/DialogLayout.h"

#include <QLabel>
#include <QPushButton>

namespace shell {

using namespace dialog_layout;

TfrmNextBitmap::TfrmNextBitmap(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Next Bitmap"));
    std::vector<QPushButton*> buttons;
    lbl1_ = LayOutQuestion(this, QStringLiteral("Continue With Next Bitmap ?"), HeadlineFont(27, true), {28, 22, 28, 22},
                           {{"btnPlayNext", QStringLiteral("Play Next Bitmap"), mrOk},
                            {"btnPlayCurrent", QStringLiteral("Play Current Bitmap"), mrYes},
                            {"btnStop", QStringLiteral("Stop"), mrCancel}},
                           buttons);
    // The indices follow the spec order above; the first button, Play Next Bitmap, is the default.
    btnPlayNext_ = buttons[0];
    btnPlayCurrent_ = buttons[1];
    btnStop_ = buttons[2];
}

} // namespace shell
