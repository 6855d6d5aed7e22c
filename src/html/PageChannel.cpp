/*
 * Frames page messages with a length prefix, so a byte stream can be split back into whole
 * messages.
 */
#include "html/PageChannel.h"

#include "rtl/Exceptions.h"

#include <QDataStream>
#include <QIODevice>


namespace html {

namespace {

// Far above anything a page command carries (a page name and a few dozen placeholders).
constexpr quint32 kMaxMessageBytes = 1u << 20;

} // namespace

QByteArray EncodePageMessage(const TPageMessage& message)
{
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out << message.kind << message.args;
    QByteArray frame;
    // The length goes first, in QDataStream's default big-endian order.
    QDataStream(&frame, QIODevice::WriteOnly) << quint32(body.size());
    return frame + body;
}

std::optional<TPageMessage> TakePageMessage(QByteArray& buffer)
{
    if (buffer.size() < 4)
        return std::nullopt;
    quint32 length = 0;
    QDataStream(buffer.left(4)) >> length;
    // Checked before waiting for the body, so a huge declared length fails at once instead of
    // buffering forever.
    if (length > kMaxMessageBytes)
        throw rtl::Exception("A page message of " + std::to_string(length) + " bytes is too long");
    if (buffer.size() < 4 + qsizetype(length))
        return std::nullopt;
    TPageMessage message;
    QDataStream in(buffer.mid(4, length));
    in >> message.kind >> message.args;
    // The frame is dropped before the status check, so a body that does not read is consumed as it
    // throws.
    buffer.remove(0, 4 + length);
    if (in.status() != QDataStream::Ok)
        throw rtl::Exception("A page message does not read");
    return message;
}

} // namespace html
