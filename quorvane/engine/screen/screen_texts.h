/// @file
/// The screen's fixed failure texts, each written once. The misspellings are the system's own
/// and are kept: traces and reports quote them.
#pragma once

namespace quorvane {

namespace screen_texts {

/// Failure texts of opening the display and of the flip loop.
///@{
inline constexpr const char* kCreateFailed = "Failed to create IDerectDraw object";
inline constexpr const char* kCooperativeLevelFailed = "SetCooperativeLevel Failed";
inline constexpr const char* kDisplayModeFailed = "Set Display Mode Failed";
inline constexpr const char* kFlipFailed = "Flip Failed";
///@}

/// Failure texts of the palette and the fades.
///@{
inline constexpr const char* kSetEntriesFailed = "SetEntries Failed";
inline constexpr const char* kCreatePaletteFailed = "CreatePalette Failed";
inline constexpr const char* kSetPaletteFailed = "SetPalette Failed";
inline constexpr const char* kVerticalBlankFailed = "WaitForVericalBlankError";
inline constexpr const char* kNoPalette = "No palette set";
///@}

/// The failure text of an image surface asked for before a library is attached.
inline constexpr const char* kNoImageLibrary = "A library must be set with SetImageLibrary";

/// Restoring lost display memory: the raised text, and the detail sent to the trace channel
/// for the driver's result.
///@{
inline constexpr const char* kRestoreFailed = "RestoreSurfaces Failed (Front)";
inline constexpr const char* kRestoreGeneric = "Restore Failed: Generic";
inline constexpr const char* kRestoreInvalidObject = "Restore Failed: Invalid Object";
inline constexpr const char* kRestoreNoExclusive = "Restore Failed: No Exclusive";
inline constexpr const char* kRestoreWrongMode = "Restore Failed: Wrong Mode";
inline constexpr const char* kRestoreUnknown = "Restore Failed: UnKnown";
///@}

/// Calls the screen refuses instead of reaching for a driver object or surface that is not
/// there (the display closed, or its opening failed before the surfaces were made), and
/// arguments outside what the operations can do.
///@{
inline constexpr const char* kDisplayNotOpen = "The display is not open";
inline constexpr const char* kNoFrontSurface = "The display has no front surface";
inline constexpr const char* kFadeStepsOutOfRange = "A fade takes from 1 to 8421504 steps, not %s";
inline constexpr const char* kImageIndexOutOfRange =
    "Image surface index %s is outside the library";
inline constexpr const char* kImageSurfaceMissing =
    "Image surface %s was not made: attaching the library failed";
inline constexpr const char* kImageSurfaceNoPitch = "The surface of image %s reports no row pitch";
inline constexpr const char* kOwnerNotForm = "Invalid class typecast";
inline constexpr const char* kNeedsApplication =
    "A TDGCScreen needs the application object: create it first";
///@}

/// Stored property values the screen cannot take.
///@{
inline constexpr const char* kInvalidDisplayMode = "Invalid display mode";
inline constexpr const char* kImageLibraryNotALibrary = "ImageLibrary must be a TDGCImageLib";
///@}

}  // namespace screen_texts

}  // namespace quorvane
