/*
 * Builds the common parts of the game's small dialogs: fonts, a rounded panel, buttons that close
 * the dialog with a result, and named labels. LayOutQuestion puts them together into a fixed-size
 * dialog, with a centred question on a panel above a centred row of buttons.
 */
#include "shell/dialogs/DialogLayout.h"

#include <QBoxLayout>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace shell::dialog_layout {

QFont HeadlineFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Times New Roman"));
    // The serif hint lets Qt pick a serif face where that family is not installed.
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont BoldFont(const QWidget* widget)
{
    QFont font = widget->font();
    font.setBold(true);
    return font;
}

QFrame* MakePanel(QWidget* parent, const QColor& color)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("panel"));
    // The object-name selector keeps the style off frames inside the panel; the border is the fill
    // colour passed through darker(115).
    panel->setStyleSheet(QStringLiteral("QFrame#panel { background: %1; border: 1px solid %2; border-radius: 6px; }")
                             .arg(color.name(), color.darker(115).name()));
    return panel;
}

QPushButton* AddButton(QDialog* dialog, QBoxLayout* row, const QString& text, TModalResult result)
{
    auto* button = new QPushButton(text, dialog);
    button->setMinimumWidth(88);
    // done ends the dialog's exec with this result.
    QObject::connect(button, &QPushButton::clicked, dialog, [dialog, result] { dialog->done(result); });
    row->addWidget(button);
    return button;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, Qt::Alignment align)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(align);
    return label;
}

QLabel* LayOutQuestion(QDialog* dialog, const QString& question, const QFont& font, QMargins panelMargins,
                       std::initializer_list<TButtonSpec> specs, std::vector<QPushButton*>& buttons)
{
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(kSpacing);
    QFrame* panel = MakePanel(dialog);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(panelMargins);
    QLabel* headline = MakeLabel(panel, "Lbl1", question, Qt::AlignCenter);
    headline->setFont(font);
    panelLayout->addWidget(headline);
    layout->addWidget(panel);

    auto* row = new QHBoxLayout;
    row->addStretch();
    for (const TButtonSpec& spec : specs) {
        QPushButton* button = AddButton(dialog, row, spec.text, spec.result);
        button->setObjectName(QString::fromLatin1(spec.name));
        buttons.push_back(button);
    }
    // The first spec becomes the default button; specs must not be empty, since front() is read.
    buttons.front()->setDefault(true);
    row->addStretch();
    layout->addLayout(row);
    // The dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return headline;
}

} // namespace shell::dialog_layout
