/*
 * Builds the prompt for the name of a player who made the high-score table: a bold caption, a line
 * edit capped at kMaxNameLength characters, and an OK button on the right that closes the dialog
 * with mrOk. Name and SetName read and write the edit directly, so the caller sets the previous
 * name before showing and reads the field after it closes.
 */
#include "shell/dialogs/FmBestTopTen.h"

#include "shell/dialogs/DialogLayout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

using namespace dialog_layout;

TfmBestTopTen::TfmBestTopTen(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Best Top Ten"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(6);
    QLabel* label = MakeLabel(this, "Label1", QStringLiteral("Enter Your Name :"));
    label->setFont(BoldFont(this));
    layout->addWidget(label);
    edName_ = new QLineEdit(this);
    edName_->setObjectName(QStringLiteral("edName"));
    edName_->setMaxLength(kMaxNameLength);
    edName_->setMinimumWidth(280);
    layout->addWidget(edName_);
    layout->addSpacing(4);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOk_ = AddButton(this, buttons, QStringLiteral("OK"), mrOk);
    btnOk_->setObjectName(QStringLiteral("btnOk"));
    btnOk_->setDefault(true);
    layout->addLayout(buttons);
    // SetFixedSize keeps the dialog at its layout's size hint, so the player cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString TfmBestTopTen::Name() const
{
    return edName_->text();
}

void TfmBestTopTen::SetName(const QString& name)
{
    edName_->setText(name);
}

} // namespace shell
