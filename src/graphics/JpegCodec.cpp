#include "graphics/JpegCodec.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include <jpeglib.h>
#include <jerror.h>

namespace graphics {

namespace {

// libjpeg reports errors through a callback that must not return; we jump back to the
// frame that set up the call and turn the message into an exception there. Only plain C
// data lives in the frames between setjmp and longjmp.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo)
{
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings about missing or damaged data would otherwise give a grey or garbled picture
// that looks like success.
void EmitMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return;
    switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
        ErrorExit(cinfo);
    default:
        break;
    }
}

// A progressive picture needs about ten scans; a file that repeats scans thousands of times
// would keep the decoder busy for minutes.
constexpr int kMaxScans = 100;

// Called by libjpeg while it reads; refuses a picture with more scans than any real one has.
void MonitorProgress(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor || reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number <= kMaxScans)
        return;
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    std::snprintf(errors->message, sizeof errors->message, "the picture has more than %d scans", kMaxScans);
    std::longjmp(errors->jump, 1);
}

// The byte order of a 0xAARRGGBB word in memory; libjpeg-turbo fills the alpha byte with 255.
constexpr J_COLOR_SPACE kPixelColorSpace = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// libjpeg's working memory is capped so a small file cannot claim gigabytes (a progressive
// file keeps every coefficient of the picture).
constexpr long kMaxWorkingMemory = 1L << 30;

class Decompressor {
public:
    Decompressor()
    {
        cinfo_.err = jpeg_std_error(&errors_.pub);
        errors_.pub.error_exit = ErrorExit;
        errors_.pub.emit_message = EmitMessage;
        errors_.message[0] = 0;
        jpeg_create_decompress(&cinfo_);
        cinfo_.mem->max_memory_to_use = kMaxWorkingMemory;
        progress_.progress_monitor = MonitorProgress;
        cinfo_.progress = &progress_;
    }
    ~Decompressor() { jpeg_destroy_decompress(&cinfo_); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    // Each step returns false after a libjpeg error; Message() tells which.
    bool ReadHeader(const uint8_t* data, size_t size)
    {
        if (setjmp(errors_.jump))
            return false;
        jpeg_mem_src(&cinfo_, data, static_cast<unsigned long>(size));
        jpeg_read_header(&cinfo_, TRUE);
        cmyk_ = cinfo_.jpeg_color_space == JCS_CMYK || cinfo_.jpeg_color_space == JCS_YCCK;
        cinfo_.out_color_space = cmyk_ ? JCS_CMYK : kPixelColorSpace;
        return true;
    }

    // Picks the DCT scale 1/denominator of the output; the output size follows.
    bool Scale(unsigned denominator)
    {
        if (setjmp(errors_.jump))
            return false;
        cinfo_.scale_num = 1;
        cinfo_.scale_denom = denominator;
        jpeg_calc_output_dimensions(&cinfo_);
        return true;
    }

    bool Decode(TColor32* pixels, JSAMPLE* cmykRow)
    {
        if (setjmp(errors_.jump))
            return false;
        jpeg_start_decompress(&cinfo_);
        const JDIMENSION width = cinfo_.output_width;
        while (cinfo_.output_scanline < cinfo_.output_height) {
            TColor32* out = pixels + static_cast<size_t>(cinfo_.output_scanline) * width;
            JSAMPROW row = cmyk_ ? cmykRow : reinterpret_cast<JSAMPROW>(out);
            if (jpeg_read_scanlines(&cinfo_, &row, 1) != 1)
                ERREXIT(&cinfo_, JWRN_JPEG_EOF);
            if (cmyk_)
                for (JDIMENSION x = 0; x < width; ++x) {
                    // Adobe writes inverted CMYK: each byte is already 255 - ink.
                    const JSAMPLE* p = cmykRow + 4 * x;
                    const unsigned k = p[3];
                    out[x] = Color32(static_cast<uint8_t>(p[0] * k / 255), static_cast<uint8_t>(p[1] * k / 255),
                                     static_cast<uint8_t>(p[2] * k / 255));
                }
        }
        jpeg_finish_decompress(&cinfo_);
        return true;
    }

    bool Arithmetic() const { return cinfo_.arith_code != 0; }
    int Width() const { return static_cast<int>(cinfo_.image_width); }
    int Height() const { return static_cast<int>(cinfo_.image_height); }
    int OutputWidth() const { return static_cast<int>(cinfo_.output_width); }
    int OutputHeight() const { return static_cast<int>(cinfo_.output_height); }
    bool Cmyk() const { return cmyk_; }
    std::string Message() const { return errors_.message; }

private:
    jpeg_decompress_struct cinfo_{};
    ErrorManager errors_{};
    jpeg_progress_mgr progress_{};
    bool cmyk_ = false;
};

} // namespace

namespace {

// The largest of libjpeg's denominators 1, 2, 4, 8 whose picture is still at least minWidth
// wide or minHeight high (libjpeg rounds the scaled size up).
unsigned ScaleDenominator(int width, int height, int minWidth, int minHeight)
{
    unsigned denominator = 8;
    while (denominator > 1 && (width + int(denominator) - 1) / int(denominator) < minWidth &&
           (height + int(denominator) - 1) / int(denominator) < minHeight)
        denominator /= 2;
    return denominator;
}

} // namespace

TBitmap32 DecodeJPEG(std::span<const uint8_t> data)
{
    return DecodeJPEG(data, std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
}

TBitmap32 DecodeJPEG(std::span<const uint8_t> data, int minWidth, int minHeight)
{
    if (data.size() < 4 || data[0] != 0xFF || data[1] != 0xD8)
        throw EJPEGError("JPEG error: not a JPEG file");
    Decompressor decompressor;
    if (!decompressor.ReadHeader(data.data(), data.size()))
        throw EJPEGError("JPEG error: " + decompressor.Message());
    const int width = decompressor.Width(), height = decompressor.Height();
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (width == 0 || height == 0)
        throw EJPEGError("JPEG error: picture size " + size + " is not supported");
    // Even at 1/8 the decoder reads every block: beyond this a picture took seconds before a
    // game could show (65500 x 65500 is what the format allows).
    if (int64_t(width) * height > kMaxJpegPixels)
        throw EJPEGError("JPEG error: picture size " + size + " is too large (more than " +
                         std::to_string(kMaxJpegPixels / 1000000) + " megapixels)");
    // With Huffman coding every 8x8 block takes at least one bit, and a component has at least
    // one block per 16x16 of its 4x4-subsampled worst case: a few hundred bytes cannot hold a
    // picture of tens of millions of pixels, and are refused before they are allocated.
    constexpr int64_t kMostPixelsPerByte = 8 * 64 * 16;
    if (!decompressor.Arithmetic() && int64_t(width) * height > int64_t(data.size()) * kMostPixelsPerByte)
        throw EJPEGError("JPEG error: picture size " + size + " is more than the file can hold");
    if (!decompressor.Scale(ScaleDenominator(width, height, minWidth, minHeight)))
        throw EJPEGError("JPEG error: " + decompressor.Message());
    if (!TBitmap32::ValidSize(decompressor.OutputWidth(), decompressor.OutputHeight()))
        throw EJPEGError("JPEG error: picture size " + size + " is not supported");
    TBitmap32 bitmap(decompressor.OutputWidth(), decompressor.OutputHeight());
    std::vector<JSAMPLE> cmykRow(decompressor.Cmyk() ? static_cast<size_t>(bitmap.Width()) * 4 : 0);
    if (!decompressor.Decode(bitmap.Bits(), cmykRow.data()))
        throw EJPEGError("JPEG error: " + decompressor.Message());
    return bitmap;
}

namespace {

class Compressor {
public:
    Compressor()
    {
        cinfo_.err = jpeg_std_error(&errors_.pub);
        errors_.pub.error_exit = ErrorExit;
        errors_.message[0] = 0;
        jpeg_create_compress(&cinfo_);
    }
    ~Compressor()
    {
        jpeg_destroy_compress(&cinfo_);
        std::free(buffer_);
    }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    bool Encode(const TColor32* pixels, int width, int height, int quality)
    {
        if (setjmp(errors_.jump))
            return false;
        jpeg_mem_dest(&cinfo_, &buffer_, &size_);
        cinfo_.image_width = static_cast<JDIMENSION>(width);
        cinfo_.image_height = static_cast<JDIMENSION>(height);
        cinfo_.input_components = 4;
        cinfo_.in_color_space = kPixelColorSpace;
        jpeg_set_defaults(&cinfo_);
        jpeg_set_quality(&cinfo_, quality, TRUE);
        jpeg_start_compress(&cinfo_, TRUE);
        while (cinfo_.next_scanline < cinfo_.image_height) {
            // libjpeg takes non-const rows but only reads them.
            JSAMPROW row = reinterpret_cast<JSAMPROW>(
                const_cast<TColor32*>(pixels + static_cast<size_t>(cinfo_.next_scanline) * width));
            jpeg_write_scanlines(&cinfo_, &row, 1);
        }
        jpeg_finish_compress(&cinfo_);
        return true;
    }

    std::vector<uint8_t> Bytes() const { return {buffer_, buffer_ + size_}; }
    std::string Message() const { return errors_.message; }

private:
    jpeg_compress_struct cinfo_{};
    ErrorManager errors_{};
    unsigned char* buffer_ = nullptr;
    unsigned long size_ = 0;
};

} // namespace

std::vector<uint8_t> EncodeJPEG(const TBitmap32& bitmap, int quality)
{
    if (bitmap.Empty())
        throw EJPEGError("JPEG error: an empty picture cannot be saved");
    Compressor compressor;
    if (!compressor.Encode(bitmap.Bits(), bitmap.Width(), bitmap.Height(), std::clamp(quality, 1, 100)))
        throw EJPEGError("JPEG error: " + compressor.Message());
    return compressor.Bytes();
}

} // namespace graphics
