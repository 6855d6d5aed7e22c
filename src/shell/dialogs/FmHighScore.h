#pragma once

#include "shell/dialogs/ModalResult.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QTreeWidget;

namespace package {
class THighScore;
}

namespace shell {

// The ten best times of one level, and a choice of the level to show. Rows keep their position
// numbers, so an empty entry shows as a gap in the numbering.
class TfmHighScore : public QDialog {
    Q_OBJECT

public:
    explicit TfmHighScore(QWidget* parent = nullptr);

    // Level 0 Easy, 1 Normal, 2 Hard, 3 Very Easy. The table is shown until the dialog goes.
    void Fill(const package::THighScore& table, int level);
    int Level() const;

    QTreeWidget* ListView1() const { return listView1_; }
    QComboBox* LevelBox() const { return levelBox_; }
    QPushButton* BtnOk() const { return btnOk_; }

private:
    void ShowLevel(int level);

    const package::THighScore* table_ = nullptr;
    QComboBox* levelBox_;
    QTreeWidget* listView1_;
    QPushButton* btnOk_;
};

} // namespace shell
