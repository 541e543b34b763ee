// PNG output through libpng: fast compression, since a capture writes thousands of frames.
#include "tools/capture/png_writer.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <png.h>

namespace {

struct PngFile {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngFile() {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
        if (file) std::fclose(file);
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

bool WritePng(const std::string& path, const offline::Frame& frame, std::string* error) {
    const std::vector<png_byte> rgb = RgbRows(frame);
    std::vector<png_bytep> rows(static_cast<std::size_t>(frame.height));
    for (int y = 0; y < frame.height; ++y)
        rows[y] = const_cast<png_bytep>(rgb.data()) + static_cast<std::size_t>(y) * frame.width * 3;

    PngFile out;
    out.file = std::fopen(path.c_str(), "wb");
    if (!out.file) {
        *error = path + ": " + std::strerror(errno);
        return false;
    }
    out.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (out.png) out.info = png_create_info_struct(out.png);
    if (!out.png || !out.info) {
        *error = path + ": out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(out.png))) {
        *error = path + ": could not write the picture";
        return false;
    }
    png_init_io(out.png, out.file);
    png_set_compression_level(out.png, 1);
    png_set_filter(out.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(out.png, out.info, static_cast<png_uint_32>(frame.width), static_cast<png_uint_32>(frame.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(out.png, out.info);
    png_write_image(out.png, rows.data());
    png_write_end(out.png, out.info);
    if (std::fflush(out.file) != 0 || std::ferror(out.file)) {
        *error = path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}
