#pragma once
// Decimal text to extended real, with "," as the decimal mark whatever the
// system's regional settings: the engine writes every number it converts
// with ",", so a locale-dependent mark would make every decimal point fail.
//
// Accepted form: blanks (0x20 only), an optional sign, digits with an
// optional "," and more digits (at least one digit or the "," must be
// there), an optional exponent ("E" or "e", optional sign, optional digits),
// then blanks to the end. The result is the extended value nearest to the
// number, ties to even. Anything else, and a value beyond the extended range,
// throws EConvertError naming the whole text.

#include <string_view>

#include "core/ExtendedReal.h"

namespace vellicor {

Extended StrToExtended(std::string_view text);

}  // namespace vellicor
