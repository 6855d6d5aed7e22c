#pragma once

#include "shell/dialogs/ModalResult.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;

namespace package {
class THighScore;
}

namespace shell {

// The ten best times of one level. Rows keep their position numbers, so an empty entry shows
// as a gap in the numbering.
class TfmHighScore : public QDialog {
    Q_OBJECT

public:
    explicit TfmHighScore(QWidget* parent = nullptr);

    // Level 0 Easy, 1 Normal, 2 Hard, 3 Very Easy.
    void Fill(const package::THighScore& table, int level);

    QTreeWidget* ListView1() const { return listView1_; }
    QPushButton* BtnOk() const { return btnOk_; }

private:
    QTreeWidget* listView1_;
    QPushButton* btnOk_;
};

} // namespace shell
