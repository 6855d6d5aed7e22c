#include "html/HighScoreEntry.h"

#include "html/HTMLPage.h"
#include "html/frmHTML.h"

#include <QFileInfo>
#include <QPointer>

namespace html {

namespace {

constexpr int32_t kSubmitCommand = 17;

const char* const kReadName = R"JS(
(function () {
    var input = document.querySelector('input[name="HIGHSCORE_ENTRY_NAME"]:not([type]),'
        + ' input[name="HIGHSCORE_ENTRY_NAME"][type="text"]');
    return input ? input.value : '';
})();
)JS";

} // namespace

THighScoreEntry::THighScoreEntry(const QString& page, QSize size, TPlaceholders placeholders)
    : window_(std::make_unique<TfrmHTML>())
{
    window_->SetPlaceholders(std::move(placeholders));
    // The shell resolved the page inside the game's page folder; its own folder is that or
    // one below it.
    window_->SetPageFolder(QFileInfo(page).absolutePath());
    window_->resize(size);
    window_->CentreOnScreen();
    window_->SetCustomExecuteEvent([this](THTMLEventSink&, package::TScriptItem& item) {
        if (item.ID() == kSubmitCommand)
            Submitted();
    });
    window_->Navigate(page);
}

THighScoreEntry::~THighScoreEntry() = default;

std::optional<std::string> THighScoreEntry::Exec()
{
    window_->exec();
    return Result();
}

std::optional<std::string> THighScoreEntry::Result() const
{
    if (window_->result() != QDialog::Accepted)
        return std::nullopt;
    return name_;
}

void THighScoreEntry::Submitted()
{
    // The name is read before the window ends, while the page is still there.
    QPointer<TfrmHTML> window = window_.get();
    window_->Page().runJavaScript(QString::fromUtf8(kReadName), THTMLPage::kScriptWorld,
                                  [this, window](const QVariant& value) {
                                      if (!window)
                                          return;
                                      name_ = value.toString().toStdString();
                                      window->accept();
                                  });
}

} // namespace html
