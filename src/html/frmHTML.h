#pragma once

#include "html/HTMLEventSink.h"
#include "html/PageValues.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <string>

class QWebEngineProfile;
class QWebEngineView;

namespace html {

class THTMLPage;
class TPageGuard;
class TPageReport;

// The window that shows a game's HTML page. After each load it fills the placeholders, hooks
// the clicks of links and buttons (each becomes a command through the sink), grows to fit the
// page within the screen, takes the page's title as caption and raises OnComplete.
// Pages load only from the page folder (TPageGuard); the window's profile is its own and keeps
// nothing on disk. Nothing of the web engine is started before the first window is made.
class TfrmHTML : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHTML(QWidget* owner = nullptr);
    ~TfrmHTML() override;

    // Values for the placeholders of the next page.
    void SetValues(const TPageValues& values) { placeholders_ = Placeholders(values); }
    void SetPlaceholders(TPlaceholders placeholders) { placeholders_ = std::move(placeholders); }

    // Replaces the default reaction to a clicked command (-1 closes, others run the command).
    void SetCustomExecuteEvent(THTMLEventSink::TExecuteEvent event);

    // Where page names are looked up (see html::PageFolder); nothing outside it loads.
    void SetPageFolder(const QString& folder);
    const QString& PageFolder() const;

    // A file outside the page folder shows the "Error Loading" page.
    void Navigate(const QString& path);

    // The show-page command: text is "page" or "page,width,height". An invalid width or
    // height raises EConvertError, a name outside the page folder ERefusedPage, before
    // anything is shown. Modal (during the start-up
    // action) blocks until the page is closed or ended by EndModal.
    void ShowPage(const std::string& text, const TPageValues& values, bool modal);
    // Ends a page shown modally with OK; a page shown without blocking stays.
    void EndModal();
    void CentreOnScreen();

    QWebEngineView& View() { return *view_; }
    THTMLPage& Page() { return *page_; }
    THTMLEventSink& Sink() { return *sink_; }

Q_SIGNALS:
    void OnComplete();

private:
    void DefaultExecute(package::TScriptItem& item);
    void LoadFinished(bool ok);
    void PageDone(int serial, int scrollWidth, int scrollHeight, const QString& title);

    std::unique_ptr<THTMLEventSink> sink_;
    std::unique_ptr<TPageReport> report_;
    std::unique_ptr<TPageGuard> guard_;
    std::unique_ptr<QWebEngineProfile> profile_;
    std::unique_ptr<QWebEngineView> view_; // destroyed first: its page holds the four above
    THTMLPage* page_;                      // owned by the view
    TPlaceholders placeholders_;
    int loadSerial_ = 0;
    bool modal_ = false;
};

} // namespace html
