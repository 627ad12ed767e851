// libpng reports failures by longjmp: every function below that calls into libpng sets its
// jump point first and keeps no local with a destructor, so a jump back skips nothing.
#include "tools/iml/png_io.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "engine/imagelib/image_format.h"
#include "tools/iml/tool_error.h"

namespace iml {
namespace {

// Handed to libpng as its error pointer, so it must stay at its address as long as the png struct
// lives. The initial text is what gets reported when libpng fails without calling OnError.
struct TPngMessage {
  char Text[160] = "unknown libpng error";
};

// libpng requires that its error handler does not return, hence the jump to the most recent
// setjmp. Text longer than 159 characters is cut.
void OnError(png_structp png, png_const_charp message) {
  auto* out = static_cast<TPngMessage*>(png_get_error_ptr(png));
  std::snprintf(out->Text, sizeof(out->Text), "%s", message);
  png_longjmp(png, 1);
}

// A PNG that only causes warnings counts as readable.
void OnWarning(png_structp, png_const_charp) {}

struct TByteSource {
  const std::vector<uint8_t>* Bytes;
  size_t Position = 0;
};

void ReadBytes(png_structp png, png_bytep out, size_t count) {
  auto* source = static_cast<TByteSource*>(png_get_io_ptr(png));
  // Position never passes the size, so the subtraction cannot wrap. With 10 bytes, Position 8 and
  // count 4, only 2 are left and png_error jumps away before anything is copied.
  if (count > source->Bytes->size() - source->Position) png_error(png, "the file ends early");
  std::memcpy(out, source->Bytes->data() + source->Position, count);
  source->Position += count;
}

void WriteBytes(png_structp png, png_bytep data, size_t count) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + count);
}

// Given no flush function, libpng would use its own, which takes the io pointer for a FILE*; here
// that pointer is a vector.
void FlushNothing(png_structp) {}

// Decodes one PNG, once, as reading moves m_source forward. The steps that may jump return false,
// and Decode throws only after they have returned, so exceptions and longjmp stay apart. The bytes
// passed in are not copied and must outlive the decoder.
class TPngDecoder {
 public:
  TPngDecoder(const std::vector<uint8_t>& bytes, const std::string& name)
      : m_source{&bytes}, m_name(name) {
    m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &m_message, OnError, OnWarning);
    if (m_png != nullptr) m_info = png_create_info_struct(m_png);
    if (m_info == nullptr) throw TToolError(m_name + ": libpng could not start");
    png_set_read_fn(m_png, &m_source, ReadBytes);
  }
  ~TPngDecoder() { png_destroy_read_struct(&m_png, &m_info, nullptr); }
  // libpng holds the addresses of m_message and m_source, and a copy would also destroy the same
  // structs a second time.
  TPngDecoder(const TPngDecoder&) = delete;
  TPngDecoder& operator=(const TPngDecoder&) = delete;

  TPngImage Decode(bool toRgba) {
    if (!ReadHeader()) Fail();
    // Tested before the pixels are allocated, so a header with a huge size costs no memory.
    if (!ImageSizeFits(m_width, m_height)) {
      throw TToolError(m_name + ": " + std::to_string(m_width) + " x " + std::to_string(m_height) +
                       " pixels is more than an image library can hold");
    }
    TPngImage image{.Width = static_cast<int32_t>(m_width),
                    .Height = static_cast<int32_t>(m_height),
                    .Indexed = m_indexed,
                    .Palette = {},
                    .Pixels = {}};
    if (!m_indexed && !toRgba) {
      throw TToolError(m_name + ": not an 8-bit indexed PNG (use --remap to map its colours)");
    }
    if (m_indexed) image.Palette = Palette();
    // One byte a pixel for indexes, four for RGBA: 100 x 50 pixels take 5000 or 20000 bytes.
    image.Pixels.resize(static_cast<size_t>(m_width) * m_height * (m_indexed ? 1 : 4));
    m_rows.resize(m_height);
    for (png_uint_32 y = 0; y < m_height; ++y)
      m_rows[y] = image.Pixels.data() + size_t(y) * m_rowBytes;
    if (!ReadRows()) Fail();
    return image;
  }

 private:
  [[noreturn]] void Fail() { throw TToolError(m_name + ": not a readable PNG: " + m_message.Text); }

  // After an error libpng jumps back to the setjmp, which then returns nonzero; the reason is
  // already in m_message.
  bool ReadHeader() {
    if (setjmp(png_jmpbuf(m_png))) return false;
    png_read_info(m_png, m_info);
    m_width = png_get_image_width(m_png, m_info);
    m_height = png_get_image_height(m_png, m_info);
    const int colourType = png_get_color_type(m_png, m_info);
    // Palette PNGs of 1, 2 or 4 bits do not count as indexed here and take the RGBA way.
    m_indexed = colourType == PNG_COLOR_TYPE_PALETTE && png_get_bit_depth(m_png, m_info) == 8;
    if (!m_indexed) AskForRgba(colourType);
    png_set_interlace_handling(m_png);
    // Must follow all the transformation requests: it applies them to m_info, so the row size read
    // next is that of the rows as delivered.
    png_read_update_info(m_png, m_info);
    m_rowBytes = png_get_rowbytes(m_png, m_info);
    return true;
  }

  // Brings every other kind of PNG to four 8-bit channels. A 16-bit grey pixel without
  // transparency becomes 8-bit grey, then three equal channels, then gets 255 as its alpha.
  void AskForRgba(int colourType) {
    png_set_expand(m_png);  // palettes, low bit depths and the transparency chunk
    png_set_strip_16(m_png);
    png_set_gray_to_rgb(m_png);
    // A tRNS chunk is expanded to an alpha channel by the request above, so the filler is only for
    // pictures with neither that nor alpha of their own.
    if (!(colourType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(m_png, m_info, PNG_INFO_tRNS)) {
      png_set_filler(m_png, 0xFF, PNG_FILLER_AFTER);
    }
  }

  bool ReadRows() {
    // A new jump point is needed because the one set in ReadHeader died when that function
    // returned.
    if (setjmp(png_jmpbuf(m_png))) return false;
    png_read_image(m_png, m_rows.data());
    // Reads on to the end chunk, so a file cut off after its last row is refused as well.
    png_read_end(m_png, nullptr);
    return true;
  }

  // The tRNS chunk may be shorter than the palette or absent: with 3 alpha values for 16 colours,
  // entries 3 to 15 are opaque. The count stays 0 without the chunk.
  std::vector<TRgba> Palette() const {
    png_colorp entries = nullptr;
    int count = 0;
    png_get_PLTE(m_png, m_info, &entries, &count);
    png_bytep alpha = nullptr;
    int alphaCount = 0;
    png_get_tRNS(m_png, m_info, &alpha, &alphaCount, nullptr);
    std::vector<TRgba> palette(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      palette[i] = {entries[i].red, entries[i].green, entries[i].blue,
                    i < alphaCount ? alpha[i] : uint8_t(255)};
    }
    return palette;
  }

  TByteSource m_source;
  std::string m_name;
  TPngMessage m_message;
  png_structp m_png = nullptr;
  png_infop m_info = nullptr;
  png_uint_32 m_width = 0;
  png_uint_32 m_height = 0;
  size_t m_rowBytes = 0;
  bool m_indexed = false;
  // A member rather than a local of ReadRows, where a jump back would skip its destructor.
  std::vector<png_bytep> m_rows;
};

// Plain pointers only: EncodeIndexedPng owns what they point to, so Encode has nothing to release
// if libpng jumps.
struct TPngEncoding {
  png_uint_32 Width;
  png_uint_32 Height;
  const platform::TPalette* Palette;
  png_bytepp Rows;
};

// The header, palette and transparency must all be set before png_write_info, which writes them
// out ahead of the rows.
bool Encode(png_structp png, png_infop info, const TPngEncoding& in) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, in.Width, in.Height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[256];
  for (int i = 0; i < 256; ++i) {
    const platform::TPaletteEntry& entry = (*in.Palette)[i];
    colours[i] = {entry.peRed, entry.peGreen, entry.peBlue};
  }
  png_set_PLTE(png, info, colours, 256);
  png_byte transparentZero = 0;  // entries past the chunk's one byte are opaque
  png_set_tRNS(png, info, &transparentZero, 1, nullptr);
  png_write_info(png, info);
  png_write_image(png, in.Rows);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

// toRgba matters only for PNGs that are not 8-bit indexed; those that are keep their indexes and
// palette either way.
TPngImage DecodePng(const std::vector<uint8_t>& bytes, const std::string& name, bool toRgba) {
  TPngDecoder decoder(bytes, name);
  return decoder.Decode(toRgba);
}

// Expects pixels packed without fill bytes, so row y starts at y * width, and at least width *
// height of them.
std::vector<uint8_t> EncodeIndexedPng(int32_t width, int32_t height,
                                      const std::vector<uint8_t>& pixels,
                                      const platform::TPalette& palette) {
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int32_t y = 0; y < height; ++y)
    rows[y] = const_cast<png_bytep>(pixels.data() + size_t(y) * width);
  std::vector<uint8_t> out;
  TPngMessage message;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, OnError, OnWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // Stays false when libpng could not create its structs, so that case ends in the same error as a
  // failed encoding.
  bool done = false;
  if (info != nullptr) {
    png_set_write_fn(png, &out, WriteBytes, FlushNothing);
    done = Encode(png, info,
                  {.Width = png_uint_32(width),
                   .Height = png_uint_32(height),
                   .Palette = &palette,
                   .Rows = rows.data()});
  }
  // Runs before the throw, so the structs are released on success and failure alike.
  png_destroy_write_struct(&png, &info);
  if (!done) throw TToolError(std::string("cannot encode a PNG: ") + message.Text);
  return out;
}

}  // namespace iml
