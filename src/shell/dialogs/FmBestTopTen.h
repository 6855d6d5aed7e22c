#pragma once

#include "shell/dialogs/ModalResult.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace shell {

// Asks a player who made the high-score table for a name. Whatever the field holds when the
// window closes is the name, however it was closed.
class TfmBestTopTen : public QDialog {
    Q_OBJECT

public:
    static constexpr int kMaxNameLength = 30;

    explicit TfmBestTopTen(QWidget* parent = nullptr);

    QString Name() const;
    // The player's previous name, offered again.
    void SetName(const QString& name);

    QLineEdit* EdName() const { return edName_; }
    QPushButton* BtnOk() const { return btnOk_; }

private:
    QLineEdit* edName_;
    QPushButton* btnOk_;
};

} // namespace shell
