#pragma once

#include "shell/dialogs/ModalResult.h"

#include <QColor>
#include <QFont>

class QBoxLayout;
class QDialog;
class QFrame;
class QLabel;
class QPushButton;
class QString;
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

} // namespace shell::dialog_layout
