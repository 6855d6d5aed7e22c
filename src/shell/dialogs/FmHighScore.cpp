/*
 * Shows one level's best times from a high-score table in a three-column list, with a combo box to
 * switch levels. Fill keeps the table's address and selects the level without firing the combo's
 * signal, then fills the list itself. After that, each change of the combo refills the list
 * through ShowLevel, for the level stored in the item's data. Only a pointer is kept, so the table
 * must live as long as the dialog shows it.
 */
#include "shell/dialogs/FmHighScore.h"

#include "app/PieceCountRules.h"
#include "graphics/Bitmap32.h"
#include "package/HighScore.h"
#include "services/ClockText.h"
#include "shell/dialogs/DialogLayout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace shell {

using namespace dialog_layout;

namespace {
constexpr int kTimeColumn = 2;
}

TfmHighScore::TfmHighScore(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("High Score"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(kSpacing);
    auto* choice = new QHBoxLayout;
    choice->addWidget(MakeLabel(this, "LevelLabel", QStringLiteral("Level :")));
    levelBox_ = new QComboBox(this);
    levelBox_->setObjectName(QStringLiteral("LevelBox"));
    // From the fewest pieces to the most.
    for (const uint8_t level : {app::lvVeryEasy, app::lvEasy, app::lvNormal, app::lvHard}) {
        const std::string_view text = app::LevelText(level);
        levelBox_->addItem(QString::fromUtf8(text.data(), qsizetype(text.size())), int(level));
    }
    choice->addWidget(levelBox_, 1);
    layout->addLayout(choice);
    connect(levelBox_, &QComboBox::currentIndexChanged, this, [this] { ShowLevel(Level()); });
    listView1_ = new QTreeWidget(this);
    listView1_->setObjectName(QStringLiteral("ListView1"));
    listView1_->setRootIsDecorated(false);
    listView1_->setAlternatingRowColors(true);
    listView1_->setSelectionMode(QAbstractItemView::SingleSelection);
    listView1_->setHeaderLabels({QStringLiteral("No"), QStringLiteral("Name"), QStringLiteral("Time")});
    listView1_->headerItem()->setTextAlignment(kTimeColumn, Qt::AlignCenter);
    listView1_->header()->setStretchLastSection(false);
    listView1_->setColumnWidth(0, 40);
    listView1_->setColumnWidth(1, 250);
    listView1_->setColumnWidth(kTimeColumn, 120);
    // The width is fixed to the three column widths plus both frame edges and two pixels.
    listView1_->setFixedWidth(40 + 250 + 120 + 2 * listView1_->frameWidth() + 2);
    // Room for the ten rows without scrolling.
    const int rowHeight = listView1_->fontMetrics().height();
    listView1_->setMinimumHeight((package::THighScore::kShown + 2) * rowHeight + 2 * listView1_->frameWidth());
    layout->addWidget(listView1_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOk_ = AddButton(this, buttons, QStringLiteral("OK"), mrOk);
    btnOk_->setObjectName(QStringLiteral("btnOk"));
    btnOk_->setDefault(true);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfmHighScore::Fill(const package::THighScore& table, int level)
{
    table_ = &table;
    // With the box's signals blocked, setCurrentIndex does not also call ShowLevel, so the list is
    // filled once, below. A level not in the box makes findData return -1, which clears the
    // selection, but the list is still filled for that level.
    const QSignalBlocker blocker(levelBox_);
    levelBox_->setCurrentIndex(levelBox_->findData(level));
    ShowLevel(level);
}

int TfmHighScore::Level() const
{
    // With no item selected, currentData is invalid and toInt gives 0.
    return levelBox_->currentData().toInt();
}

void TfmHighScore::ShowLevel(int level)
{
    listView1_->clear();
    // Before any Fill there is no table, so the list stays empty.
    if (!table_)
        return;
    const package::THighScore& table = *table_;
    for (int position = 1; position <= package::THighScore::kShown; ++position) {
        const package::THighScoreData entry = table.GetEntry(level, position - 1);
        // An entry whose time is -1 is skipped but its position number is not reused, so entries
        // 1, 2 and 4 show as rows numbered 1, 2 and 4.
        if (entry.time == -1)
            continue;
        auto* row = new QTreeWidgetItem(listView1_);
        row->setText(0, QString::number(position));
        row->setText(1, graphics::DisplayText(entry.name));
        row->setText(kTimeColumn, QString::fromStdString(services::ClockText(entry.time)));
        row->setTextAlignment(kTimeColumn, Qt::AlignCenter);
    }
}

} // namespace shell
