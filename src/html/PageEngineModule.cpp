// The entry of the page engine: page windows and the high-score entry page on Qt WebEngine.
#include "html/HighScoreEntry.h"
#include "html/PageEngine.h"
#include "html/PageRequest.h"
#include "html/frmHTML.h"

#include <QPointer>
#include <QtGlobal>

namespace {

// A page window whose browser window exists only while a page shows. Hiding or closing the
// page frees it, and with its last view Chromium ends the page's renderer process: a game in
// play keeps no browser process alive for a page it no longer shows.
class TWebPageWindow final : public html::TPageWindow {
public:
    TWebPageWindow(QWidget* owner, QString pageFolder) : owner_(owner), pageFolder_(std::move(pageFolder)) {}
    ~TWebPageWindow() override { Release(); }

    void ShowPage(const std::string& text, const html::TPageValues& values, bool modal) override
    {
        Release();
        html::ParsePageRequest(text); // a bad size shows nothing and starts no browser
        window_ = new html::TfrmHTML(owner_);
        window_->SetPageFolder(pageFolder_);
        QObject::connect(window_, &QDialog::finished, window_, [this, window = window_.data()] {
            if (window_ == window)
                Release();
        });
        try {
            window_->ShowPage(text, values, modal);
        } catch (...) {
            Release();
            throw;
        }
    }

    void EndModal() override
    {
        if (window_)
            window_->EndModal();
    }

    void Hide() override { Release(); }
    bool Shown() const override { return window_ && window_->isVisible(); }

private:
    // Later, not now: the window may be in the middle of one of its own clicks or modal loop.
    void Release()
    {
        if (!window_)
            return;
        window_->hide();
        window_->deleteLater();
        window_ = nullptr;
    }

    QWidget* owner_;
    QString pageFolder_;
    QPointer<html::TfrmHTML> window_; // also cleared when the owner frees it first
};

class TWebPageEngine final : public html::TPageEngine {
public:
    std::unique_ptr<html::TPageWindow> CreateWindow(QWidget* owner, const QString& pageFolder) override
    {
        return std::make_unique<TWebPageWindow>(owner, pageFolder);
    }

    std::optional<std::string> EnterHighScoreName(const QString& page, QSize size,
                                                  const html::TPageValues& values) override
    {
        return html::EnterHighScoreName(page, size, values);
    }
};

} // namespace

extern "C" Q_DECL_EXPORT html::TPageEngine* VellacortPageEngine()
{
    static TWebPageEngine engine;
    return &engine;
}
