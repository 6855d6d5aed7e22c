/*
 * Builds the end-of-game window: a panel with a large headline, a caption with a boxed time, and
 * Print and OK buttons centred below it. The constructor puts in default texts, which the caller
 * replaces through the setters before exec(). Both buttons close the dialog with mrOk, so
 * afterwards the caller reads PrintRequested to tell them apart.
 */
#include "shell/dialogs/FrmWin.h"

#include "shell/dialogs/DialogLayout.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

using namespace dialog_layout;

TfrmWin::TfrmWin(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("You Win!"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(kSpacing);

    QFrame* panel = MakePanel(this);
    auto* panelLayout = new QVBoxLayout(panel);
    // The panel's own wider margins give the headline room inside the frame, apart from the
    // dialog's outer margin.
    panelLayout->setContentsMargins(24, 16, 24, 16);
    panelLayout->setSpacing(kSpacing);
    label4_ = MakeLabel(panel, "Label4", QStringLiteral("You Win"), Qt::AlignCenter);
    label4_->setFont(HeadlineFont(48, true));
    label4_->setMinimumWidth(320);
    panelLayout->addWidget(label4_);

    auto* timeRow = new QHBoxLayout;
    timeRow->setSpacing(kSpacing);
    label6_ = MakeLabel(panel, "Label6", QStringLiteral("Time To Complete Puzzle :"));
    label6_->setFont(BoldFont(this));
    pnClock_ = MakeLabel(panel, "PNClock", QString(), Qt::AlignCenter);
    pnClock_->setFont(BoldFont(this));
    pnClock_->setMinimumWidth(110);
    pnClock_->setStyleSheet(QStringLiteral("QLabel { background: white; border: 1px solid #a0a0a0; border-radius: 3px; padding: 3px 10px; }"));
    // Stretches on both sides keep the caption and the clock centred as a pair within the panel.
    timeRow->addStretch();
    timeRow->addWidget(label6_);
    timeRow->addWidget(pnClock_);
    timeRow->addStretch();
    panelLayout->addLayout(timeRow);
    layout->addWidget(panel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnPrint_ = new QPushButton(QStringLiteral("Print"), this);
    btnPrint_->setObjectName(QStringLiteral("btnPrint"));
    btnPrint_->setMinimumWidth(88);
    connect(btnPrint_, &QPushButton::clicked, this, [this] {
        // The flag is set before done() so it is already in place when exec() returns. It is the
        // only thing that tells Print from OK.
        printRequested_ = true;
        done(mrOk);
    });
    buttons->addWidget(btnPrint_);
    btnOk_ = AddButton(this, buttons, QStringLiteral("OK"), mrOk);
    btnOk_->setObjectName(QStringLiteral("btnOk"));
    btnOk_->setDefault(true);
    buttons->addStretch();
    layout->addLayout(buttons);
    // With a fixed-size constraint the dialog always takes its layout's size hint, so hiding Print
    // or changing the headline size resizes the window.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmWin::SetHeadline(const QString& text, int pointSize)
{
    // Starting from the label's current font changes only the size and keeps the family and weight
    // set in the constructor.
    QFont font = label4_->font();
    font.setPointSize(pointSize);
    label4_->setFont(font);
    label4_->setText(text);
}

void TfrmWin::SetTimeCaption(const QString& text)
{
    label6_->setText(text);
}

void TfrmWin::SetClockText(const QString& text)
{
    pnClock_->setText(text);
}

void TfrmWin::SetPrintVisible(bool visible)
{
    btnPrint_->setVisible(visible);
}

} // namespace shell
