// PNG output through libpng: fast compression, since a capture writes thousands of frames.
#include "tools/capture/png_writer.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <png.h>

#include "tools/capture/unfinished_file.h"

namespace {

// Where libpng's output goes, and why it stopped when it did.
struct PngOutput {
    std::FILE* file = nullptr;
    int writeErrno = 0;
};

void WriteBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<PngOutput*>(png_get_io_ptr(png));
    if (std::fwrite(data, 1, length, out->file) == length) return;
    out->writeErrno = errno;
    png_error(png, "write failed");
}

void FlushBytes(png_structp png) {
    auto* out = static_cast<PngOutput*>(png_get_io_ptr(png));
    if (std::fflush(out->file) == 0) return;
    out->writeErrno = errno;
    png_error(png, "write failed");
}

// The caller reports the failure with the file's name; libpng's own message would only repeat it.
void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnoreWarning(png_structp, png_const_charp) {}

struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWriter() {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    }
};

// The frame's rows as RGB, top row first: the alpha GL leaves behind is not part of the picture.
std::vector<png_byte> RgbRows(const offline::Frame& frame) {
    std::vector<png_byte> rgb(static_cast<std::size_t>(frame.width) * frame.height * 3);
    png_byte* out = rgb.data();
    for (int y = 0; y < frame.height; ++y) {
        const std::uint8_t* in = frame.TopRow(y);
        for (int x = 0; x < frame.width; ++x, in += 4, out += 3) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
    }
    return rgb;
}

}  // namespace

namespace {

// Encodes the rows into the open file; false, with the reason in *error, when that failed.
bool Encode(PngOutput& out, const offline::Frame& frame, std::vector<png_bytep>& rows, std::string* error) {
    PngWriter writer;
    writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, IgnoreWarning);
    if (writer.png) writer.info = png_create_info_struct(writer.png);
    if (!writer.png || !writer.info) {
        *error = "out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(writer.png))) {
        *error = out.writeErrno ? std::strerror(out.writeErrno) : "the picture could not be encoded";
        return false;
    }
    png_set_write_fn(writer.png, &out, WriteBytes, FlushBytes);
    png_set_compression_level(writer.png, 1);
    png_set_filter(writer.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(writer.png, writer.info, static_cast<png_uint_32>(frame.width), static_cast<png_uint_32>(frame.height),
                 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(writer.png, writer.info);
    png_write_image(writer.png, rows.data());
    png_write_end(writer.png, writer.info);
    return true;
}

}  // namespace

bool WritePng(const std::string& path, const offline::Frame& frame, std::string* error) {
    std::vector<png_byte> rgb = RgbRows(frame);
    std::vector<png_bytep> rows(static_cast<std::size_t>(frame.height));
    for (int y = 0; y < frame.height; ++y) rows[y] = rgb.data() + static_cast<std::size_t>(y) * frame.width * 3;

    PngOutput out;
    out.file = std::fopen(path.c_str(), "wbe");
    if (!out.file) {
        *error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string reason;
    bool written = Encode(out, frame, rows, &reason);
    if (std::fclose(out.file) != 0 && written) {
        reason = std::strerror(errno);
        written = false;
    }
    if (written) return true;
    *error = "cannot write " + path + ": " + reason;
    RemoveUnfinished(path);
    return false;
}
