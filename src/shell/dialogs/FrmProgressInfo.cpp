/*
 * Builds a frameless progress window with a bold, centred caption above a 0-to-100 bar, both
 * inside a fixed-size grey panel. SetText repaints the caption at once, and SetPercent moves the
 * bar.
 */
#include "shell/dialogs/FrmProgressInfo.h"

#include "shell/dialogs/DialogLayout.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace shell {

using namespace dialog_layout;

TfrmProgressInfo::TfrmProgressInfo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Creating Pieces Data..."));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QFrame* panel = MakePanel(this);
    panel->setFixedSize(406, 57);
    outer->addWidget(panel);

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(kMargin, 8, kMargin, 10);
    layout->setSpacing(6);
    lbl1_ = MakeLabel(panel, "Lbl1", QStringLiteral("Building ..."), Qt::AlignCenter);
    lbl1_->setFont(BoldFont(this));
    // The caption's width is the 406-pixel panel less both side margins, so long text cannot widen
    // it.
    lbl1_->setFixedWidth(406 - 2 * kMargin);
    layout->addWidget(lbl1_);
    progressBar1_ = new QProgressBar(panel);
    progressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar1_->setRange(0, 100);
    progressBar1_->setValue(0);
    progressBar1_->setTextVisible(false);
    progressBar1_->setFixedHeight(12);
    layout->addWidget(progressBar1_);
    // The outer layout has no margins, so fixing the dialog at its size hint makes it as big as
    // the panel.
    setFixedSize(sizeHint());
}

void TfrmProgressInfo::SetText(const QString& text)
{
    lbl1_->setText(text);
    // repaint paints at once instead of queueing an update, so the new text shows even while long
    // work holds up the event loop.
    lbl1_->repaint();
}

void TfrmProgressInfo::SetPercent(int percent)
{
    progressBar1_->setValue(percent);
}

} // namespace shell
