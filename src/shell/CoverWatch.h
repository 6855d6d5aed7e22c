#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace shell {

// Watches what lies over the main window: modal windows (dialogs, questions, the about card),
// other windows of the program (pages, the progress window) and the main window itself going
// out of sight (minimised or hidden). It tells its listener whenever one of the three changes.
class TCoverWatch : public QObject {
public:
    struct TCovers {
        bool modal = false;
        bool window = false;
        bool hidden = false;
        bool operator==(const TCovers&) const = default;
    };
    using TListener = std::function<void(const TCovers& before, const TCovers& now)>;

    TCoverWatch(QWidget& main, TListener listener);
    ~TCoverWatch() override;

    const TCovers& Covers() const { return covers_; }
    // Looks at the windows afresh and tells the listener when anything changed.
    void Recheck();
    // Windows of ours that another process shows (the HTML pages): they cover the game as
    // this process's own would.
    void SetOutside(const TCovers& outside);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TCovers Measure() const;

    QWidget& main_;
    TListener listener_;
    TCovers covers_;
    TCovers outside_;
};

} // namespace shell
