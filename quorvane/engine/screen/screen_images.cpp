// TDGCScreen: one off-screen surface per image of the attached library, with index 0
// transparent.
#include <cstring>
#include <utility>

#include "quorvane/engine/screen/screen.h"
#include "quorvane/engine/screen/screen_texts.h"
#include "quorvane/engine/surface/surface_scopes.h"
#include "quorvane/platform/display/display_driver.h"

namespace quorvane {

using namespace screen_texts;

namespace {

// The library's colours with every flags byte 0: the library's flags are not the display's.
TPalette DisplayColours(const TPalette& libraryPalette) {
  TPalette colours{};
  for (size_t i = 0; i < colours.size(); ++i) {
    colours[i] = {.peRed = libraryPalette[i].peRed,
                  .peGreen = libraryPalette[i].peGreen,
                  .peBlue = libraryPalette[i].peBlue,
                  .peFlags = 0};
  }
  return colours;
}

// The stored rows, top row first, at the surface's own pitch; the fill bytes that pad each
// stored row to RowStride are not copied.
void CopyRows(const ImgHdr& image, TDGCSurface& surface, int32_t index) {
  TLockedSurface locked(surface);
  uint8_t* dst = locked.Pixels();
  if (dst == nullptr || image.Bits == nullptr) return;
  if (surface.Pitch() < image.Width) {
    throw EDGCScreen(FormatText(kImageSurfaceNoPitch, {std::to_string(index)}));
  }
  const uint8_t* src = image.Bits;
  const int32_t sourceStride = RowStride(image.Width);
  for (int32_t row = 0; row < image.Height; ++row) {
    std::memcpy(dst, src, size_t(image.Width));
    src += sourceStride;
    dst += surface.Pitch();
  }
}

}  // namespace

// A failure half-way keeps what was made: the surfaces so far stay in the table, the later
// entries stay empty, and a file-based library keeps its images.
void TDGCScreen::SetImageLibrary(TDGCImageLib* library, bool loadPalette) {
  FreeImageSurfaces();
  if (library == nullptr || library->Count() == 0) return;
  RequireDisplay();
  m_attachedLibrary = library;
  if (loadPalette) LoadPalette(DisplayColours(library->Images()->Palette()));
  MakeImageSurfaces(*library);
  if (library->FileBased()) library->Images()->Clear();
}

void TDGCScreen::MakeImageSurfaces(TDGCImageLib& library) {
  const int32_t count = library.Count();
  m_imageSurfaceCount = count;
  m_attachFailure.clear();
  m_imageSurfaces.emplace(size_t(count));
  for (int32_t i = 0; i < count; ++i) {
    ImgHdr image;
    library.Images()->GetImage(i, image);
    auto& entry = (*m_imageSurfaces)[size_t(i)];
    try {
      entry = TDGCSurface::CreateOffscreen(m_directDraw, image.Width, image.Height);
      entry->OnSurfaceLost = m_surfaceLost;
      CopyRows(image, *entry, i);
      entry->SetTransparentColor(0);
    } catch (const Exception& e) {
      // Kept for the surfaces left out, whose use may come much later, far from this cause.
      const std::string file = library.FileBased() ? " of " + library.FileName() : "";
      m_attachFailure = "image " + std::to_string(i) + file + ": " + e.Message() +
                        (e.Detail().empty() ? "" : ": " + e.Detail());
      throw;
    }
  }
}

void TDGCScreen::FreeImageSurfaces() {
  if (!m_imageSurfaces) return;
  // Moved out first: a surface's destructor must never see a half-freed table.
  auto surfaces = std::move(*m_imageSurfaces);
  m_imageSurfaces.reset();
  surfaces.clear();
}

TDGCSurface* TDGCScreen::GetImageSurface(int32_t index) {
  return const_cast<TDGCSurface*>(std::as_const(*this).GetImageSurface(index));
}

const TDGCSurface* TDGCScreen::GetImageSurface(int32_t index) const {
  if (!m_imageSurfaces) throw EDGCScreen(kNoImageLibrary);
  if (index < 0 || size_t(index) >= m_imageSurfaces->size()) {
    throw EDGCScreen(FormatText(kImageIndexOutOfRange, {std::to_string(index)}));
  }
  TDGCSurface* surface = (*m_imageSurfaces)[size_t(index)].get();
  // A failed attachment leaves its later entries empty; a caller would dereference them.
  if (surface == nullptr) {
    EDGCScreen missing(FormatText(kImageSurfaceMissing, {std::to_string(index)}));
    missing.SetDetail(m_attachFailure);
    throw missing;
  }
  return surface;
}

}  // namespace quorvane
