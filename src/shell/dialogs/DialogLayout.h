#pragma once

#include "shell/dialogs/ModalResult.h"

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QString>

#include <initializer_list>
#include <vector>

class QBoxLayout;
class QDialog;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

// The shared look of the game's dialogs: a light grey message panel, big serif headlines and a
// row of buttons at the bottom.
namespace shell::dialog_layout {

inline const QColor kPanelColor{232, 232, 232};
constexpr int kMargin = 14;
constexpr int kSpacing = 10;

// "Times New Roman" at a pixel size, the headline font of the outcome dialogs.
QFont HeadlineFont(int pixelSize, bool bold);
QFont BoldFont(const QWidget* widget);
// A rounded panel filled with colour.
QFrame* MakePanel(QWidget* parent, const QColor& color = kPanelColor);
// A button that closes dialog with result.
QPushButton* AddButton(QDialog* dialog, QBoxLayout* row, const QString& text, TModalResult result);
// A label with the given object name, text and alignment.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);

// One button of a question: its object name, text and the result it closes the dialog with.
struct TButtonSpec {
    const char* name;
    QString text;
    TModalResult result;
};
// Lays a dialog out as one headline question ("Lbl1") in a panel above a centred row of
// buttons, the first of them the default. Returns the headline; the buttons go to buttons in
// the order given.
QLabel* LayOutQuestion(QDialog* dialog, const QString& question, const QFont& font, QMargins panelMargins,
                       std::initializer_list<TButtonSpec> specs, std::vector<QPushButton*>& buttons);

} // namespace shell::dialog_layout
