// Stored descriptions: the text form of a component and the components it owns, as the
// game's main form is kept. A description reads:
//
//   object Form1: TForm1
//     Caption = 'Quorvane'
//     BorderIcons = [biSystemMenu, biMinimize]
//     Font.Color = clWindowText
//     OnActivate = FormActivate
//     object Timer1: TTimer
//       Interval = 1
//     end
//   end
//
// Values are integers, quoted strings ('' is a quote, #nn a character code), identifiers
// (enumerations, Booleans, colours, component references, method names), sets in brackets
// and raw bytes as hexadecimal in braces. "A.B" reaches property B of the object property A.
#pragma once

#include <string>
#include <string_view>

#include "quorvane/platform/framework/classes.h"

namespace quorvane {
inline namespace platform {

// Reads a description into root, which must be of the described class. The root's own
// settings come first (its events bound by method name), then its components are created
// in order with theirs, component references are resolved once all exist, and the
// after-loading steps run, root first. A description naming an unknown class, property,
// event or component fails with EReadError naming it, and the components made so far are
// freed.
void ReadComponentDescription(TComponent& root, std::string_view text);

// Writes root and the components it owns. Values at their default are left out, as are
// events bound to methods of other objects than root.
std::string WriteComponentDescription(TComponent& root);

}  // namespace platform
}  // namespace quorvane
