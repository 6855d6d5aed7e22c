#include "rtl/PzStreamFunc.h"

#include "rtl/Exceptions.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

namespace rtl {

namespace {

constexpr int64_t kBlockChunk = 10000;

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Values of the Base64 alphabet's characters; -1 for every other byte.
struct TBase64Table {
    int8_t value[256];
    constexpr TBase64Table() : value()
    {
        for (int i = 0; i < 256; ++i)
            value[i] = -1;
        for (int i = 0; i < 64; ++i)
            value[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    }
};

int Base64Value(char c)
{
    static constexpr TBase64Table table;
    return table.value[static_cast<unsigned char>(c)];
}

void CopyInChunks(TStream& from, TStream& to, int64_t count)
{
    std::vector<uint8_t> buffer(static_cast<size_t>(std::min(count, kBlockChunk)));
    for (int64_t left = count; left > 0;) {
        const int64_t n = std::min(left, kBlockChunk);
        from.ReadBuffer(buffer.data(), n);
        to.WriteBuffer(buffer.data(), n);
        left -= n;
    }
}

} // namespace

const TPzStreamFunc& StreamFunc()
{
    static const TPzStreamFunc instance;
    return instance;
}

void TPzStreamFunc::WriteByte(uint8_t value, TStream& stream) const
{
    stream.WriteBuffer(&value, 1);
}

void TPzStreamFunc::WriteWord(uint16_t value, TStream& stream) const
{
    const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    stream.WriteBuffer(bytes, 2);
}

void TPzStreamFunc::WriteInteger(int32_t value, TStream& stream) const
{
    const auto v = static_cast<uint32_t>(value);
    const uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                              static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
    stream.WriteBuffer(bytes, 4);
}

void TPzStreamFunc::WriteString(const std::string& text, TStream& stream) const
{
    WriteInteger(static_cast<int32_t>(text.size()), stream);
    stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

uint8_t TPzStreamFunc::ReadByte(TStream& stream) const
{
    uint8_t value = 0;
    stream.ReadBuffer(&value, 1);
    return value;
}

uint16_t TPzStreamFunc::ReadWord(TStream& stream) const
{
    uint8_t bytes[2];
    stream.ReadBuffer(bytes, 2);
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

int32_t TPzStreamFunc::ReadInteger(TStream& stream) const
{
    uint8_t bytes[4];
    stream.ReadBuffer(bytes, 4);
    return static_cast<int32_t>(uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) |
                                (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24));
}

std::string TPzStreamFunc::ReadString(TStream& stream) const
{
    const int32_t n = ReadInteger(stream);
    return n <= 0 ? std::string() : ReadChars(stream, n);
}

std::string TPzStreamFunc::ReadChars(TStream& stream, int32_t count) const
{
    if (count <= 0)
        return {};
    stream.RequireRemaining(count);
    std::string text(static_cast<size_t>(count), '\0');
    stream.ReadBuffer(text.data(), count);
    return text;
}

void TPzStreamFunc::WriteBlock(TStream* source, TStream& stream) const
{
    if (!source) {
        WriteInteger(0, stream);
        return;
    }
    const int64_t size = source->Size();
    WriteInteger(static_cast<int32_t>(size), stream);
    source->SetPosition(0);
    CopyInChunks(*source, stream, size);
}

void TPzStreamFunc::ReadBlock(TStream& target, TStream& stream) const
{
    const int32_t n = ReadInteger(stream);
    if (n < 0)
        throw EReadError();
    stream.RequireRemaining(n);
    target.SetSize(n);
    target.SetPosition(0);
    CopyInChunks(stream, target, n);
    target.SetPosition(0);
}

void TPzStreamFunc::CompressStream(const TMemoryStream& source, TMemoryStream& target) const
{
    target.Clear();
    const std::vector<uint8_t>& in = source.Bytes();
    uLongf capacity = compressBound(static_cast<uLong>(in.size()));
    std::vector<uint8_t> out(capacity);
    if (compress2(out.data(), &capacity, in.data(), static_cast<uLong>(in.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK)
        return;
    out.resize(capacity);
    target = TMemoryStream(std::move(out));
}

namespace {

// Inflates all of in into out, which holds limit bytes, or with a null out only measures
// (through a scratch buffer that is overwritten). Stops with false as soon as more than limit
// bytes come out, or on corrupt or cut-off data; size is what came out.
bool Inflate(const std::vector<uint8_t>& in, uint8_t* out, int64_t limit, int64_t& size)
{
    const bool measure = out == nullptr;
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    std::vector<uint8_t> scratch(measure ? 64 * 1024 : 0);
    size = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        // One byte beyond the limit is room enough to tell that the data goes on.
        const int64_t room = measure ? static_cast<int64_t>(scratch.size()) : limit - size;
        if (!measure && room == 0) {
            uint8_t extra;
            z.next_out = &extra;
            z.avail_out = 1;
            status = inflate(&z, Z_NO_FLUSH);
            if (z.avail_out == 0)
                status = Z_BUF_ERROR; // the data is longer than the first pass said
            break;
        }
        z.next_out = measure ? scratch.data() : out + size;
        z.avail_out = static_cast<uInt>(std::min<int64_t>(room, 1 << 30));
        const uInt before = z.avail_out;
        status = inflate(&z, Z_NO_FLUSH);
        size += before - z.avail_out;
        if (size > limit)
            break;
        if (status == Z_BUF_ERROR && z.avail_in == 0)
            break; // input ended before the stream did
        if (status == Z_BUF_ERROR)
            status = Z_OK;
    }
    inflateEnd(&z);
    return status == Z_STREAM_END && size <= limit;
}

} // namespace

void TPzStreamFunc::DecompressStream(const TMemoryStream& source, TMemoryStream& target,
                                     int64_t limit) const
{
    target.Clear();
    const std::vector<uint8_t>& in = source.Bytes();
    if (in.empty() || in.size() > UINT32_MAX)
        return;
    // The first pass only measures, so a bomb costs no memory and the buffer is allocated
    // once at its exact size: no growth past the limit, no copy.
    int64_t size = 0;
    if (!Inflate(in, nullptr, limit, size))
        return;
    std::vector<uint8_t> out(static_cast<size_t>(size) + 1); // never empty, so data() is set
    int64_t written = 0;
    if (!Inflate(in, out.data(), size, written) || written != size)
        return;
    out.pop_back();
    target = TMemoryStream(std::move(out));
}

std::string TPzStreamFunc::EncodeBase64(TStream& stream) const
{
    stream.SetPosition(0);
    const int64_t size = stream.Size();
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    stream.ReadBuffer(bytes.data(), size);

    std::string text(static_cast<size_t>((size + 2) / 3 * 4), '=');
    char* out = text.data();
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        *out++ = kAlphabet[(v >> 18) & 63];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = kAlphabet[(v >> 6) & 63];
        *out++ = kAlphabet[v & 63];
    }
    // A last group of one or two bytes gives two or three characters; "=" pads the rest.
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        const uint32_t v = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
        *out++ = kAlphabet[(v >> 18) & 63];
        *out++ = kAlphabet[(v >> 12) & 63];
        if (rest == 2)
            *out = kAlphabet[(v >> 6) & 63];
    }
    return text;
}

bool TPzStreamFunc::DecodeBase64(const std::string& text, TStream& stream) const
{
    // Decoded into memory first and written once: the bytes before a bad character are kept.
    std::vector<uint8_t> bytes(text.size() / 4 * 3 + 2);
    size_t out = 0;
    size_t i = 0;
    // Whole groups of four data characters, the bulk of any text.
    for (; i + 4 <= text.size(); i += 4) {
        const int a = Base64Value(text[i]), b = Base64Value(text[i + 1]);
        const int c = Base64Value(text[i + 2]), d = Base64Value(text[i + 3]);
        if ((a | b | c | d) < 0)
            break;
        const uint32_t v = uint32_t(a) << 18 | uint32_t(b) << 12 | uint32_t(c) << 6 | uint32_t(d);
        bytes[out++] = static_cast<uint8_t>(v >> 16);
        bytes[out++] = static_cast<uint8_t>(v >> 8);
        bytes[out++] = static_cast<uint8_t>(v);
    }
    // The rest one character at a time, with padding and errors as the format has them.
    uint32_t accumulator = 0;
    int count = 0;
    bool valid = true;
    for (; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '=') {
            // Padding shifts without counting, as the writers of this format expect.
            accumulator = (accumulator << 6) & 0xFFFFFF;
            continue;
        }
        const int value = Base64Value(ch);
        if (value < 0) {
            valid = false;
            break;
        }
        accumulator = ((accumulator << 6) | static_cast<uint32_t>(value)) & 0xFFFFFF;
        count = (count + 1) % 4;
        if (count == 0) {
            bytes[out++] = static_cast<uint8_t>(accumulator >> 16);
            bytes[out++] = static_cast<uint8_t>(accumulator >> 8);
            bytes[out++] = static_cast<uint8_t>(accumulator);
            accumulator = 0;
        }
    }
    if (valid && count >= 2)
        bytes[out++] = static_cast<uint8_t>(accumulator >> 16);
    if (valid && count == 3)
        bytes[out++] = static_cast<uint8_t>(accumulator >> 8);
    stream.SetSize(0);
    stream.SetPosition(0);
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(out));
    return valid && count != 1;
}

} // namespace rtl
