/*
 * Runs the page program's end of a two-descriptor channel: a socket notifier on the input
 * descriptor calls Readable, which buffers the bytes and passes each complete message to Handle.
 * Handle opens either a page window or a name-entry dialog, only while neither exists, and accepts
 * the page on an end message. Commands clicked in the page and a name entered go back to the game
 * through Send. Finish sends one closed message and leaves the event loop; a closed input channel
 * or a failing message also ends the loop.
 */
#include "PageHost.h"

#include "html/HighScoreEntry.h"
#include "html/frmHTML.h"
#include "package/ScriptItem.h"
#include "rtl/MemoryStream.h"

#include <QCoreApplication>
#include <QSize>
#include <QStringList>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>

namespace pages {

namespace {

html::TPlaceholders PlaceholdersOf(const QVariant& list)
{
    const QStringList items = list.toStringList();
    html::TPlaceholders placeholders;
    // Items are taken as name and value pairs; an odd last item is dropped, so ["a","1","b"] gives
    // the single pair (a, 1).
    for (qsizetype i = 0; i + 1 < items.size(); i += 2)
        placeholders.emplace_back(items[i], items[i + 1]);
    return placeholders;
}

} // namespace

TPageHost::TPageHost(int input, int output)
    : output_(output), notifier_(input, QSocketNotifier::Read)
{
    connect(&notifier_, &QSocketNotifier::activated, this, &TPageHost::Readable);
    // The page's commands are the game's: they go back to it to run there.
    package::SetScriptCommandHook([this](QObject*, int32_t commandId, const package::TScriptParameter& params) {
        package::TScriptItem item;
        item.SetID(commandId);
        item.Parameter().Assign(params);
        // The command is saved as a script item into a memory stream, whose bytes become the
        // single argument of a command message.
        rtl::TMemoryStream stream;
        item.SaveToStream(stream);
        const std::vector<uint8_t>& bytes = stream.Bytes();
        Send({html::page_message::kCommand,
              {QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()))}});
    });
}

TPageHost::~TPageHost()
{
    package::SetScriptCommandHook(nullptr);
}

void TPageHost::Readable()
{
    char buffer[65536];
    const ssize_t count = ::read(int(notifier_.socket()), buffer, sizeof buffer);
    // An interrupted or would-block read is no end of the channel; the notifier fires again when
    // more bytes arrive.
    if (count < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (count <= 0) { // the game closed the channel (or is gone): the page goes too
        notifier_.setEnabled(false);
        QCoreApplication::exit(0);
        return;
    }
    received_.append(buffer, count);
    try {
        // A read may split or join messages, so bytes accumulate in received_ and each message
        // TakePageMessage yields from them is handled until it yields none.
        while (const auto message = html::TakePageMessage(received_))
            Handle(*message);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "The page program ends: %s\n", error.what());
        QCoreApplication::exit(1);
    }
}

void TPageHost::Handle(const html::TPageMessage& message)
{
    // A message with the wrong number of arguments, or a show or entry while a window is already
    // up, is ignored.
    if (message.kind == html::page_message::kShow && !window_ && !entry_ && message.args.size() == 6)
        ShowPage(message.args);
    else if (message.kind == html::page_message::kEntry && !window_ && !entry_ && message.args.size() == 4)
        EnterName(message.args);
    else if (message.kind == html::page_message::kEnd && window_)
        window_->accept();
}

// show (folder, page path, size, placeholders, modal, parent window id)
void TPageHost::ShowPage(const QVariantList& args)
{
    window_ = std::make_unique<html::TfrmHTML>();
    window_->SetPageFolder(args[0].toString());
    window_->SetPlaceholders(PlaceholdersOf(args[3]));
    // An invalid size leaves the window at its own default size.
    if (const QSize size = args[2].toSize(); size.isValid())
        window_->resize(size);
    StayAbove(*window_, args[5].toULongLong(), args[4].toBool());
    connect(window_.get(), &QDialog::finished, this, &TPageHost::Finish);
    window_->Navigate(args[1].toString());
    window_->CentreOnScreen();
    window_->show();
    window_->raise();
    window_->activateWindow();
}

// entry (page path, size, placeholders, parent window id)
void TPageHost::EnterName(const QVariantList& args)
{
    entry_ = std::make_unique<html::THighScoreEntry>(args[0].toString(), args[1].toSize(), PlaceholdersOf(args[2]));
    html::TfrmHTML& window = entry_->Window();
    StayAbove(window, args[3].toULongLong(), true);
    connect(&window, &QDialog::finished, this, [this] {
        if (const auto name = entry_->Result())
            Send({html::page_message::kName, {QString::fromStdString(*name)}});
        Finish();
    });
    window.show();
    window.raise();
    window.activateWindow();
}

void TPageHost::StayAbove(QWidget& window, qulonglong parent, bool modal)
{
    if (parent == 0)
        return;
    // parent_ owns the wrapper of the game's window; a later call replaces the earlier wrapper.
    parent_.reset(QWindow::fromWinId(WId(parent)));
    if (!parent_)
        return; // a platform without foreign windows: the page shows on its own
    // The native handle must exist before windowHandle() returns a window to set the transient
    // parent on.
    window.winId(); // makes the window's handle
    window.windowHandle()->setTransientParent(parent_.get());
    if (modal)
        window.windowHandle()->setModality(Qt::WindowModal);
}

void TPageHost::Send(const html::TPageMessage& message)
{
    const QByteArray bytes = html::EncodePageMessage(message);
    qsizetype written = 0;
    while (written < bytes.size()) {
        // write may take only part of the bytes, so the loop goes on from where the last write
        // stopped.
        const ssize_t count = ::write(output_, bytes.constData() + written, size_t(bytes.size() - written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return; // the game is gone; the channel's end ends this program
        written += count;
    }
}

void TPageHost::Finish()
{
    // The guard makes sure the closed message is sent and the loop exit asked for only once, even
    // if Finish runs again.
    if (finished_)
        return;
    finished_ = true;
    Send({html::page_message::kClosed, {}});
    QCoreApplication::exit(0);
}

} // namespace pages
