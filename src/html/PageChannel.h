#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantList>

#include <optional>

namespace html {

// One message between the game and its page process: a kind and its arguments.
struct TPageMessage {
    QString kind;
    QVariantList args;
};

// The messages' wire form: a 32-bit length, then the kind and arguments in QDataStream form.
QByteArray EncodePageMessage(const TPageMessage& message);

// Takes the first whole message off the front of buffer; nothing while it is incomplete.
// Raises rtl::Exception for a length beyond any message's or a body that does not read.
std::optional<TPageMessage> TakePageMessage(QByteArray& buffer);

// The messages' kinds. To the page process:
//   show  (folder, page path, size, placeholders, modal, parent window id)
//   entry (page path, size, placeholders, parent window id): the high-score name entry
//   end   (): ends a page shown modally
// From it:
//   command (script item in its stream form): a clicked command for the game to run
//   name    (text): the name submitted on the entry page
//   closed  (): the window is gone; the process ends next
namespace page_message {
inline const QString kShow = QStringLiteral("show");
inline const QString kEntry = QStringLiteral("entry");
inline const QString kEnd = QStringLiteral("end");
inline const QString kCommand = QStringLiteral("command");
inline const QString kName = QStringLiteral("name");
inline const QString kClosed = QStringLiteral("closed");
} // namespace page_message

} // namespace html
