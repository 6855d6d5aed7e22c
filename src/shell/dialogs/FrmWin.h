#pragma once

#include "shell/dialogs/ModalResult.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace shell {

// The outcome window of a game, won or lost: a headline, a time caption and the time. The
// caller sets caption and texts; "Print" closes it as OK with PrintRequested set.
class TfrmWin : public QDialog {
    Q_OBJECT

public:
    explicit TfrmWin(QWidget* parent = nullptr);

    // The headline and its size in points.
    void SetHeadline(const QString& text, int pointSize);
    void SetTimeCaption(const QString& text);
    void SetClockText(const QString& text);
    void SetPrintVisible(bool visible);
    bool PrintRequested() const { return printRequested_; }

    QLabel* Label4() const { return label4_; }
    QLabel* Label6() const { return label6_; }
    QLabel* PNClock() const { return pnClock_; }
    QPushButton* BtnOk() const { return btnOk_; }
    QPushButton* BtnPrint() const { return btnPrint_; }

private:
    QLabel* label4_;
    QLabel* label6_;
    QLabel* pnClock_;
    QPushButton* btnOk_;
    QPushButton* btnPrint_;
    bool printRequested_ = false;
};

} // namespace shell
