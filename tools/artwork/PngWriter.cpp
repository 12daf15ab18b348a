/*
 * Writes a JUCE image as an 8-bit RGBA PNG through libpng at the highest compression. It first
 * copies the pixels into a row-major byte buffer of four bytes each, then streams the rows into
 * the opened file. It returns false, with a message on stderr, if the file cannot be opened or
 * libpng reports an error.
 */
#include "tools/artwork/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <iostream>
#include <vector>

bool writePng (const juce::Image& image, const juce::File& file)
{
    const auto width = image.getWidth();
    const auto height = image.getHeight();
    const auto w = static_cast<size_t> (width);

    // Straight (not premultiplied) RGBA rows, as PNG stores them.
    std::vector<png_byte> pixels (w * static_cast<size_t> (height) * 4u);
    const juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const auto c = bitmap.getPixelColour (x, y);
            // Each pixel takes 4 bytes, at offset (y * width + x) * 4 in the buffer.
            auto* p = &pixels[(static_cast<size_t> (y) * w + static_cast<size_t> (x)) * 4u];
            p[0] = c.getRed();
            p[1] = c.getGreen();
            p[2] = c.getBlue();
            p[3] = c.getAlpha();
        }
    }

    file.deleteFile();
    FILE* out = std::fopen (file.getFullPathName().toRawUTF8(), "wb");
    if (out == nullptr)
    {
        std::cerr << "cannot write " << file.getFullPathName() << "\n";
        return false;
    }

    auto* png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    auto* info = png_create_info_struct (png);
    // libpng jumps back here on an encoding error, so this branch frees the libpng structures and
    // closes the file before reporting failure.
    if (setjmp (png_jmpbuf (png)))
    {
        png_destroy_write_struct (&png, &info);
        std::fclose (out);
        std::cerr << "PNG encoding failed for " << file.getFullPathName() << "\n";
        return false;
    }

    png_init_io (png, out);
    png_set_compression_level (png, 9);
    // 8 bits per channel, RGBA, no interlacing, matching the buffer's layout.
    png_set_IHDR (png, info, static_cast<png_uint_32> (width), static_cast<png_uint_32> (height), 8,
                  PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                  PNG_FILTER_TYPE_DEFAULT);
    png_write_info (png, info);
    for (int y = 0; y < height; ++y)
        png_write_row (png, &pixels[static_cast<size_t> (y) * w * 4u]);
    png_write_end (png, nullptr);
    png_destroy_write_struct (&png, &info);
    std::fclose (out);
    return true;
}
