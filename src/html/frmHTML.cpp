/*
 * Implements the page window. The constructor wires the sink, report, guard, own profile and view
 * into one THTMLPage. ShowPage checks the command, stores the placeholder values, loads the page
 * and shows it, modal or not. Each successful load makes LoadFinished run the completion script
 * under a new serial; the script's report reaches PageDone, which fits the window, hides scroll
 * bars the content does not need, takes the title and emits OnComplete.
 */
#include "html/frmHTML.h"

#include "html/HTMLPage.h"
#include "html/PageGuard.h"
#include "html/PageReport.h"
#include "html/PageRequest.h"
#include "html/PageScript.h"
#include "html/WebEngineSetup.h"

#include <QScreen>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <algorithm>

namespace html {

namespace {

constexpr QSize kDefaultSize(600, 400);

// Made before any web engine object so the flags are in place when Chromium starts.
QWidget* PreparedOwner(QWidget* owner)
{
    // Called from the base-class initializer, which runs before the profile and view members are
    // built.
    EnsureWebEngineReady();
    return owner;
}

} // namespace

// Members are built in declaration order, so the page, made last, finds the sink, report, guard,
// profile and view ready.
TfrmHTML::TfrmHTML(QWidget* owner)
    : QDialog(PreparedOwner(owner)),
      sink_(std::make_unique<THTMLEventSink>()),
      report_(std::make_unique<TPageReport>()),
      guard_(std::make_unique<TPageGuard>()),
      profile_(std::make_unique<QWebEngineProfile>()), // off the record
      view_(std::make_unique<QWebEngineView>(this)),
      page_(new THTMLPage(*sink_, *report_, *guard_, profile_.get(), view_.get()))
{
    // The guard sees every request of this profile, which is how loads are kept to the page
    // folder.
    profile_->setUrlRequestInterceptor(guard_.get());
    setWindowTitle(QStringLiteral("HTML"));
    view_->setPage(page_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_.get());
    resize(kDefaultSize);
    CentreOnScreen();

    // By default a clicked command with ID -1 closes the window and any other runs.
    sink_->SetExecuteEvent([this](THTMLEventSink&, package::TScriptItem& item) { DefaultExecute(item); });
    connect(page_, &QWebEnginePage::loadFinished, this, &TfrmHTML::LoadFinished);
    connect(report_.get(), &TPageReport::Done, this, &TfrmHTML::PageDone);
}

TfrmHTML::~TfrmHTML() = default;

void TfrmHTML::SetCustomExecuteEvent(THTMLEventSink::TExecuteEvent event)
{
    sink_->SetExecuteEvent(std::move(event));
}

void TfrmHTML::SetPageFolder(const QString& folder)
{
    guard_->SetFolder(folder);
}

const QString& TfrmHTML::PageFolder() const
{
    return guard_->Folder();
}

void TfrmHTML::Navigate(const QString& path)
{
    view_->load(QUrl::fromLocalFile(path));
}

void TfrmHTML::ShowPage(const std::string& text, const TPageValues& values, bool modal)
{
    // Both checks can throw before the size, values or page change, so a rejected command leaves
    // the window as it was.
    const TPageRequest request = ParsePageRequest(text);
    const QString page = ResolvePage(PageFolder(), QString::fromStdString(request.page));
    if (request.size)
        resize(*request.size);
    // Values are stored before loading because LoadFinished reads them once the load ends.
    SetValues(values);
    Navigate(page);
    CentreOnScreen();
    if (modal) {
        // The flag is set only while exec runs, so EndModal during a page shown without blocking
        // does nothing.
        modal_ = true;
        exec();
        modal_ = false;
    } else {
        show();
        raise();
        activateWindow();
    }
}

void TfrmHTML::EndModal()
{
    if (modal_)
        accept();
}

void TfrmHTML::DefaultExecute(package::TScriptItem& item)
{
    if (item.ID() == -1)
        close();
    else
        item.Execute();
}

void TfrmHTML::LoadFinished(bool ok)
{
    if (!ok)
        return;
    // Each successful load gets a new serial, so a report from an earlier page is told apart in
    // PageDone.
    page_->RunScript(PageCompleteCall(++loadSerial_, placeholders_));
}

void TfrmHTML::PageDone(int serial, int scrollWidth, int scrollHeight, const QString& title)
{
    if (serial != loadSerial_)
        return; // a report of a page that was replaced meanwhile
    // The window grows to the content, never beyond the screen, and never shrinks here.
    const QSize screen = this->screen()->availableGeometry().size();
    // On a 1920 by 1040 screen a 600 by 400 window with content 800 by 300 becomes 800 by 400;
    // content 2500 wide takes the full 1920.
    const int width = scrollWidth >= screen.width() ? screen.width() : std::max(this->width(), scrollWidth);
    const int height =
        scrollHeight >= screen.height() ? screen.height() : std::max(this->height(), scrollHeight);
    resize(width, height);
    // A bar is hidden only when the content fits: 800 fits in 800, while 2500 in 1920 keeps the
    // horizontal bar.
    page_->RunScript(HideScrollBarsCall(scrollWidth <= width, scrollHeight <= height));
    setWindowTitle(title);
    Q_EMIT OnComplete();
}

void TfrmHTML::CentreOnScreen()
{
    QRect frame = frameGeometry();
    // Frame geometry includes the title bar and borders, so the whole window is centred.
    frame.moveCenter(screen()->availableGeometry().center());
    move(frame.topLeft());
}

} // namespace html
