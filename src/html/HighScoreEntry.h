#pragma once

#include "html/PageValues.h"

#include <QSize>
#include <QString>

#include <memory>
#include <optional>
#include <string>

namespace html {

class TfrmHTML;

// The high-score name entry after a winning game: a page window of its own whose only
// accepted command is the entry form's submit; every other link or button is ignored.
class THighScoreEntry {
public:
    // page is a full path (see ResolvePage); placeholders without the high-score table's.
    THighScoreEntry(const QString& page, QSize size, TPlaceholders placeholders);
    ~THighScoreEntry();

    TfrmHTML& Window() { return *window_; }
    // Shows the page modally; the name typed into "HIGHSCORE_ENTRY_NAME" when the form was
    // submitted, nothing when the window was closed.
    std::optional<std::string> Exec();
    // The outcome once the window has finished.
    std::optional<std::string> Result() const;

private:
    void Submitted();

    std::unique_ptr<TfrmHTML> window_;
    std::string name_;
};


} // namespace html
