#pragma once

#include "shell/dialogs/ModalResult.h"

#include <QDialog>

#include <cstdint>

class QComboBox;
class QPushButton;

namespace shell {

// Chooses the piece-count range. The caller sets the current range before showing; showing
// selects its item without changing the range, and only a choice of the player sets it.
class TfrmDifficulty : public QDialog {
    Q_OBJECT

public:
    explicit TfrmDifficulty(QWidget* parent = nullptr);

    int32_t NumPiecesMin() const { return numPiecesMin_; }
    int32_t NumPiecesMax() const { return numPiecesMax_; }
    void SetNumPiecesMin(int32_t value) { numPiecesMin_ = value; }
    void SetNumPiecesMax(int32_t value) { numPiecesMax_ = value; }

    QComboBox* ComboBox1() const { return comboBox1_; }
    QPushButton* Button1() const { return button1_; }
    QPushButton* Button2() const { return button2_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QComboBox* comboBox1_;
    QPushButton* button1_;
    QPushButton* button2_;
    int32_t numPiecesMin_ = 0;
    int32_t numPiecesMax_ = 24;
};

} // namespace shell
