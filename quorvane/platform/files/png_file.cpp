// libpng reports failures by longjmp: every function below that calls into libpng sets its
// jump point first and keeps no local with a destructor, so a jump back skips nothing.
#include "quorvane/platform/files/png_file.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "quorvane/platform/files/file_error.h"
#include "quorvane/platform/files/regular_file.h"

namespace quorvane {
inline namespace platform {
namespace {

struct TPngMessage {
  char Text[160] = "unknown libpng error";
};

void OnError(png_structp png, png_const_charp message) {
  auto* out = static_cast<TPngMessage*>(png_get_error_ptr(png));
  std::snprintf(out->Text, sizeof(out->Text), "%s", message);
  png_longjmp(png, 1);
}

// libpng's warnings are not failures; they never reach the user's terminal.
void OnWarning(png_structp, png_const_charp) {}

struct TByteSource {
  std::span<const uint8_t> Bytes;
  size_t Position = 0;
};

void ReadBytes(png_structp png, png_bytep out, size_t count) {
  auto* source = static_cast<TByteSource*>(png_get_io_ptr(png));
  if (count > source->Bytes.size() - source->Position) png_error(png, "the file ends early");
  std::memcpy(out, source->Bytes.data() + source->Position, count);
  source->Position += count;
}

void WriteBytes(png_structp png, png_bytep data, size_t count) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + count);
}

void FlushNothing(png_structp) {}

}  // namespace

struct TPngReader::TState {
  ~TState() { png_destroy_read_struct(&Png, &Info, nullptr); }

  TByteSource Source;
  std::string Name;
  TPngMessage Message;
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  png_uint_32 Width = 0;
  png_uint_32 Height = 0;
  size_t RowBytes = 0;  // of a whole row, after the transformations
  size_t PixelBytes = 1;
  bool Indexed = false;
  bool Interlaced = false;

  [[noreturn]] void Fail() const {
    throw TFileError(Name + ": not a readable PNG: " + Message.Text);
  }

  bool ReadHeader() {
    if (setjmp(png_jmpbuf(Png))) return false;
    png_read_info(Png, Info);
    Width = png_get_image_width(Png, Info);
    Height = png_get_image_height(Png, Info);
    const int colourType = png_get_color_type(Png, Info);
    Indexed = colourType == PNG_COLOR_TYPE_PALETTE && png_get_bit_depth(Png, Info) == 8;
    if (!Indexed) AskForRgba(colourType);
    // Interlaced rows come pass by pass, each pass's rows as they are stored, so that what is
    // held never exceeds what the file gave; they are put in place once all are read.
    Interlaced = png_get_interlace_type(Png, Info) != PNG_INTERLACE_NONE;
    png_read_update_info(Png, Info);
    RowBytes = png_get_rowbytes(Png, Info);
    PixelBytes = Indexed ? 1 : 4;
    return true;
  }

  void AskForRgba(int colourType) {
    png_set_expand(Png);  // palettes, low bit depths and the transparency chunk
    png_set_strip_16(Png);
    png_set_gray_to_rgb(Png);
    if (!(colourType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(Png, Info, PNG_INFO_tRNS))
      png_set_filler(Png, 0xFF, PNG_FILLER_AFTER);
  }

  // One row of count bytes appended to out; false when libpng fails (the row is then missing).
  bool ReadRow(std::vector<uint8_t>& out, size_t count) {
    const size_t start = out.size();
    out.resize(start + count);
    return ReadInto(out.data() + start);
  }

  bool ReadInto(png_bytep row) {
    if (setjmp(png_jmpbuf(Png))) return false;
    png_read_row(Png, row, nullptr);
    return true;
  }

  bool ReadEnd() {
    if (setjmp(png_jmpbuf(Png))) return false;
    png_read_end(Png, nullptr);
    return true;
  }

  std::vector<TRgba> Palette() const {
    png_colorp entries = nullptr;
    int count = 0;
    png_get_PLTE(Png, Info, &entries, &count);
    png_bytep alpha = nullptr;
    int alphaCount = 0;
    png_get_tRNS(Png, Info, &alpha, &alphaCount, nullptr);
    std::vector<TRgba> palette(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      palette[i] = {entries[i].red, entries[i].green, entries[i].blue,
                    i < alphaCount ? alpha[i] : uint8_t(255)};
    }
    return palette;
  }

  void ReadRows(std::vector<uint8_t>& pixels) {
    for (png_uint_32 y = 0; y < Height; ++y) {
      if (!ReadRow(pixels, RowBytes)) Fail();
    }
  }

  // The seven passes' rows in the order stored, then each pixel moved to its place. libpng
  // copies a whole image row's bytes even for a pass's shorter row, so each comes through a
  // buffer of that size and only its pixels are kept.
  void ReadInterlacedRows(std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> passes, row(RowBytes);
    for (int pass = 0; pass < 7; ++pass) {
      const png_uint_32 columns = PNG_PASS_COLS(Width, pass), rows = PNG_PASS_ROWS(Height, pass);
      if (columns == 0) continue;
      for (png_uint_32 y = 0; y < rows; ++y) {
        if (!ReadInto(row.data())) Fail();
        passes.insert(passes.end(), row.begin(), row.begin() + long(columns * PixelBytes));
      }
    }
    pixels.resize(size_t(Width) * Height * PixelBytes);
    const uint8_t* from = passes.data();
    for (int pass = 0; pass < 7; ++pass) {
      const png_uint_32 columns = PNG_PASS_COLS(Width, pass), rows = PNG_PASS_ROWS(Height, pass);
      if (columns == 0) continue;
      for (png_uint_32 y = 0; y < rows; ++y) {
        uint8_t* row = pixels.data() + size_t(PNG_ROW_FROM_PASS_ROW(y, pass)) * Width * PixelBytes;
        for (png_uint_32 x = 0; x < columns; ++x, from += PixelBytes)
          std::memcpy(row + size_t(PNG_COL_FROM_PASS_COL(x, pass)) * PixelBytes, from, PixelBytes);
      }
    }
  }
};

TPngReader::TPngReader(std::span<const uint8_t> bytes, std::string name)
    : m_state(std::make_unique<TState>()) {
  TState& s = *m_state;
  s.Source.Bytes = bytes;
  s.Name = std::move(name);
  s.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s.Message, OnError, OnWarning);
  if (s.Png != nullptr) s.Info = png_create_info_struct(s.Png);
  if (s.Info == nullptr) throw TFileError(s.Name + ": libpng could not start");
  png_set_read_fn(s.Png, &s.Source, ReadBytes);
  // Only the header, the palette, the transparency and the pixel data make the picture. libpng
  // takes a block of the length a text, profile or calibration chunk declares before reading
  // it, so a file of a hundred bytes could cost two gigabytes; every other chunk is skipped
  // unread in small pieces instead.
  png_set_keep_unknown_chunks(s.Png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  if (!s.ReadHeader()) s.Fail();
}

TPngReader::~TPngReader() = default;

uint32_t TPngReader::Width() const { return m_state->Width; }
uint32_t TPngReader::Height() const { return m_state->Height; }
bool TPngReader::Indexed() const { return m_state->Indexed; }

TPngImage TPngReader::Read() {
  TState& s = *m_state;
  TPngImage image{.Width = int32_t(s.Width),
                  .Height = int32_t(s.Height),
                  .Indexed = s.Indexed,
                  .Palette = s.Indexed ? s.Palette() : std::vector<TRgba>{},
                  .Pixels = {}};
  if (s.Interlaced) {
    s.ReadInterlacedRows(image.Pixels);
  } else {
    s.ReadRows(image.Pixels);
  }
  if (!s.ReadEnd()) s.Fail();
  return image;
}

TPngImage ReadPngFile(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadRegularFile(path);
  return TPngReader(bytes, path).Read();
}

std::vector<TRgba> PngPalette(const TPalette& palette, bool zeroTransparent) {
  std::vector<TRgba> entries(palette.size());
  for (size_t i = 0; i < palette.size(); ++i)
    entries[i] = {palette[i].peRed, palette[i].peGreen, palette[i].peBlue, 255};
  if (zeroTransparent) entries[0].A = 0;
  return entries;
}

namespace {

struct TPngEncoding {
  png_uint_32 Width;
  png_uint_32 Height;
  int ColourType;
  std::span<const TRgba> Palette;
  const uint8_t* Pixels;
  size_t RowBytes;
};

bool Encode(png_structp png, png_infop info, const TPngEncoding& in) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, in.Width, in.Height, 8, in.ColourType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[256];
  png_byte alpha[256];
  int alphaCount = 0;
  for (size_t i = 0; i < in.Palette.size(); ++i) {
    colours[i] = {in.Palette[i].R, in.Palette[i].G, in.Palette[i].B};
    alpha[i] = in.Palette[i].A;
    if (alpha[i] != 255) alphaCount = int(i) + 1;  // entries past the chunk are opaque
  }
  if (in.ColourType == PNG_COLOR_TYPE_PALETTE) {
    png_set_PLTE(png, info, colours, int(in.Palette.size()));
    if (alphaCount > 0) png_set_tRNS(png, info, alpha, alphaCount, nullptr);
  }
  png_write_info(png, info);
  for (png_uint_32 y = 0; y < in.Height; ++y)
    png_write_row(png, const_cast<png_bytep>(in.Pixels + y * in.RowBytes));
  png_write_end(png, nullptr);
  return true;
}

std::vector<uint8_t> EncodePng(const TPngEncoding& in) {
  std::vector<uint8_t> out;
  TPngMessage message;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, OnError, OnWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  bool done = false;
  if (info != nullptr) {
    png_set_write_fn(png, &out, WriteBytes, FlushNothing);
    done = Encode(png, info, in);
  }
  png_destroy_write_struct(&png, &info);
  if (!done) throw TFileError(std::string("cannot encode a PNG: ") + message.Text);
  return out;
}

// A picture's pixel block must hold its rows: a contract of the callers, checked always.
void RequireSize(int32_t width, int32_t height, size_t pixelBytes, size_t size) {
  if (width <= 0 || height <= 0 || size != size_t(width) * size_t(height) * pixelBytes) {
    throw TFileError("cannot encode a PNG: " + std::to_string(size) + " bytes are no " +
                     std::to_string(width) + " x " + std::to_string(height) + " picture");
  }
}

}  // namespace

std::vector<uint8_t> EncodeIndexedPng(int32_t width, int32_t height,
                                      std::span<const uint8_t> pixels,
                                      std::span<const TRgba> palette) {
  RequireSize(width, height, 1, pixels.size());
  if (palette.empty() || palette.size() > 256)
    throw TFileError("cannot encode a PNG: a palette has 1 to 256 entries");
  return EncodePng({.Width = png_uint_32(width),
                    .Height = png_uint_32(height),
                    .ColourType = PNG_COLOR_TYPE_PALETTE,
                    .Palette = palette,
                    .Pixels = pixels.data(),
                    .RowBytes = size_t(width)});
}

std::vector<uint8_t> EncodeRgbPng(int32_t width, int32_t height, std::span<const uint8_t> rgb) {
  RequireSize(width, height, 3, rgb.size());
  return EncodePng({.Width = png_uint_32(width),
                    .Height = png_uint_32(height),
                    .ColourType = PNG_COLOR_TYPE_RGB,
                    .Palette = {},
                    .Pixels = rgb.data(),
                    .RowBytes = size_t(width) * 3});
}

}  // namespace platform
}  // namespace quorvane
